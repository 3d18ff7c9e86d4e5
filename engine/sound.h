#pragma once
// Sound: one output stream (44100 Hz, 2 channels, 16 bits) mixing short wave files. Each
// Sound has one voice; playing it again starts it again from the beginning. Without an audio
// device everything is silent and every operation does nothing.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio_output.h"
#include "engine/wave_file.h"

inline constexpr int kMixRate = 44100;

// (1 − volume) × −3000 hundredths of a decibel (1.0 full, 0 is 30 dB quieter), kept within
// the device's range of −10000 .. 0.
int VolumeToHundredthsDecibel(float volume);
// The amplitude factor of an attenuation in hundredths of a decibel.
float HundredthsDecibelToGain(int hundredthsDecibel);
// The wave's own rate × pitch, truncated, within 100 .. 200000 samples per second.
int PlaybackRate(int ownRate, float pitch);

// Mixes the playing voices into 16-bit stereo at kMixRate. Safe to call from the audio thread
// while the main thread changes voices.
class SoundMixer {
public:
    int AddVoice(std::shared_ptr<const WaveData> wave);
    void RemoveVoice(int voice);
    void Play(int voice, bool looping);  // from the start
    void Stop(int voice);
    void SetRate(int voice, int samplesPerSecond);
    void SetGain(int voice, float gain);
    bool IsPlaying(int voice) const;
    void Mix(int16_t* stereo, int frameCount);

private:
    struct Voice {
        std::shared_ptr<const WaveData> wave;
        bool used = false;
        bool playing = false;
        bool looping = false;
        double position = 0;  // in the wave's frames
        int rate = 0;
        float gain = 1.0f;
    };
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::vector<int32_t> accumulator_;
};

class SoundManager {
public:
    // Plays through the SDL audio device.
    SoundManager();
    explicit SoundManager(std::unique_ptr<AudioOutput> output);
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Opens the audio output; false (and a log line) when there is none: the game runs silently.
    bool Initialise();
    void Shutdown();
    bool Ready() const { return ready_; }
    SoundMixer& Mixer() { return mixer_; }

    // The player's sound switch: while off, no sound starts playing.
    bool SoundsOn() const { return soundsOn_; }
    void SetSoundsOn(bool on) { soundsOn_ = on; }

private:
    SoundMixer mixer_;
    std::unique_ptr<AudioOutput> output_;
    bool ready_ = false;
    bool soundsOn_ = true;
};

class Sound {
public:
    // Loads the wave file into the sound's voice; a sound that cannot be loaded plays nothing.
    Sound(SoundManager* manager, const std::string& fileName, int voiceCount = 1);
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    void PlaySound(bool looping, float pitch, float volume);

    bool Loaded() const { return !voices_.empty() && voices_[0].loaded; }
    int OwnRate() const { return ownRate_; }
    float fixedVolume = -1.0f;  // used instead of the volume argument unless -1

    // What the last PlaySound set (for checks).
    int LastRate() const { return lastRate_; }
    int LastHundredthsDecibel() const { return lastHundredthsDecibel_; }
    int VoiceId(int index) const { return voices_[index].id; }

private:
    struct VoiceSlot {
        int id = -1;
        bool loaded = false;
    };
    SoundManager* manager_;
    std::vector<VoiceSlot> voices_;
    int lastVoice_ = -1;
    int ownRate_ = 0;
    int lastRate_ = 0;
    int lastHundredthsDecibel_ = 0;
};
