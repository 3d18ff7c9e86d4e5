/*
 * Line and field helpers for the text files. Lines come through ReadLine and lose their trailing
 * line ends, numbers are printed with to_chars and parsed with from_chars, which ignore the
 * locale, and WriteFormatted walks its format by hand so that %f goes through FormatFixed instead
 * of printf. FieldReader keeps a cursor into one line and a failed flag that, once set, makes
 * every later call return false.
 */
#include "model/text_fields.h"

#include <cctype>
#include <charconv>
#include <cstdarg>
#include <cstring>

#include "base/text_helpers.h"

namespace {
// Strips any run of trailing '\n' and '\r', so both "\r\n" and a lone "\n" go, and a line of only
// line ends becomes empty.
void RemoveLineEnd(char* buffer) {
    size_t length = std::strlen(buffer);
    while (length > 0 && (buffer[length - 1] == '\n' || buffer[length - 1] == '\r')) buffer[--length] = '\0';
}

bool IsBlank(const char* text) {
    for (; *text; ++text) {
        // The cast keeps bytes above 127 from reaching isspace as negative values.
        if (!std::isspace(static_cast<unsigned char>(*text))) return false;
    }
    return true;
}
}  // namespace

bool ReadRawLine(FILE* file, char* buffer, int bufferSize) {
    if (!ReadLine(file, buffer, bufferSize)) return false;
    RemoveLineEnd(buffer);
    return true;
}

bool ReadDataLine(FILE* file, char* buffer, int bufferSize) {
    while (ReadRawLine(file, buffer, bufferSize)) {
        if (!IsBlank(buffer)) return true;
    }
    // At the end of the file the buffer is left empty instead of holding the last blank line read.
    if (bufferSize > 0) buffer[0] = '\0';
    return false;
}

int FormatFixed(double value, char* buffer, int bufferSize) {
    if (bufferSize <= 0) return 0;
    // The largest doubles print over 300 digits; to_chars refuses rather than cutting.
    char scratch[400];
    const auto result = std::to_chars(scratch, scratch + sizeof scratch, value, std::chars_format::fixed, 6);
    // A failed conversion writes an empty field. The text is then cut to bufferSize - 1
    // characters: 1.5 in a 4-byte buffer prints "1.500000" and keeps "1.5".
    int length = result.ec == std::errc() ? static_cast<int>(result.ptr - scratch) : 0;
    if (length > bufferSize - 1) length = bufferSize - 1;
    std::memcpy(buffer, scratch, static_cast<size_t>(length));
    buffer[length] = '\0';
    return length;
}

bool WriteFormatted(FILE* file, const char* format, ...) {
    va_list args;
    va_start(args, format);
    char field[400];
    for (const char* p = format; *p; ++p) {
        // Only these three letters and %% are directives. Any other '%' is copied with the next
        // character on the following pass, and no argument is taken for it.
        if (p[0] == '%' && (p[1] == 'd' || p[1] == 'f' || p[1] == 's')) {
            ++p;
            if (*p == 'd') {
                std::snprintf(field, sizeof field, "%d", va_arg(args, int));
                std::fputs(field, file);
            } else if (*p == 'f') {
                FormatFixed(va_arg(args, double), field, sizeof field);
                std::fputs(field, file);
            } else {
                const char* text = va_arg(args, const char*);
                // A null %s writes nothing.
                std::fputs(text ? text : "", file);
            }
        } else if (p[0] == '%' && p[1] == '%') {
            std::fputc('%', file);
            ++p;
        } else {
            std::fputc(*p, file);
        }
    }
    va_end(args);
    return std::ferror(file) == 0;
}

bool FieldReader::NextToken(const char*& begin, const char*& end) {
    if (failed_) return false;
    while (*cursor_ && std::isspace(static_cast<unsigned char>(*cursor_))) ++cursor_;
    begin = cursor_;
    while (*cursor_ && !std::isspace(static_cast<unsigned char>(*cursor_))) ++cursor_;
    end = cursor_;
    // An empty token means the line ran out, which fails the reader.
    if (begin == end) failed_ = true;
    return !failed_;
}

// Reads the next token as a whole number of type T; an explicit '+' sign is accepted.
// Out-of-range values are refused by from_chars, where formatted input would give infinity.
template <class T>
bool FieldReader::Number(T& value) {
    const char* begin;
    const char* end;
    if (!NextToken(begin, end)) return false;
    // from_chars takes no plus sign, so a leading '+' is skipped. "+-5" keeps its '+' and fails,
    // and so does a lone "+".
    if (*begin == '+' && end - begin > 1 && begin[1] != '-') ++begin;
    T parsed{};
    const auto result = std::from_chars(begin, end, parsed);
    // The end check refuses trailing characters such as "12x", and ec catches values out of range.
    // value changes only on success.
    if (result.ec != std::errc() || result.ptr != end) {
        failed_ = true;
        return false;
    }
    value = parsed;
    return true;
}

bool FieldReader::Int(int32_t& value) { return Number(value); }

bool FieldReader::Float(float& value) { return Number(value); }
