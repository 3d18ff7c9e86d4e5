#pragma once
// Typed characters in the form the game's text fields take them: single bytes 32 .. 126 (and
// the control characters a key press types), collected in a ring until a field takes them.

#include <cstdint>
#include <functional>

// Calls onChar once per character of a UTF-8 text, passing only 32 .. 126; any other
// character (and its continuation bytes) is dropped: the fonts have glyphs for 32 .. 126 only.
void ForEachTypedCharacter(const char* utf8, const std::function<void(int)>& onChar);

// The ring of typed characters text fields take from: 1000 entries, holding at most 999.
class TypedCharRing {
public:
    static constexpr int kSize = 1000;
    bool Push(int32_t ch);  // false (dropped) when full
    bool Pop(int32_t& ch);
    int Count() const { return (head_ - tail_ + kSize) % kSize; }
    void Clear() { head_ = tail_ = 0; }

private:
    int32_t chars_[kSize] = {};
    int head_ = 0;
    int tail_ = 0;
};
