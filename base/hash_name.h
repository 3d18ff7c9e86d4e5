#pragma once
// Message ids and name look-up keys: CRC-32 (reflected, polynomial 0xEDB88320,
// start 0xFFFFFFFF) of the name's bytes, without the final inversion.

#include <array>
#include <cstdint>
#include <string_view>

using MessageId = uint32_t;

namespace hash_name_detail {
constexpr std::array<uint32_t, 256> MakeTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
inline constexpr std::array<uint32_t, 256> kCrcTable = MakeTable();
}  // namespace hash_name_detail

constexpr MessageId HashName(std::string_view name) {
    uint32_t c = 0xFFFFFFFFu;
    for (char ch : name) c = hash_name_detail::kCrcTable[(c ^ static_cast<uint8_t>(ch)) & 0xFF] ^ (c >> 8);
    return c;
}

static_assert(HashName("invMove") == 0x569915A8u);
static_assert(HashName("namePass") == 0xD8C395F1u);
static_assert(HashName("") == 0xFFFFFFFFu);
