// One pet part being drawn: its silhouette, grey tones, interior lines and free detail,
// turned into the base picture (tinted at draw time) and the detail picture (lines,
// outline and highlights drawn untinted).
#pragma once

#include "tools/artgen/paint.h"

#include <memory>
#include <utility>
#include <vector>

struct PartCanvas {
    int width, height;
    Canvas sil;    // the part's silhouette: draw in any opaque colour
    Canvas tone;   // grey tones of the base (patches, spots); unpainted texels get the default grey
    Canvas lines;  // detail inside the silhouette (clipped to it)
    Canvas over;   // detail that may leave the silhouette (lashes, whiskers, sparkles)
    Canvas top;    // detail drawn above the outline (pupils reaching the rim, badges)
    double outline;          // width of the outline ring, centred on the silhouette's edge
    bool ring = true;        // false: the detail draws its own lines (mouths, closed eyes)
    double rimShade = 0.26;  // strength of the soft shadow along the lower right edge
    double gloss = 0.0;      // strength of the rim highlight along the upper left edge
    double baseGrey = 236;

    PartCanvas(int w, int h, double outlineWidth);
    // Base and detail pictures.
    std::pair<Image, Image> Finish();
};

// Tapered stroke along a cubic curve: width w0 at the start, w1 at the end; round ends.
void TaperedCurve(cairo_t* cr, double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3,
                  double w0, double w1);
// Tapered stroke along any polyline.
void TaperedPolyline(cairo_t* cr, const std::vector<std::pair<double, double>>& pts, double w0, double w1,
                     bool roundStart = true);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double turn = 0.0);
void Grey(cairo_t* cr, double v, double a = 1.0);
void InkLine(cairo_t* cr, double width, double alpha = 1.0);

// Simple deterministic random numbers for placing spots and the like.
struct Dice {
    uint32_t s;
    explicit Dice(uint32_t seed) : s(seed * 2654435761u + 17) {}
    double next() {
        s = s * 1103515245u + 12345u;
        return double((s >> 8) & 0xffff) / 65536.0;
    }
    double range(double a, double b) { return a + (b - a) * next(); }
};
