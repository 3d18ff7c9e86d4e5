/*
 * Computes CRC-32 over memory and over whole files with the step function from the game's shared
 * header.
 */
#include "launcher/launcher_crc32.h"

#include <cstdio>

uint32_t Crc32Update(uint32_t state, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) state = Crc32Step(state, bytes[i]);
    return state;
}

uint32_t Crc32(const void* data, size_t size) { return Crc32Finish(Crc32Update(kCrc32Start, data, size)); }

// A read shorter than the block ends the loop, either at end of file or on an error; ferror tells
// the two apart. The short block's bytes are counted before the loop stops.
uint32_t FileChecksum(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return 0;
    uint32_t state = kCrc32Start;
    unsigned char block[4096];
    bool failed = false;
    for (;;) {
        size_t got = std::fread(block, 1, sizeof block, file);
        state = Crc32Update(state, block, got);
        if (got < sizeof block) {
            failed = std::ferror(file) != 0;
            break;
        }
    }
    std::fclose(file);
    return failed ? 0 : Crc32Finish(state);
}
