/*
 * Helpers for C strings: reading one line without its line feeds, a length-bounded copy, a prefix
 * test and a step to the next word.
 */
#include "base/text_helpers.h"

#include <cctype>
#include <cstring>

bool ReadLine(FILE* file, char* buffer, int bufferSize) {
    if (bufferSize <= 0) return false;
    // Cleared first, so a failed read leaves an empty string.
    buffer[0] = '\0';
    if (!file || !std::fgets(buffer, bufferSize, file)) return false;
    size_t length = std::strlen(buffer);
    while (length > 0 && buffer[length - 1] == '\n') buffer[--length] = '\0';
    return true;
}

int CopyBounded(const char* source, int sourceSize, char* destination, int destinationSize) {
    if (destinationSize <= 0) return 0;
    int limit = destinationSize - 1;
    // Source "hello" with sourceSize 3 and destinationSize 10 copies "he" and returns 2; a
    // sourceSize of 0 or less copies nothing.
    if (sourceSize - 1 < limit) limit = sourceSize - 1;
    int count = 0;
    if (source) {
        while (count < limit && source[count] != '\0') {
            destination[count] = source[count];
            ++count;
        }
    }
    destination[count] = '\0';
    return count;
}

bool StartsWith(const char* text, const char* prefix, bool caseSensitive) {
    const size_t n = std::strlen(prefix);
    for (size_t i = 0; i < n; ++i) {
        const unsigned char a = static_cast<unsigned char>(text[i]);
        const unsigned char b = static_cast<unsigned char>(prefix[i]);
        // A text shorter than prefix stops here, before reading past its terminator.
        if (a == '\0') return false;
        if (caseSensitive ? a != b : std::tolower(a) != std::tolower(b)) return false;
    }
    return true;
}

int NextWord(const char* text, int& position) {
    // "ab  cd" from position 0: position becomes 4 and 0 is returned.
    const int start = position;
    while (text[position] != '\0' && !std::isspace(static_cast<unsigned char>(text[position]))) ++position;
    while (text[position] != '\0' && std::isspace(static_cast<unsigned char>(text[position]))) ++position;
    return start;
}
