#include "launcher/launcher_crc32.h"

#include <array>
#include <cstdio>

namespace {
constexpr std::array<uint32_t, 256> MakeTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kTable = MakeTable();
}  // namespace

uint32_t Crc32Update(uint32_t state, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) state = kTable[(state ^ bytes[i]) & 0xFFu] ^ (state >> 8);
    return state;
}

uint32_t Crc32(const void* data, size_t size) { return Crc32Finish(Crc32Update(kCrc32Start, data, size)); }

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
