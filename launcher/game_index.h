#pragma once
// "gameindex.dat": the magic "FLXINDEX", then records back to back, little-endian:
//   int16 L, L bytes of name field, 8 bytes last-write time, 4 bytes CRC-32.
// The name field's first two bytes are not part of the name (the publishing tool puts
// ".\" there) and the name's second character is stored one greater than its value.
// A record with L < 0 or L >= 1024 ends the list, and so does the end of the data.

#include "launcher/file_list.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr char kGameIndexMagic[8] = {'F', 'L', 'X', 'I', 'N', 'D', 'E', 'X'};
inline constexpr size_t kGameIndexMaxBytes = 102400;
inline constexpr int kIndexNameFieldEnd = 1024;
inline constexpr size_t kMaxEntryNameLength = 255;

// Appends the records to list. False (and nothing appended) when the magic is missing.
bool ParseGameIndex(const uint8_t* data, size_t size, FileList& list);

// Writes an index of the entries followed by an end record (L = -1). Names are written as
// given (backslash separators); each must be 1..1021 bytes and its second byte below 0xFF.
std::vector<uint8_t> BuildGameIndex(const std::vector<FileEntry>& entries);
bool IsWritableIndexName(const std::string& name);
