/*
 * Filters typed UTF-8 text down to the printable ASCII bytes the fonts can draw, and keeps typed
 * characters in a fixed ring until a text field reads them.
 */
#include "engine/typed_chars.h"

void ForEachTypedCharacter(const char* utf8, const std::function<void(int)>& onChar) {
    if (!utf8) return;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8); *p; ++p) {
        // Lead and continuation bytes of longer characters are all 0x80 and above.
        if (*p >= 32 && *p <= 126) onChar(*p);
    }
}

bool TypedCharRing::Push(int32_t ch) {
    int next = (head_ + 1) % kSize;
    // One slot is always left empty so that head == tail means empty; Count then works out as, for
    // example, head 3 and tail 998 giving (3 − 998 + 1000) % 1000 = 5.
    if (next == tail_) return false;
    chars_[head_] = ch;
    head_ = next;
    return true;
}

bool TypedCharRing::Pop(int32_t& ch) {
    if (head_ == tail_) return false;
    ch = chars_[tail_];
    tail_ = (tail_ + 1) % kSize;
    return true;
}
