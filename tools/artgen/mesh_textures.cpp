// Skins of the 3D Bounce meshes: the ship, the table's floor (tiled eight times across the
// table and lit by the ambient light alone, so it is drawn bright) and the target (white, as the
// game tints it blue). No texel is opaque black: the loader would key it away.
#include "tools/artgen/paint.h"

#include <cmath>

namespace {

const char* kGroup = "meshes";

// The ship's skin. Its texture coordinates come from above: u runs from the left wing tip to
// the right one, v from the nose (top) to the tail (bottom); the fin sits at u 0.45 .. 0.55,
// v 0.8 .. 1.
Image RacerSkin() {
    Canvas cv(256, 256);
    cairo_t* cr = cv.cr;
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, 256, 0);
    const Colour edge = Darker(kCoral, 0.25), middle = Lighter(kCoral, 0.15);
    cairo_pattern_add_color_stop_rgb(body, 0.0, edge.r, edge.g, edge.b);
    cairo_pattern_add_color_stop_rgb(body, 0.5, middle.r, middle.g, middle.b);
    cairo_pattern_add_color_stop_rgb(body, 1.0, edge.r, edge.g, edge.b);
    cairo_rectangle(cr, 0, 0, 256, 256);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    // Racing stripes from nose to tail.
    SetColour(cr, kCream);
    cairo_rectangle(cr, 108, 0, 14, 256);
    cairo_rectangle(cr, 134, 0, 14, 256);
    cairo_fill(cr);
    // Panel lines across the wings.
    SetColour(cr, Darker(kCoral, 0.45));
    cairo_set_line_width(cr, 2);
    for (int i = 1; i < 6; ++i) {
        const double y = 60 + i * 30;
        cairo_move_to(cr, 8, y);
        cairo_line_to(cr, 100, y);
        cairo_move_to(cr, 156, y);
        cairo_line_to(cr, 248, y);
    }
    cairo_stroke(cr);
    // Cockpit canopy behind the nose, and glowing engine bands at the tail.
    RoundedRect(cr, 104, 40, 48, 64, 22);
    SetColour(cr, Lighter(kSky, 0.2));
    cairo_fill_preserve(cr);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    RoundedRect(cr, 112, 48, 14, 30, 7);
    SetColour(cr, Rgb8(240, 250, 255));
    cairo_fill(cr);
    SetColour(cr, kSun);
    cairo_rectangle(cr, 0, 228, 256, 12);
    cairo_fill(cr);
    return cv.image();
}

// Square tiles with soft grout that repeat seamlessly: the grout lies half on each edge.
Image FloorTiles() {
    Canvas cv(256, 256);
    cairo_t* cr = cv.cr;
    const Colour tiles[2] = {Rgb8(236, 250, 244), Rgb8(214, 240, 250)};
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            SetColour(cr, tiles[(row + column) % 2]);
            cairo_rectangle(cr, column * 128, row * 128, 128, 128);
            cairo_fill(cr);
            // A gentle highlight in each tile's upper left.
            cairo_pattern_t* gloss =
                cairo_pattern_create_radial(column * 128 + 40, row * 128 + 40, 4, column * 128 + 40, row * 128 + 40, 90);
            cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 1, 1, 0.55);
            cairo_pattern_add_color_stop_rgba(gloss, 1, 1, 1, 1, 0.0);
            cairo_rectangle(cr, column * 128, row * 128, 128, 128);
            cairo_set_source(cr, gloss);
            cairo_fill(cr);
            cairo_pattern_destroy(gloss);
        }
    }
    SetColour(cr, Rgb8(170, 200, 214));
    for (int i = 0; i <= 2; ++i) {
        cairo_rectangle(cr, i * 128 - 3, 0, 6, 256);
        cairo_rectangle(cr, 0, i * 128 - 3, 256, 6);
    }
    cairo_fill(cr);
    return cv.image();
}

// White and light greys, facet bands and a star, for the game's blue tint to shade.
Image TargetSkin() {
    Canvas cv(128, 128);
    cairo_t* cr = cv.cr;
    SetColour(cr, kWhite);
    cairo_paint(cr);
    SetColour(cr, Rgb8(205, 210, 220));
    for (int i = 0; i < 6; ++i) {
        cairo_rectangle(cr, i * 128.0 / 6.0, 0, 4, 128);
    }
    cairo_rectangle(cr, 0, 60, 128, 8);
    cairo_fill(cr);
    Star(cr, 64, 30, 16, 7, 5);
    SetColour(cr, Rgb8(225, 230, 240));
    cairo_fill(cr);
    Star(cr, 64, 98, 16, 7, 5);
    cairo_fill(cr);
    return cv.image();
}

}  // namespace

void DrawMeshTextures(ArtWriter& out) {
    out.Png("racerTexture1.png", RacerSkin(), kGroup);
    out.Png("bounceFloor.png", FloorTiles(), kGroup);
    out.Png("target1.png", TargetSkin(), kGroup);
}
