// Straight-alpha RGBA pictures: conversion from cairo surfaces, edge padding, mask
// morphology and the PNG/BMP writers used for every file artgen produces.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
    double r, g, b;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // straight (not premultiplied) alpha

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(size_t(w) * h * 4, 0) {}
    uint8_t* at(int x, int y) { return &rgba[(size_t(y) * width + x) * 4]; }
    const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

// A float field of one value per texel (masks, shading).
struct Field {
    int width = 0;
    int height = 0;
    std::vector<float> v;

    Field() = default;
    Field(int w, int h, float fill = 0.0f) : width(w), height(h), v(size_t(w) * h, fill) {}
    float get(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0.0f;
        return v[size_t(y) * width + x];
    }
    float& operator()(int x, int y) { return v[size_t(y) * width + x]; }
};

Image ImageFromSurface(cairo_surface_t* surface);
// Alpha channel of a cairo surface as a field 0..1.
Field AlphaOf(cairo_surface_t* surface);

// Grey-level dilation by an anti-aliased disc.
Field Dilate(const Field& mask, double radius);
Field Erode(const Field& mask, double radius);
Field BoxBlur(const Field& f, int radius, int passes = 2);
Field Shifted(const Field& f, int dx, int dy);

// Gives transparent texels the colour of the nearest visible texel, so that filtering and
// mip levels pull no dark fringe into the edges.
void PadEdges(Image& image);
// Visible texels are never pure black: the loader keys opaque black away.
void LiftPureBlack(Image& image);

// Pads edges, lifts pure black and writes a compressed PNG. Returns false on failure.
bool WritePng(const std::string& path, Image image);
bool WriteBmp24(const std::string& path, const Image& image);
