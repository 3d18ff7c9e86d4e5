/*
 * Converts between encoded picture files and the engine's 32-bit ARGB texels, using the
 * single-header stb libraries compiled into this file. DecodeImage turns file bytes into ARGB
 * rows, ApplyColourKey can then clear exactly opaque black, and WritePng turns ARGB back into
 * byte-ordered RGBA for the PNG writer.
 */
#include "engine/image_file.h"

#include <climits>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
// With STBI_NO_STDIO stb_image has no file functions, so pictures are decoded only from memory.
// Pictures wider or higher than this limit fail to decode.
#define STBI_MAX_DIMENSIONS 16384
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

bool DecodeImage(const std::vector<uint8_t>& bytes, int& width, int& height, std::vector<uint32_t>& argb,
                 std::string& reason) {
    width = height = 0;
    argb.clear();
    // stbi_load_from_memory takes an int length, so larger buffers are refused before the cast.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) {
        reason = "empty or too large";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels makes stb expand grey, grey-alpha and RGB sources to RGBA with alpha
    // 255, so every texel below has four bytes.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) {
        const char* why = stbi_failure_reason();
        reason = why ? why : "cannot decode";
        return false;
    }
    argb.resize(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < argb.size(); ++i) {
        const stbi_uc* p = pixels + i * 4;
        // stb delivers the bytes as R, G, B, A; e.g. 0A 14 1E FF packs to 0xFF0A141E.
        argb[i] = (static_cast<uint32_t>(p[3]) << 24) | (static_cast<uint32_t>(p[0]) << 16) |
                  (static_cast<uint32_t>(p[1]) << 8) | p[2];
    }
    stbi_image_free(pixels);
    width = w;
    height = h;
    return true;
}

void ApplyColourKey(std::vector<uint32_t>& argb) {
    for (uint32_t& texel : argb) {
        if (texel == 0xFF000000u) texel = 0;
    }
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint32_t>& argb) {
    if (width <= 0 || height <= 0 || argb.size() < static_cast<size_t>(width) * height) return false;
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
        rgba[i * 4 + 0] = static_cast<uint8_t>(argb[i] >> 16);
        rgba[i * 4 + 1] = static_cast<uint8_t>(argb[i] >> 8);
        rgba[i * 4 + 2] = static_cast<uint8_t>(argb[i]);
        rgba[i * 4 + 3] = static_cast<uint8_t>(argb[i] >> 24);
    }
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}
