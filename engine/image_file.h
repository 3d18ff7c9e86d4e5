#pragma once
// Decoding picture files (PNG, JPEG, BMP, ...) into 32-bit ARGB texels.

#include <cstdint>
#include <string>
#include <vector>

// Decodes bytes; false (with a reason) for anything that is not a whole picture.
bool DecodeImage(const std::vector<uint8_t>& bytes, int& width, int& height, std::vector<uint32_t>& argb,
                 std::string& reason);

// Every texel that is exactly opaque black becomes fully transparent.
void ApplyColourKey(std::vector<uint32_t>& argb);

// Writes ARGB texels as a PNG file (screenshots and tools); false on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint32_t>& argb);
