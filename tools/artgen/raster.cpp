/*
 * Turns cairo ARGB surfaces into straight-alpha RGBA images and float fields, reshapes those
 * fields (grow, shrink, blur, shift), and writes images as PNG or 24-bit BMP. ImageFromSurface
 * undoes cairo's premultiplied colour, while AlphaOf keeps only each pixel's coverage. Erode is
 * built on Dilate by inverting the mask and padding it. WritePng works on its own copy: it fills
 * colour into transparent pixels and lifts pure black before encoding at the highest compression
 * level.
 */
#include "tools/artgen/raster.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>

// Cairo keeps colour multiplied by alpha, so each channel is divided back with rounding. For
// example, r=64 and a=128 give (16320+64)/128 = 128. The min guards against rounding past 255, and
// a=0 gives an all-zero pixel instead of a division by zero.
Image ImageFromSurface(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface);
    int h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    Image img(w, h);
    for (int y = 0; y < h; ++y) {
        // Rows are reached through the stride, which can be wider than w*4 bytes.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            unsigned a = p >> 24;
            uint8_t* o = img.at(x, y);
            if (a == 0) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            unsigned r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            o[0] = uint8_t(std::min(255u, (r * 255 + a / 2) / a));
            o[1] = uint8_t(std::min(255u, (g * 255 + a / 2) / a));
            o[2] = uint8_t(std::min(255u, (b * 255 + a / 2) / a));
            o[3] = uint8_t(a);
        }
    }
    return img;
}

Field AlphaOf(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface);
    int h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    Field f(w, h);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < w; ++x) f(x, y) = float(row[x] >> 24) / 255.0f;
    }
    return f;
}

// Each output pixel is the largest neighbour value times a tap weight, clamp(radius+0.5-distance,
// 0, 1), which gives an antialiased disc. With radius 2, r is 3: a tap at distance 1 weighs 1, at
// distance 2 weighs 0.5, and at distance 3 weighs 0, so it is dropped.
Field Dilate(const Field& mask, double radius) {
    struct Tap {
        int dx, dy;
        float w;
    };
    std::vector<Tap> taps;
    int r = int(std::ceil(radius + 0.5));
    for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
            double w = std::clamp(radius + 0.5 - std::hypot(dx, dy), 0.0, 1.0);
            if (w > 0) taps.push_back({dx, dy, float(w)});
        }
    }
    Field out(mask.width, mask.height);
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            float best = 0;
            for (const Tap& t : taps) best = std::max(best, mask.get(x + t.dx, y + t.dy) * t.w);
            out(x, y) = best;
        }
    }
    return out;
}

Field Erode(const Field& mask, double radius) {
    // Shrinking the mask is the same as growing its complement and inverting the result.
    Field inv(mask.width, mask.height);
    for (size_t i = 0; i < inv.v.size(); ++i) inv.v[i] = 1.0f - mask.v[i];
    // Outside the picture counts as empty, so erosion also eats in from the picture's edges.
    Field grown(mask.width + 2, mask.height + 2, 1.0f);
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) grown(x + 1, y + 1) = inv.get(x, y);
    Field d = Dilate(grown, radius);
    Field out(mask.width, mask.height);
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) out(x, y) = 1.0f - d.get(x + 1, y + 1);
    return out;
}

// Each pass takes a horizontal mean of 2*radius+1 samples into tmp, then a vertical mean back into
// cur. Repeated passes approach a Gaussian. A radius of 0 or less returns an unchanged copy.
Field BoxBlur(const Field& f, int radius, int passes) {
    Field cur = f;
    if (radius <= 0) return cur;
    Field tmp(f.width, f.height);
    float norm = 1.0f / float(2 * radius + 1);
    for (int p = 0; p < passes; ++p) {
        for (int y = 0; y < f.height; ++y) {
            for (int x = 0; x < f.width; ++x) {
                float s = 0;
                for (int k = -radius; k <= radius; ++k) s += cur.get(x + k, y);
                tmp(x, y) = s * norm;
            }
        }
        for (int y = 0; y < f.height; ++y) {
            for (int x = 0; x < f.width; ++x) {
                float s = 0;
                for (int k = -radius; k <= radius; ++k) s += tmp.get(x, y + k);
                cur(x, y) = s * norm;
            }
        }
    }
    return cur;
}

