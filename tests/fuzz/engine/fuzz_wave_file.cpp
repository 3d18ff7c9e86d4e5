// Any bytes given to the wave reader: it accepts or refuses them, never reads out of bounds,
// and what it accepts is consistent.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/wave_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WaveData wave;
    std::string reason;
    if (ParseWave(data, size, wave, reason)) {
        if (wave.frames.size() % 2 != 0 || wave.sampleRate < 100) std::abort();
        if (wave.channels < 1 || wave.channels > 2) std::abort();
    } else if (reason.empty()) {
        std::abort();
    }
    return 0;
}
