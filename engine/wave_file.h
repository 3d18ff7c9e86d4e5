#pragma once
// RIFF WAVE files: the "fmt " chunk and the "data" chunk, turned into 16-bit stereo frames at
// the wave's own sample rate.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct WaveData {
    int sampleRate = 0;
    int channels = 0;        // of the file
    int bitsPerSample = 0;   // of the file
    std::vector<int16_t> frames;  // interleaved left, right
    size_t FrameCount() const { return frames.size() / 2; }
};

// PCM with 8 or 16 bits, 1 or 2 channels (and 32-bit float). False, with a reason, for
// anything else: not RIFF, not WAVE, a missing or short chunk, a format it cannot play.
bool ParseWave(const uint8_t* data, size_t size, WaveData& wave, std::string& reason);
