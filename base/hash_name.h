#pragma once
// Message ids and name look-up keys: CRC-32 (reflected, polynomial 0xEDB88320,
// start 0xFFFFFFFF) of the name's bytes, without the final inversion.

#include "base/crc32.h"

#include <cstdint>
#include <string_view>

using MessageId = uint32_t;

constexpr MessageId HashName(std::string_view name) {
    uint32_t c = kCrc32Start;
    for (char ch : name) c = Crc32Step(c, static_cast<uint8_t>(ch));
    return c;
}

static_assert(HashName("invMove") == 0x569915A8u);
static_assert(HashName("namePass") == 0xD8C395F1u);
static_assert(HashName("") == 0xFFFFFFFFu);
