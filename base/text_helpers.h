#pragma once
// Small text functions shared by every reader and writer of the game's files and messages.

#include <cstdio>
#include <string_view>

// Reads one line of at most 2047 characters into buffer (2048 bytes) and removes every
// line feed at its end; a carriage return stays. Returns false at end of file with
// nothing read.
bool ReadLine(FILE* file, char* buffer, int bufferSize = 2048);

// Copies source up to its terminator, but at most sourceSize - 1 and
// destinationSize - 1 characters; always terminates; returns the count.
int CopyBounded(const char* source, int sourceSize, char* destination, int destinationSize);

// Whether the first strlen(prefix) characters of text equal prefix.
bool StartsWith(const char* text, const char* prefix, bool caseSensitive);

// Skips the non-space characters at position, then the white space after them.
// position ends at the next word; returns the old position.
int NextWord(const char* text, int& position);
