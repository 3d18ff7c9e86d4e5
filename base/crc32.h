#pragma once
// The CRC-32 step of zlib and PNG: reflected polynomial 0xEDB88320, run from 0xFFFFFFFF.
// Header-only, so that the launcher, which links none of the game's libraries, uses the
// same table as the message-name hash.

#include <array>
#include <cstdint>

inline constexpr uint32_t kCrc32Start = 0xFFFFFFFFu;

namespace crc32_detail {
constexpr std::array<uint32_t, 256> MakeTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
inline constexpr std::array<uint32_t, 256> kTable = MakeTable();
}  // namespace crc32_detail

// One byte through the CRC; the zlib value is the final state inverted.
constexpr uint32_t Crc32Step(uint32_t state, uint8_t byte) {
    return crc32_detail::kTable[(state ^ byte) & 0xFFu] ^ (state >> 8);
}
