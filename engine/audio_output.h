#pragma once
// Where mixed sound goes: an audio device that pulls 16-bit stereo at 44100 Hz from the
// mixer on its own thread.

#include <memory>

class SoundMixer;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Starts pulling from the mixer; false (with a log line) when there is no device.
    virtual bool Open(SoundMixer& mixer) = 0;
    virtual void Close() = 0;
};

// The SDL audio device (SDL_AUDIODRIVER=dummy gives a silent one).
std::unique_ptr<AudioOutput> CreateSdlAudioOutput();
