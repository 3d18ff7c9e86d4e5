#pragma once
// The packet parser treats a magic word cut off by the end of the data as absent, and may
// then answer that it has finished with every byte. When the bytes are kept for the next
// read, the start of that magic word must be kept too, or the packet it begins is lost.

#include <cstdint>

// finished: what the parser answered for bytes[0 .. count). Answers it lowered so that up
// to 3 trailing bytes that begin a magic word (EF, EF BE, EF BE AD) are kept.
inline int32_t KeepPartialMagic(const uint8_t* bytes, int32_t count, int32_t finished) {
    static constexpr uint8_t kMagicStart[3] = {0xEF, 0xBE, 0xAD};
    if (finished < count) return finished;
    for (int32_t keep = 3; keep >= 1; --keep) {
        if (count < keep) continue;
        bool prefix = true;
        for (int32_t i = 0; i < keep && prefix; ++i) prefix = bytes[count - keep + i] == kMagicStart[i];
        if (prefix) return count - keep;
    }
    return finished;
}