// Content moves by (+dx, +dy), because each output pixel reads from (x-dx, y-dy).
Field Shifted(const Field& f, int dx, int dy) {
    Field out(f.width, f.height);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) out(x, y) = f.get(x - dx, y - dy);
    return out;
}

// A breadth-first flood from every pixel with alpha above 0 gives each transparent pixel the
// colour of its nearest visible pixel in 4-neighbour steps. Alpha stays 0, so only the hidden
// colour changes.
void PadEdges(Image& image) {
    int w = image.width, h = image.height;
    std::vector<int> source(size_t(w) * h, -1);
    std::deque<int> queue;
    for (int i = 0; i < w * h; ++i) {
        if (image.rgba[size_t(i) * 4 + 3] > 0) {
            source[i] = i;
            queue.push_back(i);
        }
    }
    // A fully transparent image has no source to spread from and is left as it is.
    if (queue.empty()) return;
    while (!queue.empty()) {
        int i = queue.front();
        queue.pop_front();
        int x = i % w, y = i / w;
        const int nx[4] = {x - 1, x + 1, x, x};
        const int ny[4] = {y, y, y - 1, y + 1};
        for (int k = 0; k < 4; ++k) {
            if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
            int j = ny[k] * w + nx[k];
            // The first claim wins, and because the queue runs in order of distance, that claim
            // comes from a nearest source.
            if (source[j] >= 0) continue;
            source[j] = source[i];
            queue.push_back(j);
        }
    }
    for (int i = 0; i < w * h; ++i) {
        uint8_t* p = &image.rgba[size_t(i) * 4];
        if (p[3] > 0) continue;
        const uint8_t* s = &image.rgba[size_t(source[i]) * 4];
        p[0] = s[0];
        p[1] = s[1];
        p[2] = s[2];
    }
}

// Only visible pixels that are exactly (0,0,0) become (24,20,28). Transparent pixels keep their
// colour.
void LiftPureBlack(Image& image) {
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        uint8_t* p = &image.rgba[i];
        if (p[3] > 0 && p[0] == 0 && p[1] == 0 && p[2] == 0) {
            p[0] = 24;
            p[1] = 20;
            p[2] = 28;
        }
    }
}

// The image is taken by value, so padding and lifting never change the caller's copy. The
// compression level is a global stb setting.
bool WritePng(const std::string& path, Image image) {
    PadEdges(image);
    LiftPureBlack(image);
    stbi_write_png_compression_level = 9;
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) != 0;
}

bool WriteBmp24(const std::string& path, const Image& image) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    int w = image.width, h = image.height;
    // Each BMP row is padded to a multiple of 4 bytes. For example, w=5 gives 15 bytes, which
    // rounds up to 16.
    int rowBytes = (w * 3 + 3) & ~3;
    uint32_t dataSize = uint32_t(rowBytes * h);
    auto put16 = [&](uint16_t v) { std::fputc(v & 255, f), std::fputc(v >> 8, f); };
    auto put32 = [&](uint32_t v) { put16(uint16_t(v & 0xffff)), put16(uint16_t(v >> 16)); };
    std::fputc('B', f);
    std::fputc('M', f);
    // 54 is the 14-byte file header plus the 40-byte info header.
    put32(54 + dataSize);
    put32(0);
    put32(54);
    put32(40);
    put32(uint32_t(w));
    put32(uint32_t(h));
    put16(1);
    put16(24);
    put32(0);
    put32(dataSize);
    // 2835 pixels per metre is about 72 dpi.
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    // A positive height marks a bottom-up BMP, so rows go from last to first. Each pixel is
    // written as B, G, R, and alpha is dropped.
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = image.at(x, y);
            std::fputc(p[2], f);
            std::fputc(p[1], f);
            std::fputc(p[0], f);
        }
        for (int k = w * 3; k < rowBytes; ++k) std::fputc(0, f);
    }
    return std::fclose(f) == 0;
}
