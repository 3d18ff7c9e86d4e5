#pragma once
// CRC-32 as zlib and PNG compute it: reflected polynomial 0xEDB88320, start value
// 0xFFFFFFFF, final value inverted. The table is the game's header-only one; the launcher
// links nothing of the game's libraries.

#include "base/crc32.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Runs the CRC step over data; start with kCrc32Start and invert the result at the end.
uint32_t Crc32Update(uint32_t state, const void* data, size_t size);
inline uint32_t Crc32Finish(uint32_t state) { return ~state; }
uint32_t Crc32(const void* data, size_t size);

// Checksum of a whole file read in 4096-byte blocks; 0 when it cannot be opened or read.
uint32_t FileChecksum(const std::string& path);
