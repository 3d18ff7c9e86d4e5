/*
 * Parses a RIFF WAVE file held in memory into interleaved 16-bit stereo frames. ParseWave walks
 * the chunks for the format and the first data chunk, checks the format against what the mixer can
 * play, and converts each frame through SampleAt, copying mono into both channels. On any failure
 * it returns false with a reason and leaves the WaveData empty.
 */
#include "engine/wave_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

uint32_t Read32(const uint8_t* p) {
    // Little-endian; the top byte is widened to uint32_t before shifting so the shift into bit 31
    // stays unsigned.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t Read16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

int16_t SampleAt(const uint8_t* p, int formatTag, int bits) {
    if (formatTag == 3) {  // IEEE float
        float value;
        std::memcpy(&value, p, 4);
        if (!std::isfinite(value)) value = 0;
        // Out-of-range floats clamp to full scale, so 1.0 and above give 32767 and −1.0 and below
        // give −32767; NaN and infinities give 0.
        return static_cast<int16_t>(std::clamp(value, -1.0f, 1.0f) * 32767.0f);
    }
    // 8-bit samples are unsigned around 128; shifting the centred value gives 16-bit scale, so 255
    // becomes 32512 and 0 becomes −32768.
    if (bits == 8) return static_cast<int16_t>((static_cast<int>(p[0]) - 128) << 8);
    return static_cast<int16_t>(Read16(p));
}

}  // namespace

bool ParseWave(const uint8_t* data, size_t size, WaveData& wave, std::string& reason) {
    // Resetting first means every failing return below leaves the caller's WaveData empty.
    wave = WaveData{};
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        reason = "not a RIFF WAVE file";
        return false;
    }
    // The RIFF size may claim more than the file holds (truncated files): trust the file.
    size_t end = std::min<size_t>(size, 8 + static_cast<size_t>(Read32(data + 4)));
    size_t position = 12;
    int formatTag = 0, channels = 0, rate = 0, blockAlign = 0, bits = 0;
    bool haveFormat = false;
    const uint8_t* samples = nullptr;
    size_t sampleBytes = 0;
    // Each chunk has an 8-byte header of tag and size; the loop stops when no full header is left
    // before end.
    while (position + 8 <= end) {
        const uint8_t* chunk = data + position;
        const size_t chunkSize = Read32(chunk + 4);
        const size_t available = end - position - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (chunkSize < 16 || available < 16) {
                reason = "short fmt chunk";
                return false;
            }
            formatTag = Read16(chunk + 8);
            channels = Read16(chunk + 10);
            rate = static_cast<int>(Read32(chunk + 12));
            blockAlign = Read16(chunk + 20);
            bits = Read16(chunk + 22);
            // For this tag, when the chunk is long enough, the real format is taken from the
            // 16-bit value 24 bytes into the chunk's body.
            if (formatTag == 0xFFFE && chunkSize >= 40 && available >= 40) formatTag = Read16(chunk + 32);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            samples = chunk + 8;
            sampleBytes = std::min(chunkSize, available);  // a cut-off file keeps what it has
            // Only the first data chunk is used; a data chunk that comes before the fmt chunk ends
            // the walk and fails as no fmt chunk.
            break;
        }
        // A chunk that claims more bytes than remain ends the walk instead of stepping past end.
        if (chunkSize > available) break;
        // Chunk bodies are padded to an even length, so a 7-byte chunk advances the position by 8
        // + 7 + 1.
        position += 8 + chunkSize + (chunkSize & 1);
    }
    if (!haveFormat) {
        reason = "no fmt chunk";
        return false;
    }
    if (!samples) {
        reason = "no data chunk";
        return false;
    }
    const bool pcm = formatTag == 1 && (bits == 8 || bits == 16);
    const bool floats = formatTag == 3 && bits == 32;
    if (!(pcm || floats) || channels < 1 || channels > 2 || rate < 100 || rate > 384000 ||
        blockAlign != channels * bits / 8) {
        reason = "unsupported format " + std::to_string(formatTag) + ", " + std::to_string(channels) + " channels, " +
                 std::to_string(bits) + " bits, " + std::to_string(rate) + " Hz";
        return false;
    }
    // Integer division drops a trailing partial frame left by a cut-off data chunk.
    const size_t frameCount = sampleBytes / static_cast<size_t>(blockAlign);
    const int bytesPerSample = bits / 8;
    wave.sampleRate = rate;
    wave.channels = channels;
    wave.bitsPerSample = bits;
    wave.frames.resize(frameCount * 2);
    for (size_t i = 0; i < frameCount; ++i) {
        const uint8_t* frame = samples + i * blockAlign;
        const int16_t left = SampleAt(frame, formatTag, bits);
        // Mono files copy each sample into both channels, so frames is always two samples per
        // frame.
        const int16_t right = channels == 2 ? SampleAt(frame + bytesPerSample, formatTag, bits) : left;
        wave.frames[i * 2] = left;
        wave.frames[i * 2 + 1] = right;
    }
    return true;
}
