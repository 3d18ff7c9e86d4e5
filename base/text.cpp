/*
 * Text holds one heap buffer that is never null: every change builds a new terminated buffer with
 * CopyOf and swaps it in, and a moved-from Text gets a fresh empty one. Length is strlen on each
 * call, so it costs linear time and stops at the first zero byte. Format renders into a scratch
 * vector and assigns the result at the end.
 */
#include "base/text.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
// Copies exactly n bytes and adds the terminator, so text need not be terminated at n.
std::unique_ptr<char[]> CopyOf(const char* text, size_t n) {
    std::unique_ptr<char[]> chars(new char[n + 1]);
    if (n > 0) std::memcpy(chars.get(), text, n);
    chars[n] = '\0';
    return chars;
}
}  // namespace

Text::Text() : chars_(CopyOf("", 0)) {}

Text::Text(const char* text) : chars_(CopyOf(text ? text : "", text ? std::strlen(text) : 0)) {}

Text::Text(const Text& other) : chars_(CopyOf(other.CStr(), static_cast<size_t>(other.Length()))) {}

// The source gets its own empty buffer, so its CStr never returns null.
Text::Text(Text&& other) noexcept : chars_(std::move(other.chars_)) { other.chars_ = CopyOf("", 0); }

Text::~Text() = default;

Text& Text::operator=(const Text& other) {
    Assign(other);
    return *this;
}

Text& Text::operator=(Text&& other) noexcept {
    // Without the check, the reset that follows would empty a Text moved into itself.
    if (this != &other) {
        chars_ = std::move(other.chars_);
        other.chars_ = CopyOf("", 0);
    }
    return *this;
}

Text& Text::operator=(const char* text) {
    Assign(text);
    return *this;
}

void Text::SetLength(int32_t n) {
    if (n < 0) n = 0;
    // The () zero-fills the new buffer. "abc" with n 5 keeps "abc" plus zeros, so Length stays 3
    // until Data() fills bytes; n 1 gives "a".
    std::unique_ptr<char[]> chars(new char[static_cast<size_t>(n) + 1]());
    const int32_t kept = std::min(n, Length());
    std::memcpy(chars.get(), chars_.get(), static_cast<size_t>(kept));
    chars_ = std::move(chars);
}

void Text::Assign(const char* bytes, int32_t n) {
    if (!bytes || n < 0) n = 0;
    chars_ = CopyOf(bytes ? bytes : "", static_cast<size_t>(n));
}

void Text::Assign(const char* text) {
    // CopyOf finishes before the old buffer is released, so text may point into chars_; the early
    // return only spares the copy.
    if (text == chars_.get()) return;
    chars_ = CopyOf(text ? text : "", text ? std::strlen(text) : 0);
}

void Text::Assign(const Text& other) {
    if (other.chars_.get() == chars_.get()) return;
    chars_ = CopyOf(other.CStr(), static_cast<size_t>(other.Length()));
}

void Text::Append(const char* text) {
    if (!text) return;
    const size_t a = static_cast<size_t>(Length());
    const size_t b = std::strlen(text);
    std::unique_ptr<char[]> chars(new char[a + b + 1]);
    std::memcpy(chars.get(), chars_.get(), a);
    std::memcpy(chars.get() + a, text, b);  // text may be our own characters: copy before release
    chars[a + b] = '\0';
    chars_ = std::move(chars);
}

void Text::Append(const Text& other) { Append(other.CStr()); }

void Text::AppendInt(int32_t value) {
    // Sixteen bytes hold the longest int32, "-2147483648", with its terminator.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", value);
    Append(buffer);
}

void Text::AppendLong(int32_t value) { AppendInt(value); }

int32_t Text::Length() const { return static_cast<int32_t>(std::strlen(chars_.get())); }

void Text::TrimRight() {
    int32_t n = Length();
    while (n > 0 && std::isspace(static_cast<unsigned char>(chars_[static_cast<size_t>(n - 1)]))) --n;
    // Trims in place; the buffer keeps its size.
    chars_[static_cast<size_t>(n)] = '\0';
}

Text Text::Left(int32_t n) const {
    if (n < 0) n = 0;
    const int32_t length = Length();
    Text left;
    // "hello" with n 2 gives "he".
    left.Assign(CStr(), n < length ? n : length);
    return left;
}

Text& Text::Format(const char* format, ...) {
    // Grows a scratch buffer by 100 bytes until the formatted text fits.
    std::vector<char> scratch(100);
    for (;;) {
        va_list args;
        // va_start runs on every pass because vsnprintf consumes the argument list.
        va_start(args, format);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        const int needed = std::vsnprintf(scratch.data(), scratch.size(), format, args);
#pragma GCC diagnostic pop
        va_end(args);
        if (needed < 0) {
            Assign("");
            return *this;
        }
        if (static_cast<size_t>(needed) < scratch.size()) break;
        const size_t wanted = static_cast<size_t>(needed) + 1;
        // Needing 250 characters: wanted is 251, rounded up to 300 bytes, and the next pass fits.
        scratch.resize((wanted + 99) / 100 * 100);
    }
    // Assigning only after formatting lets the arguments point into this Text's own characters.
    Assign(scratch.data());
    return *this;
}
