#pragma once
// A zero-terminated, heap-held, growable string that owns its characters. Its length is
// the length of the C string it holds (up to the first zero byte).

#include <cstdint>
#include <memory>
#include <string_view>

class Text {
public:
    Text();
    Text(const char* text);  // NOLINT: implicit on purpose, like a C string
    Text(const Text& other);
    Text(Text&& other) noexcept;
    ~Text();

    Text& operator=(const Text& other);
    Text& operator=(Text&& other) noexcept;
    Text& operator=(const char* text);

    // Reallocates to n + 1 bytes and puts the terminator at n; the kept characters stay,
    // new ones are zero.
    void SetLength(int32_t n);
    // Takes exactly n bytes (the result is cut at an embedded zero, like any C string).
    void Assign(const char* bytes, int32_t n);
    void Assign(const char* text);
    void Assign(const Text& other);
    void Append(const char* text);
    void Append(const Text& other);
    // Both print the int32 with "%d": the "%ld" form exists for the callers that asked for
    // it, and long is wider than int32 here.
    void AppendInt(int32_t value);
    void AppendLong(int32_t value);

    int32_t Length() const;
    bool IsEmpty() const { return Length() < 1; }
    // Removes trailing white space (space, tab, carriage return, line feed, ...).
    void TrimRight();
    // The first n characters as a new Text; negative n counts as 0, n beyond the length
    // copies the whole.
    Text Left(int32_t n) const;
    // printf-style; replaces the content.
    Text& Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

    const char* CStr() const { return chars_.get(); }
    char* Data() { return chars_.get(); }
    std::string_view View() const { return std::string_view(chars_.get(), static_cast<size_t>(Length())); }
    operator std::string_view() const { return View(); }  // NOLINT: lets a Text go to WriteString

    bool operator==(const Text& other) const { return View() == other.View(); }
    bool operator==(const char* other) const { return View() == std::string_view(other ? other : ""); }

private:
    std::unique_ptr<char[]> chars_;
};
