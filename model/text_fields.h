#pragma once
// Line-based reading and writing of the server's text files. Numbers are written and
// parsed in the C locale's form whatever locale the process runs under, so "%f" always
// prints a point and files move between machines unchanged.

#include <cstdint>
#include <cstdio>

// Size of the line buffers the readers use (lines are at most 2047 characters).
constexpr int kTextLineSize = 2048;

// Reads the next line that holds more than white space and removes its line end
// (line feed and carriage return). Blank lines before it are skipped, as formatted input
// skips white space. False at the end of the file.
bool ReadDataLine(FILE* file, char* buffer, int bufferSize);

// Reads the next line as it stands (it may be empty) and removes its line end.
// False at the end of the file with nothing read.
bool ReadRawLine(FILE* file, char* buffer, int bufferSize);

// Writes a line with a small subset of printf: %d (int), %f (double, six decimals,
// always with a point), %s and %%; other characters are copied as written. Returns false
// when the file reports a write error.
bool WriteFormatted(FILE* file, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Formats value as printf's "%f" does in the C locale; returns the length.
int FormatFixed(double value, char* buffer, int bufferSize);

// Takes white-space separated numbers off a line, one at a time. A field that is missing
// or not a whole number of the asked kind makes the call return false and leaves value
// unchanged; the reader stays failed from then on.
class FieldReader {
public:
    explicit FieldReader(const char* line) : cursor_(line) {}

    bool Int(int32_t& value);
    bool Float(float& value);
    bool Failed() const { return failed_; }

private:
    bool NextToken(const char*& begin, const char*& end);
    template <class T>
    bool Number(T& value);

    const char* cursor_;
    bool failed_ = false;
};
