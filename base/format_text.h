#pragma once
// printf-style formatting into a fixed buffer, for log lines. Header-only, so the launcher,
// which links none of the game's libraries, uses the same code.

#include <cstdarg>
#include <cstddef>
#include <cstdio>

// Formats into buffer (always terminated; a longer text is cut).
inline void FormatTextV(char* buffer, size_t size, const char* format, va_list args) {
    if (size == 0) return;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    if (std::vsnprintf(buffer, size, format, args) < 0) buffer[0] = '\0';
#pragma GCC diagnostic pop
}

// A log line formatted in place: FormattedText<1024> line(format, args).
template <size_t Size>
class FormattedText {
public:
    FormattedText(const char* format, va_list args) { FormatTextV(text_, Size, format, args); }
    const char* CStr() const { return text_; }

private:
    char text_[Size];
};
