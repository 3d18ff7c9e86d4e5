// The pet parts: 170 numbered base/detail pairs over twelve types. Each type has a small
// vocabulary of shapes with parameters; variety comes from combining shape, features and
// details. Also the part-type buttons of the designer, drawn from the parts themselves.
#include "tools/artgen/part_canvas.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace {

using Pair = std::pair<Image, Image>;

// Fills the current path in white. On the silhouette layer only the alpha matters.
void Fill(cairo_t* cr) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
}

// ---------------------------------------------------------------------------------------------
// Bodies and heads share a feature vocabulary painted inside a blob.
enum Feature : unsigned {
    // Bit flags that are combined with | and tested with &; every value is a distinct power of
    // two.
    kBelly = 1,
    kSpots = 2,
    kStripes = 4,
    kScales = 8,
    kFluff = 16,
    kHeart = 32,
    kPanel = 64,
    kSegments = 128,
    kStar = 256,
    kFacets = 512,
    kCheeks = 1024,
    kMuzzle = 2048,
    kBrows = 4096,
    kForehead = 8192,
    kFreckles = 16384,
};

// Paints each flagged feature at positions scaled from the blob's centre and radii, so features
// grow with the body. Tone fills go to the tone layer, interior lines to the lines layer, and the
// blush to over. Flags are handled in a fixed order, and later tone fills cover earlier ones.
void Features(PartCanvas& pc, const Blob& b, unsigned f, uint32_t seed) {
    cairo_t* T = pc.tone.cr;
    cairo_t* L = pc.lines.cr;
    cairo_t* O = pc.over.cr;
    // One Dice drives every random draw, so the same seed gives the same spots on every run.
    Dice dice(seed);
    if (f & kBelly) {
        // The belly is a pale ellipse centred 0.32 ry below the middle.
        Ellipse(T, b.cx, b.cy + b.ry * 0.32, b.rx * 0.62, b.ry * 0.52);
        Grey(T, 254);
        cairo_fill(T);
        // The same ellipse is stroked faintly on the lines layer to give the belly an edge.
        Ellipse(L, b.cx, b.cy + b.ry * 0.32, b.rx * 0.62, b.ry * 0.52);
        InkLine(L, 1.6, 0.22);
        cairo_stroke(L);
    }
    if (f & kMuzzle) {
        Ellipse(T, b.cx, b.cy + b.ry * 0.42, b.rx * 0.55, b.ry * 0.38);
        Grey(T, 254);
        cairo_fill(T);
    }
    if (f & kSpots) {
        for (int k = 0; k < 7; ++k) {
            // Spots fall within about 0.8 of the radii. Any part outside the shape is hidden,
            // because the base alpha follows the coverage.
            double x = b.cx + dice.range(-0.8, 0.8) * b.rx, y = b.cy + dice.range(-0.8, 0.7) * b.ry;
            // The radius is 4..10 px at rx 50 and scales with the width, so rx 44 gives about
            // 3.5..8.8 px.
            double r = dice.range(4, 10) * b.rx / 50;
            // Each spot gets a random squash and a random turn of up to 3 radians.
            Ellipse(T, x, y, r, r * dice.range(0.75, 1.0), dice.range(0, 3));
            Grey(T, 192);
            cairo_fill(T);
        }
    }
    if (f & kFreckles) {
        // Three freckles are drawn on each side, mirrored by s.
        for (int s = -1; s <= 1; s += 2)
            for (int k = 0; k < 3; ++k) {
                Ellipse(L, b.cx + s * b.rx * (0.5 + 0.1 * k), b.cy + b.ry * (0.2 + 0.08 * (k % 2)), 1.6, 1.6);
                // The freckles are coloured on the lines layer, which is drawn untinted, so they
                // stay brown on any pet colour.
                cairo_set_source_rgba(L, 0.55, 0.35, 0.3, 0.7);
                cairo_fill(L);
            }
    }
    if (f & kStripes) {
        for (int k = 0; k < 3; ++k) {
            // Three bands are placed at -0.55, -0.13 and 0.29 ry from the centre.
            double y = b.cy - b.ry * 0.55 + k * b.ry * 0.42;
            // The band runs 1.3 rx past each side, so its ends leave the shape and are cut by the
            // base alpha. It is 9 px thick when ry is 55.
            TaperedCurve(T, b.cx - b.rx * 1.3, y - 6, b.cx - b.rx * 0.3, y + 8, b.cx + b.rx * 0.3, y + 8,
                         b.cx + b.rx * 1.3, y - 6, 9 * b.ry / 55, 9 * b.ry / 55);
            Grey(T, 198);
            cairo_fill(T);
        }
    }
    if (f & kScales) {
        InkLine(L, 1.6, 0.35);
        // Four rows of seven arcs each.
        for (int row = 0; row < 4; ++row) {
            double y = b.cy - b.ry * 0.3 + row * b.ry * 0.3;
            for (int k = -3; k <= 3; ++k) {
                // Odd rows shift half a step sideways, so the scales overlap like tiles.
                double x = b.cx + (k + (row % 2) * 0.5) * b.rx * 0.32;
                // A new sub-path for each arc keeps cairo from drawing a joining line between
                // them.
                cairo_new_sub_path(L);
                // With y pointing down, 0.15π to 0.85π is the lower part of the circle, so each
                // scale is a U.
                cairo_arc(L, x, y, b.rx * 0.15, 0.15 * M_PI, 0.85 * M_PI);
            }
        }
        cairo_stroke(L);
    }
    if (f & kFluff) {
        InkLine(L, 2.0, 0.55);
        // A zigzag across the middle, w wide on each side of the centre.
        double y = b.cy + b.ry * 0.02, w = b.rx * 0.45;
        cairo_move_to(L, b.cx - w, y);
        // Six segments from cx - w to cx + w, with every odd point 8 px lower, give three notches.
        for (int k = 1; k <= 6; ++k) cairo_line_to(L, b.cx - w + k * w / 3, y + (k % 2 ? 8 : 0));
        cairo_stroke(L);
    }
    if (f & kHeart) {
        Heart(T, b.cx, b.cy + b.ry * 0.3, b.rx * 0.32);
        Grey(T, 254);
        cairo_fill(T);
        Heart(L, b.cx, b.cy + b.ry * 0.3, b.rx * 0.32);
        InkLine(L, 1.6, 0.3);
        cairo_stroke(L);
    }
    if (f & kStar) {
        Star(T, b.cx, b.cy + b.ry * 0.25, b.rx * 0.38, b.rx * 0.17, 5);
        Grey(T, 254);
        cairo_fill(T);
        Star(L, b.cx, b.cy + b.ry * 0.25, b.rx * 0.38, b.rx * 0.17, 5);
        InkLine(L, 1.6, 0.3);
        cairo_stroke(L);
    }
    if (f & kPanel) {
        // A light panel, 1.1 rx wide, sitting a little above the centre.
        RoundedRect(T, b.cx - b.rx * 0.55, b.cy - b.ry * 0.2, b.rx * 1.1, b.ry * 0.85, 8);
        Grey(T, 250);
        cairo_fill(T);
        RoundedRect(L, b.cx - b.rx * 0.55, b.cy - b.ry * 0.2, b.rx * 1.1, b.ry * 0.85, 8);
        InkLine(L, 1.8, 0.45);
        cairo_stroke(L);
        // Four rivets at the panel's corners.
        for (int k = 0; k < 4; ++k) {
            // k % 2 picks the side and k / 2 picks the row.
            double x = b.cx + (k % 2 ? 1 : -1) * b.rx * 0.42, y = b.cy + (k / 2 ? b.ry * 0.55 : -b.ry * 0.08);
            Ellipse(L, x, y, 2.4, 2.4);
            InkLine(L, 1, 0.5);
            cairo_fill(L);
        }
        // Three lights across the top; each colour channel is chosen by comparing k, so each light
        // has its own colour.
        for (int k = 0; k < 3; ++k) {
            Ellipse(L, b.cx - 12 + k * 12, b.cy - b.ry * 0.55, 3.5, 3.5);
            cairo_set_source_rgba(L, k == 0 ? 1 : 0.4, k == 1 ? 0.9 : 0.5, k == 2 ? 1 : 0.4, 0.9);
            cairo_fill(L);
        }
    }
    if (f & kSegments) {
        InkLine(L, 1.8, 0.4);
        for (int k = -1; k <= 1; k += 2) {
            // Two curved seams, mirrored by k, run from the top of the blob to its bottom.
            cairo_move_to(L, b.cx + k * b.rx * 0.34, b.cy - b.ry);
            cairo_curve_to(L, b.cx + k * b.rx * 0.5, b.cy - b.ry * 0.3, b.cx + k * b.rx * 0.5, b.cy + b.ry * 0.3,
                           b.cx + k * b.rx * 0.34, b.cy + b.ry);
        }
        cairo_stroke(L);
    }
    if (f & kFacets) {
        // Gem facets: a girdle line across the middle, with lines from it to the top and bottom
        // points.
        InkLine(L, 1.6, 0.3);
        cairo_move_to(L, b.cx - b.rx, b.cy);
        cairo_line_to(L, b.cx - b.rx * 0.3, b.cy - b.ry * 0.25);
        cairo_line_to(L, b.cx + b.rx * 0.3, b.cy - b.ry * 0.25);
        cairo_line_to(L, b.cx + b.rx, b.cy);
        cairo_move_to(L, b.cx - b.rx * 0.3, b.cy - b.ry * 0.25);
        cairo_line_to(L, b.cx, b.cy + b.ry);
        cairo_line_to(L, b.cx + b.rx * 0.3, b.cy - b.ry * 0.25);
        cairo_move_to(L, b.cx - b.rx * 0.3, b.cy - b.ry * 0.25);
        cairo_line_to(L, b.cx, b.cy - b.ry);
        cairo_line_to(L, b.cx + b.rx * 0.3, b.cy - b.ry * 0.25);
        cairo_stroke(L);
    }
    if (f & kCheeks) {
        for (int s = -1; s <= 1; s += 2) {
            // The blush goes on over, so it is not clipped, and it is pink at 0.32 alpha.
            Ellipse(O, b.cx + s * b.rx * 0.62, b.cy + b.ry * 0.28, b.rx * 0.16, b.ry * 0.1);
            cairo_set_source_rgba(O, 1.0, 0.45, 0.55, 0.32);
            cairo_fill(O);
        }
    }
    if (f & kBrows) {
        // k runs -1..1, so there are three tapered tufts, each narrowing from 8 px to 1 px as it
        // runs down.
        for (int k = -1; k <= 1; ++k) {
            TaperedCurve(T, b.cx + k * b.rx * 0.28, b.cy - b.ry * 0.95, b.cx + k * b.rx * 0.3, b.cy - b.ry * 0.8,
                         b.cx + k * b.rx * 0.26, b.cy - b.ry * 0.7, b.cx + k * b.rx * 0.24, b.cy - b.ry * 0.6, 8, 1);
            Grey(T, 196);
            cairo_fill(T);
        }
    }
    if (f & kForehead) {
        // A pale spot on the forehead with a four-point star.
        Ellipse(T, b.cx, b.cy - b.ry * 0.55, b.rx * 0.2, b.ry * 0.16);
        Grey(T, 254);
        cairo_fill(T);
        Star(L, b.cx, b.cy - b.ry * 0.55, b.rx * 0.12, b.rx * 0.05, 4);
        InkLine(L, 1.2, 0.4);
        cairo_fill(L);
    }
}

// Body picture n (0..13). Each case sets the blob and a feature set; n of 13 or more falls to the
// faceted gem. The caterpillar and the snowman build their own silhouettes and return early.
Pair Body(int n) {
    PartCanvas pc(128, 128, 3.5);
    pc.gloss = 0.35;
    cairo_t* S = pc.sil.cr;
    Blob b;
    b.cx = 64;
    b.cy = 66;
    unsigned f = 0;
    switch (n) {
    case 0: b.rx = 52, b.ry = 54, f = kBelly; break;
    case 1: b.rx = 44, b.ry = 60, b.taper = 0.15, b.pointTop = 0.2, f = kSpots; break;
    case 2: b.rx = 44, b.ry = 58, b.taper = 0.32, f = kBelly | kFluff; break;
    case 3: b.rx = 52, b.ry = 52, b.squareness = 3.4, f = kStripes; break;
    case 4: b.rx = 50, b.ry = 48, b.lumps = 11, b.lumpDepth = 0.08, f = kHeart; break;
    case 5: b.rx = 36, b.ry = 60, b.squareness = 2.6, f = kSpots | kBelly; break;
    case 6: b.rx = 60, b.ry = 42, b.flatBottom = 0.5, b.cy = 72, f = kScales; break;
    case 7: b.rx = 46, b.ry = 58, b.taper = 0.42, b.pointTop = 0.35, b.flatBottom = 0.5, f = kStripes | kBelly; break;
    case 8: b.rx = 46, b.ry = 48, b.lumps = 16, b.lumpDepth = 0.14, b.lumpSharp = 5, f = kBelly; break;
    case 9: b.rx = 44, b.ry = 56, b.waves = 4, b.waveDepth = 6, b.taper = 0.08, f = kStar; break;
    case 10: {  // caterpillar: three round segments
        for (int k = 0; k < 3; ++k) {
            // Three overlapping circles, the middle one raised by 8 px.
            Ellipse(S, 28 + 36 * k, 72 + (k == 1 ? -8 : 0), 27, 30);
            Fill(S);
        }
        b.rx = 56, b.ry = 34, b.cy = 70;
        // The blob here only places the spots, which use a fixed seed of 10; it is never filled.
        Features(pc, b, kSpots, 10);
        InkLine(pc.lines.cr, 2.2, 0.45);
        for (int k = 0; k < 2; ++k) {
            cairo_arc(pc.lines.cr, 28 + 36 * k, 72 + (k == 1 ? -8 : 0) * 0, 27, -0.5, 0.5);
            cairo_stroke(pc.lines.cr);
        }
        // Returning early skips the shared blob fill below, which would cover the segments with
        // one ellipse.
        return pc.Finish();
    }
    case 11: b.rx = 50, b.ry = 56, b.squareness = 5.5, f = kPanel; break;
    case 12: {  // snowman: a small top on a big bottom
        // A small head circle sits on a larger bottom circle; the curve drawn after them marks the
        // join.
        Ellipse(S, 64, 40, 30, 28);
        Fill(S);
        Ellipse(S, 64, 88, 46, 38);
        Fill(S);
        b.rx = 46, b.ry = 38, b.cy = 88;
        Features(pc, b, kBelly, 12);
        InkLine(pc.lines.cr, 2, 0.35);
        cairo_move_to(pc.lines.cr, 40, 56);
        cairo_curve_to(pc.lines.cr, 52, 62, 76, 62, 88, 56);
        cairo_stroke(pc.lines.cr);
        return pc.Finish();
    }
    // The faceted gem gets a stronger gloss than the 0.35 set above.
    default: b.rx = 46, b.ry = 60, b.squareness = 1.35, f = kFacets; pc.gloss = 0.5; break;
    }
    BlobPath(S, b);
    Fill(S);
    // Bodies seed with n+1 and heads with n+40, so a body and a head with the same number get
    // different spots.
    Features(pc, b, f, uint32_t(n + 1));
    return pc.Finish();
}

// Head picture n (0..9). This follows the same pattern as Body, and n of 9 or more gives the
// long-snouted head.
Pair Head(int n) {
    PartCanvas pc(128, 128, 3.5);
    pc.gloss = 0.35;
    cairo_t* S = pc.sil.cr;
    Blob b;
    b.cx = 64;
    b.cy = 66;
    unsigned f = 0;
    switch (n) {
    case 0: b.rx = 54, b.ry = 52, f = kCheeks; break;
    case 1: b.rx = 60, b.ry = 44, f = kMuzzle | kCheeks; break;
    case 2: b.rx = 44, b.ry = 58, b.pointTop = 0.18, f = kForehead; break;
    case 3: b.rx = 52, b.ry = 50, b.squareness = 3.6, f = kBrows | kFreckles; break;
    case 4: b.rx = 48, b.ry = 54, b.taper = 0.35, f = kCheeks | kMuzzle; break;
    case 5: b.rx = 52, b.ry = 50, b.lumps = 13, b.lumpDepth = 0.07, f = kMuzzle; break;
    case 6: {  // cat-like head with pointed top corners
        Blob base;
        base.cx = 64, base.cy = 72, base.rx = 54, base.ry = 46;
        BlobPath(S, base);
        Fill(S);
        for (int s = -1; s <= 1; s += 2) {
            // Two triangles, mirrored by s, form the pointed corners.
            cairo_move_to(S, 64 + s * 20, 40);
            cairo_line_to(S, 64 + s * 50, 8);
            cairo_line_to(S, 64 + s * 56, 56);
            cairo_close_path(S);
            Fill(S);
            // A smaller triangle in a pale tone gives each corner an inner ear.
            cairo_move_to(pc.tone.cr, 64 + s * 30, 38);
            cairo_line_to(pc.tone.cr, 64 + s * 47, 17);
            cairo_line_to(pc.tone.cr, 64 + s * 50, 46);
            cairo_close_path(pc.tone.cr);
            Grey(pc.tone.cr, 252);
            cairo_fill(pc.tone.cr);
        }
        // Features are placed on the base blob, not the default one.
        Features(pc, base, kMuzzle | kCheeks, 6);
        return pc.Finish();
    }
    // Large, sharp lumps are kept to the upper half, and the phase of π moves where the lumps
    // fall.
    case 7: b.rx = 50, b.ry = 46, b.cy = 74, b.lumps = 7, b.lumpDepth = 0.38, b.lumpSharp = 2.5, b.lumpTopOnly = 1,
            b.lumpPhase = M_PI, f = kFreckles; break;
    case 8: b.rx = 46, b.ry = 52, b.squareness = 1.8, b.taper = -0.3, b.flatBottom = 0.3, f = kBrows; break;
    default: {  // long-snouted head
        // The head circle and the snout ellipse overlap, and a lighter tone marks the snout.
        Ellipse(S, 56, 58, 46, 44);
        Fill(S);
        Ellipse(S, 84, 86, 38, 24, -0.15);
        Fill(S);
        Ellipse(pc.tone.cr, 86, 88, 32, 18, -0.15);
        Grey(pc.tone.cr, 252);
        cairo_fill(pc.tone.cr);
        for (int k = 0; k < 2; ++k) {
            // Two small tilted nostrils near the snout's end.
            Ellipse(pc.lines.cr, 104 + k * 9, 80 - k * 2, 3, 4.5, 0.3);
            InkLine(pc.lines.cr, 1, 0.8);
            cairo_fill(pc.lines.cr);
        }
        return pc.Finish();
    }
    }
    BlobPath(S, b);
    Fill(S);
    Features(pc, b, f, uint32_t(n + 40));
    return pc.Finish();
}

// ---------------------------------------------------------------------------------------------
// Eyes: shape x pupil x lid, plus lashes, brows and sparkles; a few closed or special eyes.

void EyeShape(cairo_t* cr, int shape, double cx, double cy, double s) {
    // Adds only the outline path of the eye, scaled by s about (cx, cy). Shape 5 or above gives
    // the half-moon.
    switch (shape) {
    case 0: Ellipse(cr, cx, cy, 17 * s, 17 * s); break;
    case 1: Ellipse(cr, cx, cy, 14 * s, 21 * s); break;
    case 2: Ellipse(cr, cx, cy, 21 * s, 14 * s); break;
    case 3:  // almond
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx - 22 * s, cy + 2 * s);
        cairo_curve_to(cr, cx - 10 * s, cy - 18 * s, cx + 12 * s, cy - 18 * s, cx + 22 * s, cy - 3 * s);
        cairo_curve_to(cr, cx + 12 * s, cy + 15 * s, cx - 10 * s, cy + 15 * s, cx - 22 * s, cy + 2 * s);
        cairo_close_path(cr);
        break;
    case 4:  // droopy: round with the outer corner lowered
        // A 0.35 radian turn lowers one corner.
        Ellipse(cr, cx, cy, 19 * s, 16 * s, 0.35);
        break;
    default:  // half-moon: flat top
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx - 20 * s, cy - 6 * s);
        cairo_curve_to(cr, cx - 8 * s, cy - 10 * s, cx + 8 * s, cy - 10 * s, cx + 20 * s, cy - 6 * s);
        cairo_curve_to(cr, cx + 20 * s, cy + 22 * s, cx - 20 * s, cy + 22 * s, cx - 20 * s, cy - 6 * s);
        cairo_close_path(cr);
        break;
    }
}

// Draws on the caller's layer, which is the lines layer, so Finish clips the pupil to the eye's
// shape.
void Pupil(cairo_t* cr, int pupil, double cx, double cy, double s) {
    // The iris is a mid-grey disc with a faint ink rim.
    auto iris = [&](double r) {
        Ellipse(cr, cx, cy, r, r);
        Grey(cr, 120);
        cairo_fill(cr);
        Ellipse(cr, cx, cy, r, r);
        InkLine(cr, 1.2, 0.6);
        cairo_stroke(cr);
    };
    // Two white highlights: a large one up-left and a small one down-right.
    auto shine = [&](double r) {
        Ellipse(cr, cx - r * 0.45, cy - r * 0.5, r * 0.38, r * 0.38);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        Ellipse(cr, cx + r * 0.4, cy + r * 0.45, r * 0.16, r * 0.16);
        cairo_fill(cr);
    };
    switch (pupil) {
    case 0:
        // Layered pupil: iris, then a dark centre, then the shine.
        iris(10 * s);
        Ellipse(cr, cx, cy, 5.5 * s, 5.5 * s);
        InkLine(cr, 1);
        cairo_fill(cr);
        shine(10 * s);
        break;
    case 1:  // big shiny
        // A tall dark oval with its own two highlights.
        Ellipse(cr, cx, cy + 1 * s, 12 * s, 13.5 * s);
        InkLine(cr, 1);
        cairo_fill(cr);
        Ellipse(cr, cx - 4 * s, cy - 4 * s, 4.5 * s, 5 * s);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        Ellipse(cr, cx + 4.5 * s, cy + 6 * s, 2.2 * s, 2.2 * s);
        cairo_fill(cr);
        break;
    case 2:  // slit
        iris(11 * s);
        // A narrow vertical slit over the iris.
        Ellipse(cr, cx, cy, 2.6 * s, 9.5 * s);
        InkLine(cr, 1);
        cairo_fill(cr);
        shine(8 * s);
        break;
    case 3:  // star
        iris(10 * s);
        // A white star over the iris.
        Star(cr, cx, cy + 0.5 * s, 8 * s, 3.4 * s, 5);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        break;
    case 4:  // heart
        Heart(cr, cx, cy, 8.5 * s);
        InkLine(cr, 1);
        cairo_fill(cr);
        Ellipse(cr, cx - 3 * s, cy - 3 * s, 1.8 * s, 1.8 * s);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        break;
    case 5: {  // spiral
        // Three turns in 81 steps. The radius grows from 1 to 1 + 3πs, about 10.4 when s is 1. The
        // first line_to has no current point, so it acts as a move.
        InkLine(cr, 1.8 * s);
        for (int i = 0; i <= 80; ++i) {
            double t = i / 80.0 * 3 * 2 * M_PI, r = 1 + t * 0.5 * s;
            cairo_line_to(cr, cx + r * std::cos(t), cy + r * std::sin(t));
        }
        cairo_stroke(cr);
        break;
    }
    case 6:  // ring
        // A thick ring with a small dot in the middle.
        Ellipse(cr, cx, cy, 8 * s, 8 * s);
        InkLine(cr, 3 * s);
        cairo_stroke(cr);
        Ellipse(cr, cx, cy, 2.5 * s, 2.5 * s);
        cairo_fill(cr);
        break;
    default:  // small dot
        Ellipse(cr, cx + 1 * s, cy + 1 * s, 4 * s, 4 * s);
        InkLine(cr, 1);
        cairo_fill(cr);
        break;
    }
}

// Closed and special eyes have no silhouette, and the ring is off. Finish therefore takes the
// coverage from the over layer, grown by a pixel, which keeps these strokes unclipped.
Pair ClosedEye(int kind) {
    PartCanvas pc(64, 64, 2.5);
    pc.ring = false;
    cairo_t* O = pc.over.cr;
    InkLine(O, 3.2);
    switch (kind) {
    case 0:  // happy arc
        // With y pointing down, 1.1π to 1.9π is the top of the circle, so the arc arches upward.
        cairo_arc(O, 32, 38, 14, M_PI * 1.1, M_PI * 1.9);
        cairo_stroke(O);
        break;
    case 1:  // calm closed with lashes
        // The negative arc from 0.9π to 0.1π passes through π/2, the bottom. The three lashes then
        // point down from that arc, 0.5 radians apart.
        cairo_arc_negative(O, 32, 24, 15, M_PI * 0.9, M_PI * 0.1);
        cairo_stroke(O);
        InkLine(O, 2.2);
        for (int k = -1; k <= 1; ++k) {
            double a = M_PI / 2 + k * 0.5;
            cairo_move_to(O, 32 + 15 * std::cos(a), 24 + 15 * std::sin(a));
            cairo_line_to(O, 32 + 21 * std::cos(a), 24 + 21 * std::sin(a));
        }
        cairo_stroke(O);
        break;
    case 2:  // cross
        cairo_move_to(O, 21, 21);
        cairo_line_to(O, 43, 43);
        cairo_move_to(O, 43, 21);
        cairo_line_to(O, 21, 43);
        cairo_stroke(O);
        break;
    case 3:  // squeezed ">"
        cairo_move_to(O, 20, 20);
        cairo_line_to(O, 42, 32);
        cairo_line_to(O, 20, 44);
        cairo_stroke(O);
        break;
    default:  // wink line with a sparkle
        cairo_move_to(O, 18, 34);
        cairo_curve_to(O, 26, 28, 38, 28, 46, 34);
        cairo_stroke(O);
        // A white four-point sparkle beside the wink line.
        Star(O, 48, 18, 7, 2.2, 4);
        cairo_set_source_rgb(O, 1, 1, 1);
        cairo_fill_preserve(O);
        InkLine(O, 1.4);
        cairo_stroke(O);
        break;
    }
    return pc.Finish();
}

// Eye picture n (0..59). Five numbers are closed eyes; every other number builds shape, pupil,
// lid, lashes and extras from arithmetic on n, so neighbouring numbers differ in several ways at
// once.
Pair Eye(int n) {
    // The closed eyes sit 12 apart from 7 and map in order to ClosedEye kinds 0..4.
    const int closedAt[5] = {7, 19, 31, 43, 55};
    for (int k = 0; k < 5; ++k)
        if (n == closedAt[k]) return ClosedEye(k);
    // For n = 25: shape 1 (tall), pupil 4 (heart), lid 2 (angry).
    int shape = n % 6, pupil = (n / 6) % 8, lid = (n / 12) % 5;
    // For n = 25, 25 % 4 is 1, so the eye has lashes.
    bool lashes = (n % 4 == 1) || (n % 9 == 4);
    // For n = 25, 178 % 6 is 4, so there is no extra.
    int extra = (n * 7 + 3) % 6;  // 0 brow, 1 sparkle, others none
    // Every five numbers the eye shrinks by 8 percent, cycling through 1.0, 0.92 and 0.84; n = 25
    // gives 0.84.
    double s = 1.0 - 0.08 * ((n / 5) % 3);
    PartCanvas pc(64, 64, 2.6);
    pc.rimShade = 0.18;
    double cx = 32, cy = 33;
    EyeShape(pc.sil.cr, shape, cx, cy, s);
    Fill(pc.sil.cr);
    // pupil, looking a little to the side on some
    double px = cx + ((n % 5 == 2) ? 4 : 0), py = cy + ((n % 7 == 3) ? 3 : 0);
    cairo_t* L = pc.lines.cr;
    Pupil(L, pupil, px, py, s);
    // lids cover part of the eye (they take the pet's colour like the rest of the eye)
    cairo_save(L);
    // Clears whatever path Pupil left before the lid's path is built.
    cairo_new_path(L);
    switch (lid) {
    case 1:  // sleepy
        // The sleepy lid covers everything above cy - 3s.
        cairo_rectangle(L, 0, 0, 64, cy - 3 * s);
        break;
    case 2:  // angry: slanting down toward the inner (left) corner
        cairo_move_to(L, 0, 0);
        cairo_line_to(L, 64, 0);
        cairo_line_to(L, 64, cy - 14 * s);
        cairo_line_to(L, 0, cy - 2 * s);
        cairo_close_path(L);
        break;
    case 3:  // sad: slanting down toward the outer (right) corner
        cairo_move_to(L, 0, 0);
        cairo_line_to(L, 64, 0);
        cairo_line_to(L, 64, cy - 4 * s);
        cairo_line_to(L, 0, cy - 15 * s);
        cairo_close_path(L);
        break;
    case 4:  // happy: a lower lid pushing up
        // A large circle below the eye pushes up from beneath.
        cairo_arc(L, cx, cy + 36 * s, 28 * s, 0, 2 * M_PI);
        break;
    default:
        break;
    }
    if (lid != 0) {
        // The lid is painted grey 226. The renderer tints eye details with the pet colour, so the
        // lid takes that colour.
        Grey(L, 226);
        cairo_fill_preserve(L);
        cairo_clip(L);
        cairo_restore(L);
        cairo_save(L);
        // the lid's edge line
        InkLine(L, 2.4);
        // Each edge line repeats the straight or curved edge of its lid shape.
        if (lid == 1) {
            cairo_move_to(L, 0, cy - 3 * s);
            cairo_line_to(L, 64, cy - 3 * s);
        } else if (lid == 2) {
            cairo_move_to(L, 0, cy - 2 * s);
            cairo_line_to(L, 64, cy - 14 * s);
        } else if (lid == 3) {
            cairo_move_to(L, 0, cy - 15 * s);
            cairo_line_to(L, 64, cy - 4 * s);
        } else {
            cairo_arc(L, cx, cy + 36 * s, 28 * s, M_PI * 1.15, M_PI * 1.85);
        }
        cairo_stroke(L);
    }
    // Closes the save made for the lid.
    cairo_restore(L);
    cairo_t* O = pc.over.cr;
    if (lashes) {
        InkLine(O, 2.4);
        // Three lashes at -0.15π, -0.32π and -0.49π sit above and to the right of the centre.
        for (int k = 0; k < 3; ++k) {
            double a = -M_PI * (0.15 + 0.17 * k);
            double r = (shape == 1 ? 19 : 16) * s;
            // The lash root is pushed out 1.15 times horizontally. Vertically it uses 0.85 for the
            // wide shape and 1.05 for the others, so the lashes start near the rim.
            double x0 = cx + r * 1.15 * std::cos(a), y0 = cy + r * std::sin(a) * (shape == 2 ? 0.85 : 1.05);
            cairo_move_to(O, x0, y0);
            cairo_line_to(O, x0 + 7 * std::cos(a - 0.2), y0 + 7 * std::sin(a - 0.2));
        }
        cairo_stroke(O);
    }
    if (extra == 0) {  // brow
        InkLine(O, 3.2);
        // The brow slopes with the lid: one way for angry, the other for sad, flat otherwise.
        double tilt = lid == 2 ? 6 : (lid == 3 ? -6 : 0);
        cairo_move_to(O, cx - 14 * s, cy - 24 * s + tilt);
        cairo_curve_to(O, cx - 5 * s, cy - 29 * s, cx + 5 * s, cy - 29 * s, cx + 14 * s, cy - 24 * s - tilt);
        cairo_stroke(O);
    } else if (extra == 1 && lid != 1) {  // sparkle
        // The sparkle is skipped on sleepy lids.
        Star(O, cx + 20 * s, cy - 18 * s, 6, 1.8, 4);
        cairo_set_source_rgb(O, 1, 1, 1);
        cairo_fill_preserve(O);
        InkLine(O, 1.2);
        cairo_stroke(O);
    } else if (extra == 2 && (lid == 3 || n % 2 == 0) && lid != 4) {  // tear
        // A tear appears only for extra 2 when the lid is sad or n is even, and never with the
        // happy lid.
        cairo_move_to(O, cx + 12, cy + 14);
        cairo_curve_to(O, cx + 17, cy + 22, cx + 17, cy + 27, cx + 12, cy + 27);
        cairo_curve_to(O, cx + 7, cy + 27, cx + 7, cy + 22, cx + 12, cy + 14);
        cairo_set_source_rgba(O, 0.6, 0.85, 1.0, 0.95);
        cairo_fill_preserve(O);
        InkLine(O, 1.3);
        cairo_stroke(O);
    }
    return pc.Finish();
}

// ---------------------------------------------------------------------------------------------
// Mouths: only the detail is drawn on the pet, so the detail carries the colours.

const Colour kMouthInside = Rgb8(110, 36, 60);
// Mouth colours are drawn untinted in the detail, because the renderer uses only the mouth's
// detail picture.
const Colour kTongue = Rgb8(255, 128, 150);

// The path callback runs twice: once to fill and clip, and once more after restore for the
// outline, since fill and clip use up the path. The outline is stroked after the clip is removed,
// so its full width shows.
void OpenMouth(cairo_t* O, const std::function<void(cairo_t*)>& path, bool tongue, int teeth) {
    path(O);
    SetColour(O, kMouthInside);
    cairo_fill_preserve(O);
    cairo_save(O);
    cairo_clip_preserve(O);
    if (tongue) {
        Ellipse(O, 32, 48, 10, 6.5);
        SetColour(O, kTongue);
        cairo_fill(O);
    }
    if (teeth > 0) {
        // Drops any leftover path before the tooth band is built.
        cairo_new_path(O);
        // The white band over the top 29 px, clipped to the mouth, forms the upper teeth.
        cairo_rectangle(O, 0, 0, 64, 29);
        cairo_set_source_rgb(O, 1, 1, 1);
        cairo_fill(O);
        if (teeth > 1) {
            InkLine(O, 1.2, 0.5);
            for (int k = 1; k < teeth; ++k) {
                // With teeth set to 4, dividers fall at x = 23, 32 and 41, evenly across 14..50.
                cairo_move_to(O, 14 + k * 36.0 / teeth, 20);
                cairo_line_to(O, 14 + k * 36.0 / teeth, 29);
            }
            cairo_stroke(O);
        }
    }
    cairo_restore(O);
    path(O);
    InkLine(O, 2.8);
    cairo_stroke(O);
}

// Mouth picture n (0..14), drawn entirely on over with the ring off. n of 14 or more gives the
// beak.
Pair Mouth(int n) {
    PartCanvas pc(64, 64, 2.5);
    pc.ring = false;
    cairo_t* O = pc.over.cr;
    switch (n) {
    case 0:  // smile
        InkLine(O, 3.2);
        // The arc's centre lies above the line, and 0.2π..0.8π is its lower part, so it curves
        // like a smile.
        cairo_arc(O, 32, 22, 14, M_PI * 0.2, M_PI * 0.8);
        cairo_stroke(O);
        break;
    case 1:  // open grin
        OpenMouth(O, [](cairo_t* c) {
            cairo_move_to(c, 14, 24);
            cairo_curve_to(c, 22, 27, 42, 27, 50, 24);
            cairo_curve_to(c, 48, 50, 16, 50, 14, 24);
            cairo_close_path(c);
        }, true, 0);
        break;
    case 2:  // cat "w"
        InkLine(O, 3);
        // Two negative arcs from π to 0 pass through their bottoms and meet at (32, 28), forming
        // the w.
        cairo_arc_negative(O, 24, 28, 8, M_PI, 0);
        cairo_arc_negative(O, 40, 28, 8, M_PI, 0);
        cairo_stroke(O);
        break;
    case 3:  // surprised "o"
        OpenMouth(O, [](cairo_t* c) { Ellipse(c, 32, 34, 8, 10); }, false, 0);
        break;
    case 4:  // frown
        InkLine(O, 3.2);
        // 1.2π..1.8π is the top of a circle centred low, so the curve turns down.
        cairo_arc(O, 32, 46, 14, M_PI * 1.2, M_PI * 1.8);
        cairo_stroke(O);
        break;
    case 5:  // toothy grin
        OpenMouth(O, [](cairo_t* c) {
            cairo_move_to(c, 12, 22);
            cairo_curve_to(c, 24, 26, 40, 26, 52, 22);
            cairo_curve_to(c, 46, 44, 18, 44, 12, 22);
            cairo_close_path(c);
        }, false, 4);
        break;
    case 6:  // smile with a fang
        InkLine(O, 3.2);
        cairo_arc(O, 32, 20, 15, M_PI * 0.15, M_PI * 0.85);
        cairo_stroke(O);
        cairo_move_to(O, 38, 33.5);
        cairo_line_to(O, 41, 42);
        cairo_line_to(O, 44, 32);
        cairo_close_path(O);
        cairo_set_source_rgb(O, 1, 1, 1);
        cairo_fill_preserve(O);
        InkLine(O, 1.8);
        cairo_stroke(O);
        break;
    case 7:  // tongue out
        cairo_move_to(O, 30, 30);
        cairo_line_to(O, 30, 40);
        cairo_arc_negative(O, 36, 40, 6, M_PI, 0);
        cairo_line_to(O, 42, 30);
        cairo_close_path(O);
        SetColour(O, kTongue);
        cairo_fill_preserve(O);
        InkLine(O, 2.2);
        cairo_stroke(O);
        InkLine(O, 1.5, 0.6);
        cairo_move_to(O, 36, 32);
        cairo_line_to(O, 36, 40);
        cairo_stroke(O);
        InkLine(O, 3.2);
        cairo_move_to(O, 16, 28);
        cairo_curve_to(O, 26, 33, 40, 33, 48, 26);
        cairo_stroke(O);
        break;
    case 8:  // smirk
        InkLine(O, 3.2);
        cairo_move_to(O, 16, 34);
        cairo_curve_to(O, 26, 36, 40, 34, 48, 24);
        cairo_stroke(O);
        InkLine(O, 2.2);
        cairo_move_to(O, 45, 21);
        cairo_line_to(O, 51, 27);
        cairo_stroke(O);
        break;
    case 9:  // wavy, nervous
        InkLine(O, 3);
        for (int i = 0; i <= 40; ++i) {
            // A sine wave with an amplitude of 4 px and a period of about 11.4 px across 40 px.
            double x = 12 + i, y = 32 + 4 * std::sin(i * 0.55);
            cairo_line_to(O, x, y);
        }
        cairo_stroke(O);
        break;
    case 10:  // buck teeth
        cairo_rectangle(O, 26, 30, 6, 9);
        cairo_rectangle(O, 32, 30, 6, 9);
        cairo_set_source_rgb(O, 1, 1, 1);
        cairo_fill_preserve(O);
        InkLine(O, 1.8);
        cairo_stroke(O);
        InkLine(O, 3.2);
        cairo_move_to(O, 16, 26);
        cairo_curve_to(O, 24, 32, 40, 32, 48, 26);
        cairo_stroke(O);
        break;
    case 11:  // kiss
        Heart(O, 32, 32, 10);
        SetColour(O, Rgb8(255, 96, 130));
        cairo_fill_preserve(O);
        InkLine(O, 2.4);
        cairo_stroke(O);
        InkLine(O, 1.6, 0.7);
        cairo_move_to(O, 26, 31);
        cairo_curve_to(O, 30, 34, 34, 34, 38, 31);
        cairo_stroke(O);
        break;
    case 12:  // gritted zigzag
        OpenMouth(O, [](cairo_t* c) { RoundedRect(c, 14, 24, 36, 16, 7); }, false, 0);
        InkLine(O, 2);
        cairo_move_to(O, 16, 32);
        // The zigzag alternates between y = 28 and 36 every 5.5 px inside the open mouth.
        for (int k = 0; k < 6; ++k) cairo_line_to(O, 19 + k * 5.5, k % 2 ? 28 : 36);
        cairo_stroke(O);
        break;
    case 13:  // big laugh
        // With teeth set to 1 there is a plain white band and no dividers.
        OpenMouth(O, [](cairo_t* c) {
            cairo_move_to(c, 10, 20);
            cairo_curve_to(c, 22, 24, 42, 24, 54, 20);
            cairo_curve_to(c, 54, 58, 10, 58, 10, 20);
            cairo_close_path(c);
        }, true, 1);
        break;
    default:  // beak
        cairo_move_to(O, 12, 28);
        cairo_curve_to(O, 20, 18, 44, 18, 54, 30);
        cairo_curve_to(O, 44, 34, 22, 34, 12, 28);
        cairo_close_path(O);
        SetColour(O, Rgb8(255, 176, 60));
        cairo_fill_preserve(O);
        InkLine(O, 2.6);
        cairo_stroke(O);
        cairo_move_to(O, 14, 30);
        cairo_curve_to(O, 22, 42, 42, 42, 50, 32);
        cairo_curve_to(O, 40, 35, 22, 35, 14, 30);
        cairo_close_path(O);
        SetColour(O, Rgb8(240, 140, 40));
        cairo_fill_preserve(O);
        InkLine(O, 2.6);
        cairo_stroke(O);
        // A small dark nostril on the upper beak.
        Ellipse(O, 24, 25, 1.8, 1.2);
        InkLine(O, 1);
        cairo_fill(O);
        break;
    }
    return pc.Finish();
}

// ---------------------------------------------------------------------------------------------

Pair Nose(int n) {
    // Nose picture n (0..4); n of 4 or more gives the heart. Noses get the strongest gloss used
    // here.
    PartCanvas pc(64, 64, 2.6);
    pc.gloss = 0.5;
    cairo_t* S = pc.sil.cr;
    cairo_t* L = pc.lines.cr;
    switch (n) {
    case 0: Ellipse(S, 32, 32, 13, 9.5); Fill(S); break;
    case 1:  // cat nose
        cairo_move_to(S, 18, 24);
        cairo_curve_to(S, 26, 20, 38, 20, 46, 24);
        cairo_curve_to(S, 44, 32, 36, 40, 32, 41);
        cairo_curve_to(S, 28, 40, 20, 32, 18, 24);
        cairo_close_path(S);
        Fill(S);
        break;
    case 2:  // snout
        Ellipse(S, 32, 32, 17, 13);
        Fill(S);
        for (int s = -1; s <= 1; s += 2) {
            Ellipse(L, 32 + s * 6, 32, 3, 5);
            InkLine(L, 1);
            cairo_fill(L);
        }
        break;
    case 3:  // long pointed nose
        // The tapered stroke narrows from 18 px to 6 px toward the point.
        TaperedCurve(S, 14, 30, 26, 28, 40, 26, 56, 34, 18, 6);
        Fill(S);
        break;
    default:  // heart nose
        Heart(S, 32, 32, 14);
        Fill(S);
        break;
    }
    return pc.Finish();
}

// Horns stand on the bottom middle of their picture and point up.
Pair Horn(int n) {
    // Horn picture n (0..9); n of 9 or more gives three spikes.
    PartCanvas pc(128, 128, 3.5);
    pc.gloss = 0.45;
    cairo_t* S = pc.sil.cr;
    cairo_t* L = pc.lines.cr;
    cairo_t* T = pc.tone.cr;
    // Draws count curved bands, evenly spaced between y0 and y1 and narrowing linearly. For count
    // 3 from 118 to 54 with w0 18, they fall at y = 102, 86 and 70 with half widths 13.5, 9 and
    // 4.5.
    auto rings = [&](int count, double y0, double y1, double w0) {
        InkLine(L, 1.8, 0.4);
        for (int k = 1; k <= count; ++k) {
            double y = y0 + (y1 - y0) * k / (count + 1);
            double w = w0 * (1 - double(k) / (count + 1));
            cairo_move_to(L, 64 - w, y);
            cairo_curve_to(L, 64 - w / 2, y + 4, 64 + w / 2, y + 4, 64 + w, y);
        }
        cairo_stroke(L);
    };
    switch (n) {
    case 0:  // stubby banded cone
        TaperedCurve(S, 64, 118, 64, 96, 64, 74, 64, 54, 40, 8);
        Fill(S);
        rings(3, 118, 54, 18);
        break;
    case 1:  // curved horn
        TaperedCurve(S, 50, 118, 46, 80, 70, 46, 96, 30, 34, 5);
        Fill(S);
        break;
    case 2: {  // ram curl
        std::vector<std::pair<double, double>> pts;
        for (int i = 0; i <= 80; ++i) {
            // A 1.8π sweep from 0.6π while the radius shrinks from 38 to 12, giving a closing
            // curl.
            double t = i / 80.0, a = M_PI * 0.6 + t * M_PI * 1.8, r = 38 - 26 * t;
            pts.push_back({64 + r * std::cos(a) + 4, 72 - r * std::sin(a)});
        }
        TaperedPolyline(S, pts, 26, 8);
        Fill(S);
        InkLine(L, 1.6, 0.35);
        // Ridge marks sit at every tenth point, starting at the eighth.
        for (size_t i = 8; i < pts.size(); i += 10) {
            cairo_arc(L, pts[i].first, pts[i].second, 9, 0, M_PI);
            cairo_stroke(L);
        }
        break;
    }
    case 3:  // antler
        // A main beam with three tines, each a separately filled tapered curve.
        TaperedCurve(S, 60, 122, 58, 90, 62, 60, 56, 14, 16, 6);
        Fill(S);
        TaperedCurve(S, 60, 88, 72, 80, 88, 70, 98, 44, 11, 5);
        Fill(S);
        TaperedCurve(S, 60, 64, 48, 56, 36, 48, 32, 26, 10, 5);
        Fill(S);
        TaperedCurve(S, 82, 74, 92, 74, 104, 72, 112, 62, 7, 4);
        Fill(S);
        break;
    case 4:  // stubby rounded horn with a collar
        TaperedCurve(S, 64, 120, 62, 104, 60, 90, 66, 74, 34, 22);
        Fill(S);
        // The collar is added to the silhouette, then shaded darker on the tone layer with a seam
        // line along its top.
        RoundedRect(S, 40, 108, 48, 16, 7);
        Fill(S);
        RoundedRect(T, 40, 108, 48, 16, 7);
        Grey(T, 200);
        cairo_fill(T);
        InkLine(L, 1.6, 0.45);
        cairo_move_to(L, 40, 108);
        cairo_line_to(L, 88, 108);
        cairo_stroke(L);
        break;
    case 5:  // crescent
        TaperedCurve(S, 64, 120, 40, 100, 30, 60, 52, 22, 24, 4);
        Fill(S);
        break;
    case 6: {  // lightning
        cairo_move_to(S, 52, 122);
        cairo_line_to(S, 78, 122);
        cairo_line_to(S, 70, 92);
        cairo_line_to(S, 86, 92);
        cairo_line_to(S, 62, 40);
        cairo_line_to(S, 92, 44);
        cairo_line_to(S, 58, 6);
        cairo_line_to(S, 62, 32);
        cairo_line_to(S, 38, 28);
        cairo_line_to(S, 56, 80);
        cairo_line_to(S, 42, 80);
        cairo_close_path(S);
        Fill(S);
        break;
    }
    case 7: {  // long spiral unicorn horn
        TaperedCurve(S, 64, 124, 64, 80, 64, 40, 64, 4, 30, 3);
        Fill(S);
        InkLine(L, 1.8, 0.45);
        for (int k = 0; k < 7; ++k) {
            // Bands step up 15 px from y = 116, and their half width shrinks with height: about 14
            // px at the bottom and 3 px at the top. Each band rises 9 px to the right, giving the
            // twist.
            double y = 116 - k * 15, w = 15 * (1 - (124 - y) / 124.0);
            cairo_move_to(L, 64 - w, y);
            cairo_line_to(L, 64 + w, y - 9);
        }
        cairo_stroke(L);
        break;
    }
    case 8:  // rhino horn
        cairo_move_to(S, 30, 122);
        cairo_curve_to(S, 40, 90, 56, 50, 78, 30);
        cairo_curve_to(S, 80, 60, 92, 96, 102, 122);
        cairo_close_path(S);
        Fill(S);
        break;
    default:  // three spikes
        for (int k = -1; k <= 1; ++k) {
            // Three spikes; the middle one ends 26 px higher.
            TaperedCurve(S, 64 + k * 30, 122, 64 + k * 32, 104, 64 + k * 36, 88, 64 + k * 40, 70 - (k == 0 ? 26 : 0), 26,
                         4);
            Fill(S);
        }
        break;
    }
    return pc.Finish();
}

// Ears stand on the bottom of their picture (one ear; the other is the mirror).
Pair Ear(int n) {
    // Ear picture n (0..9); n of 9 or more gives the jagged bat ear.
    PartCanvas pc(128, 128, 3.5);
    pc.gloss = 0.3;
    cairo_t* S = pc.sil.cr;
    cairo_t* T = pc.tone.cr;
    cairo_t* L = pc.lines.cr;
    // The same path is run on the tone and lines layers, so the inner ear gets a darker tone and a
    // faint edge in the same place.
    auto inner = [&](const std::function<void(cairo_t*)>& path) {
        path(T);
        Grey(T, 206);
        cairo_fill(T);
        path(L);
        InkLine(L, 1.6, 0.3);
        cairo_stroke(L);
    };
    switch (n) {
    case 0:  // cat
        cairo_move_to(S, 28, 120);
        cairo_curve_to(S, 30, 80, 44, 40, 66, 16);
        cairo_curve_to(S, 88, 40, 100, 80, 100, 120);
        cairo_close_path(S);
        Fill(S);
        inner([](cairo_t* c) {
            cairo_move_to(c, 44, 116);
            cairo_curve_to(c, 46, 90, 54, 60, 66, 42);
            cairo_curve_to(c, 78, 60, 86, 90, 86, 116);
            cairo_close_path(c);
        });
        break;
    case 1:  // bunny
        Ellipse(S, 64, 66, 22, 58, 0.08);
        Fill(S);
        inner([](cairo_t* c) { Ellipse(c, 65, 70, 11, 44, 0.08); });
        break;
    case 2:  // bear
        Ellipse(S, 64, 80, 40, 38);
        Fill(S);
        inner([](cairo_t* c) { Ellipse(c, 64, 82, 22, 20); });
        break;
    case 3:  // floppy
        cairo_move_to(S, 40, 20);
        cairo_curve_to(S, 90, 10, 108, 60, 96, 110);
        cairo_curve_to(S, 84, 126, 60, 120, 62, 96);
        cairo_curve_to(S, 64, 70, 40, 50, 40, 20);
        cairo_close_path(S);
        Fill(S);
        InkLine(L, 1.8, 0.35);
        cairo_move_to(L, 56, 34);
        cairo_curve_to(L, 76, 40, 86, 70, 82, 100);
        cairo_stroke(L);
        break;
    case 4:  // elf
        cairo_move_to(S, 12, 96);
        cairo_curve_to(S, 40, 76, 90, 40, 122, 14);
        cairo_curve_to(S, 110, 60, 96, 100, 70, 120);
        cairo_curve_to(S, 44, 124, 20, 112, 12, 96);
        cairo_close_path(S);
        Fill(S);
        inner([](cairo_t* c) {
            cairo_move_to(c, 36, 100);
            cairo_curve_to(c, 56, 84, 84, 56, 104, 34);
            cairo_curve_to(c, 94, 66, 84, 94, 66, 108);
            cairo_close_path(c);
        });
        break;
    case 5:  // mouse
        Ellipse(S, 64, 68, 54, 52);
        Fill(S);
        inner([](cairo_t* c) { Ellipse(c, 64, 70, 36, 34); });
        break;
    case 6:  // fox with a tufted tip
        cairo_move_to(S, 24, 122);
        cairo_curve_to(S, 30, 80, 50, 30, 70, 4);
        cairo_curve_to(S, 92, 40, 104, 90, 104, 122);
        cairo_close_path(S);
        Fill(S);
        // The tip is a darker triangle on the tone layer that ends at the ear's point.
        cairo_move_to(T, 50, 50);
        cairo_curve_to(T, 58, 32, 64, 16, 70, 4);
        cairo_curve_to(T, 78, 18, 84, 34, 90, 50);
        cairo_close_path(T);
        Grey(T, 190);
        cairo_fill(T);
        InkLine(L, 1.8, 0.45);
        for (int k = 0; k < 3; ++k) {
            cairo_move_to(L, 48 + k * 14, 118);
            cairo_line_to(L, 56 + k * 9, 86);
        }
        cairo_stroke(L);
        break;
    case 7:  // fin
        cairo_move_to(S, 20, 120);
        cairo_curve_to(S, 30, 60, 70, 20, 118, 10);
        cairo_curve_to(S, 104, 40, 104, 90, 100, 120);
        cairo_close_path(S);
        Fill(S);
        InkLine(L, 1.8, 0.4);
        for (int k = 0; k < 4; ++k) {
            cairo_move_to(L, 36 + k * 18, 120);
            cairo_line_to(L, 60 + k * 14, 44 - k * 6);
        }
        cairo_stroke(L);
        break;
    case 8:  // feather tuft
        for (int k = -1; k <= 1; ++k) {
            // Three feathers fan out by k; the side ones end 18 px lower, and each gets a matching
            // quill line.
            TaperedCurve(S, 64 + k * 12, 124, 64 + k * 20, 90, 64 + k * 34, 50, 64 + k * 30, 8 + std::abs(k) * 18, 22, 9);
            Fill(S);
            InkLine(L, 1.6, 0.4);
            cairo_move_to(L, 64 + k * 12, 122);
            cairo_curve_to(L, 64 + k * 20, 90, 64 + k * 32, 50, 64 + k * 30, 14 + std::abs(k) * 18);
            cairo_stroke(L);
        }
        break;
    default:  // bat ear, jagged edge
        cairo_move_to(S, 24, 122);
        cairo_curve_to(S, 22, 80, 40, 30, 80, 6);
        cairo_line_to(S, 84, 40);
        cairo_line_to(S, 100, 52);
        cairo_line_to(S, 96, 76);
        cairo_line_to(S, 112, 94);
        cairo_line_to(S, 104, 122);
        cairo_close_path(S);
        Fill(S);
        inner([](cairo_t* c) {
            cairo_move_to(c, 42, 116);
            cairo_curve_to(c, 42, 86, 54, 56, 74, 32);
            cairo_curve_to(c, 80, 70, 88, 96, 88, 116);
            cairo_close_path(c);
        });
        break;
    }
    return pc.Finish();
}

// Arms hang from a shoulder near the top left of their picture.
Pair Arm(int n) {
    // Arm picture n (0..9); n of 9 or more gives the nub.
    PartCanvas pc(128, 128, 3.5);
    pc.gloss = 0.3;
    cairo_t* S = pc.sil.cr;
    cairo_t* L = pc.lines.cr;
    cairo_t* T = pc.tone.cr;
    // Adds count fingers fanned 0.5 radians apart about angle, each a tapered curve len long from
    // (x, y) narrowing to 80 percent.
    auto fingers = [&](double x, double y, double angle, int count, double len, double w) {
        for (int k = 0; k < count; ++k) {
            double a = angle + (k - (count - 1) / 2.0) * 0.5;
            TaperedCurve(S, x, y, x + std::cos(a) * len * 0.4, y + std::sin(a) * len * 0.4, x + std::cos(a) * len * 0.7,
                         y + std::sin(a) * len * 0.7, x + std::cos(a) * len, y + std::sin(a) * len, w, w * 0.8);
            Fill(S);
        }
    };
    switch (n) {
    case 0:  // noodle with a round hand
        TaperedCurve(S, 30, 24, 40, 60, 60, 84, 84, 96, 22, 16);
        Fill(S);
        Ellipse(S, 92, 100, 17, 16);
        Fill(S);
        break;
    case 1:  // waving up, open hand
        TaperedCurve(S, 30, 100, 50, 90, 66, 70, 78, 42, 22, 16);
        Fill(S);
        Ellipse(S, 82, 32, 15, 15);
        Fill(S);
        // Three fingers pointing up and slightly right.
        fingers(84, 26, -M_PI / 2 + 0.3, 3, 22, 8);
        break;
    case 2: {  // paw with toe beans
        TaperedCurve(S, 34, 20, 40, 50, 48, 70, 56, 88, 30, 30);
        Fill(S);
        Ellipse(S, 60, 96, 26, 20);
        Fill(S);
        Ellipse(T, 62, 102, 11, 8);
        Grey(T, 196);
        cairo_fill(T);
        for (int k = -1; k <= 1; ++k) {
            // Three toe beans above a larger pad, the middle one 3 px higher.
            Ellipse(T, 62 + k * 11, 87 - (k == 0 ? 3 : 0), 4.5, 4);
            Grey(T, 196);
            cairo_fill(T);
        }
        break;
    }
    case 3:  // claws
        TaperedCurve(S, 28, 22, 36, 56, 52, 80, 70, 92, 24, 22);
        Fill(S);
        Ellipse(S, 76, 96, 18, 15);
        Fill(S);
        for (int k = -1; k <= 1; ++k) {
            // Three claws spread 0.45 radians apart around the lower right of the hand, each
            // bending further as it goes.
            double a = M_PI * 0.25 + k * 0.45;
            double x = 80 + std::cos(a) * 12, y = 100 + std::sin(a) * 12;
            TaperedCurve(S, x, y, x + std::cos(a) * 8, y + std::sin(a) * 8, x + std::cos(a + 0.5) * 14,
                         y + std::sin(a + 0.5) * 14, x + std::cos(a + 0.9) * 18, y + std::sin(a + 0.9) * 18, 9, 2);
            Fill(S);
            cairo_set_source_rgb(T, 1, 1, 1);
        }
        break;
    case 4:  // flipper
        cairo_move_to(S, 24, 20);
        cairo_curve_to(S, 60, 24, 110, 70, 114, 108);
        cairo_curve_to(S, 90, 114, 50, 90, 24, 46);
        cairo_close_path(S);
        Fill(S);
        InkLine(L, 1.6, 0.35);
        for (int k = 0; k < 3; ++k) {
            cairo_move_to(L, 50 + k * 14, 52 + k * 8);
            cairo_curve_to(L, 70 + k * 8, 72 + k * 6, 84 + k * 6, 90 + k * 4, 96 + k * 4, 104);
        }
        cairo_stroke(L);
        break;
    case 5: {  // tentacle curl with suckers
        std::vector<std::pair<double, double>> pts;
        for (int i = 0; i <= 90; ++i) {
            double t = i / 90.0;
            if (t < 0.55) {
                // The first 55 percent of the tentacle is a wave moving right and down; the rest
                // curls.
                pts.push_back({26 + t / 0.55 * 54, 22 + std::sin(t / 0.55 * M_PI * 0.9) * 30 + t * 60});
            } else {
                double u = (t - 0.55) / 0.45, a = -M_PI / 2 + u * M_PI * 1.6, r = 20 - 10 * u;
                // The curl turns 1.6π about (80, 112) while its radius shrinks from 20 to 10.
                pts.push_back({80 + r * std::cos(a) + 0, 92 + 20 + r * std::sin(a)});
            }
        }
        TaperedPolyline(S, pts, 24, 6);
        Fill(S);
        // Suckers sit at points 10 to 50, every tenth, each 4 px below the line.
        for (size_t i = 10; i < 60; i += 10) {
            Ellipse(T, pts[i].first, pts[i].second + 4, 3.5, 3);
            Grey(T, 200);
            cairo_fill(T);
        }
        break;
    }
    case 6:  // strong arm with a bulge
        // The upper arm, a bulge for the muscle, and the forearm rising to a fist.
        TaperedCurve(S, 24, 70, 40, 72, 56, 72, 70, 64, 24, 26);
        Fill(S);
        Ellipse(S, 48, 60, 20, 16);
        Fill(S);
        TaperedCurve(S, 70, 66, 80, 54, 84, 40, 84, 26, 24, 20);
        Fill(S);
        Ellipse(S, 86, 20, 16, 14);
        Fill(S);
        InkLine(L, 1.8, 0.4);
        cairo_move_to(L, 40, 52);
        cairo_curve_to(L, 46, 46, 54, 46, 60, 52);
        cairo_stroke(L);
        break;
    case 7:  // mitten
        TaperedCurve(S, 30, 22, 36, 50, 44, 66, 54, 78, 22, 22);
        Fill(S);
        RoundedRect(S, 40, 74, 40, 44, 18);
        Fill(S);
        Ellipse(S, 84, 86, 10, 14, 0.5);
        Fill(S);
        RoundedRect(T, 38, 70, 44, 12, 6);
        Grey(T, 252);
        cairo_fill(T);
        InkLine(L, 1.6, 0.4);
        cairo_move_to(L, 40, 82);
        cairo_line_to(L, 80, 82);
        cairo_stroke(L);
        break;
    case 8:  // cartoon hand with a cuff
        TaperedCurve(S, 26, 20, 34, 48, 44, 62, 56, 74, 20, 20);
        Fill(S);
        Ellipse(S, 72, 90, 20, 18);
        Fill(S);
        fingers(80, 98, M_PI * 0.3, 3, 24, 11);
        Ellipse(S, 58, 82, 10, 8, 0.8);
        Fill(S);
        RoundedRect(T, 44, 62, 22, 18, 6);
        Grey(T, 254);
        cairo_fill(T);
        InkLine(L, 1.8, 0.4);
        cairo_move_to(L, 44, 80);
        cairo_line_to(L, 62, 68);
        cairo_stroke(L);
        break;
    default:  // stubby nub with toe lines
        Ellipse(S, 50, 52, 22, 32, -0.5);
        Fill(S);
        InkLine(L, 1.8, 0.45);
        for (int k = -1; k <= 1; ++k) {
            // Toe lines at 1.07 ± 0.32 radians run from 26 px to 34 px from the nub's centre,
            // shifted 8 px left.
            double a = 1.07 + k * 0.32;
            cairo_move_to(L, 50 + std::cos(a) * 26 - 8, 52 + std::sin(a) * 26);
            cairo_line_to(L, 50 + std::cos(a) * 34 - 8, 52 + std::sin(a) * 34);
        }
        cairo_stroke(L);
        break;
    }
    return pc.Finish();
}

// A cartoon bird wing: a smooth leading edge from the root to the tip and a trailing
// edge of rounded feather tips; the feather lines run back to a covert line.
void FeatheredWing(PartCanvas& pc, double hx, double hy, double dir, double span, int count, double lift) {
    // hx and hy are the root in picture pixels. dir +1 builds the wing to the right and -1 mirrors
    // it through X. span is the tip's distance from the root, count the number of feathers, and
    // lift raises the tip.
    cairo_t* S = pc.sil.cr;
    cairo_t* L = pc.lines.cr;
    cairo_t* T = pc.tone.cr;
    auto X = [&](double x) { return hx + dir * x; };
    auto Y = [&](double y) { return hy + y; };
    // A lift of 1.0 puts the tip 48 px above the root; 1.1 puts it 52.8 px above.
    double tipY = -48 * lift;
    std::vector<std::pair<double, double>> tips;
    for (int k = 0; k <= count; ++k) {
        double u = double(k) / count;
        // The tips run from the wing tip (u = 0) at (span, tipY) to the root (u = 1) at (0, 16).
        // The sine sags the middle by up to 30 px. With span 150 and lift 1, u = 0.4 gives (90,
        // about 11).
        tips.push_back({span * (1 - u), tipY + (16 - tipY) * std::pow(u, 0.8) + 30 * std::sin(M_PI * u)});
    }
    auto path = [&](cairo_t* cr) {
        cairo_new_path(cr);
        cairo_move_to(cr, X(0), Y(16));
        cairo_curve_to(cr, X(-14), Y(4), X(-8), Y(-12), X(6), Y(-14));
        // The leading edge rises from the root to the tip, bowing above the straight line.
        cairo_curve_to(cr, X(span * 0.35), Y(-30 * lift - 14), X(span * 0.75), Y(tipY - 22), X(span), Y(tipY));
        for (int k = 0; k < count; ++k) {
            auto a = tips[k], b = tips[k + 1];
            double mx = (a.first + b.first) / 2, my = (a.second + b.second) / 2;
            double dx = b.first - a.first, dy = b.second - a.second;
            double len = std::hypot(dx, dy);
            // outward normal (away from the wing body, i.e. down and out)
            double nx = dy / len, ny = -dx / len;
            // Flipping makes ny non-negative, so every feather bulges downward whichever way the
            // tips run.
            if (ny < 0) nx = -nx, ny = -ny;
            // Each feather tip bulges out by 0.55 of the gap between neighbouring tips.
            double bulge = len * 0.55;
            cairo_curve_to(cr, X(a.first + nx * bulge * 0.9), Y(a.second + ny * bulge * 0.9),
                           X(mx + nx * bulge + dx * 0.15), Y(my + ny * bulge + dy * 0.15), X(b.first), Y(b.second));
        }
        cairo_close_path(cr);
    };
    path(S);
    Fill(S);
    // covert band
    cairo_new_path(T);
    // The covert band follows the same leading edge as the silhouette and returns along the covert
    // line, so the tone layer marks the band between them.
    cairo_move_to(T, X(-10), Y(-14));
    cairo_curve_to(T, X(span * 0.35), Y(-30 * lift - 14), X(span * 0.75), Y(tipY - 22), X(span), Y(tipY));
    cairo_curve_to(T, X(span * 0.7), Y(tipY + 10), X(span * 0.3), Y(-4), X(-10), Y(16));
    cairo_close_path(T);
    Grey(T, 252);
    cairo_fill(T);
    InkLine(L, 1.8, 0.35);
    cairo_move_to(L, X(-10), Y(16));
    cairo_curve_to(L, X(span * 0.3), Y(-4), X(span * 0.7), Y(tipY + 10), X(span), Y(tipY));
    cairo_stroke(L);
    InkLine(L, 2.0, 0.45);
    // Feather lines start at the inner tips only, skipping the wing tip and root, and run about
    // three quarters of the way toward the covert line.
    for (int k = 1; k < count; ++k) {
        auto a = tips[k];
        double u = 1 - a.first / span;
        cairo_move_to(L, X(a.first), Y(a.second));
        cairo_line_to(L, X(a.first + span * 0.06 * (1 - u)), Y(a.second - (a.second - (tipY + 10) * (1 - u) - 6 * u) * 0.75));
    }
    cairo_stroke(L);
}

// Wings: the root sits at the hinge point of each wing (picture pixels from the centre):
// 0 (60,-9), 1 (-66,33), 2 (-85,13), 3 (-77,12), 4 (-58,44). Picture 256 x 128, centre (128,64).
Pair Wing(int n) {
    // Wing picture n (0..4) on a 256 x 128 canvas.
    PartCanvas pc(256, 128, 4.0);
    pc.gloss = 0.3;
    cairo_t* S = pc.sil.cr;
    cairo_t* L = pc.lines.cr;
    cairo_t* T = pc.tone.cr;
    const double hinge[5][2] = {{60, -9}, {-66, 33}, {-85, 13}, {-77, 12}, {-58, 44}};
    // The hinge table has five rows, and PartTypes gives wings a count of 5, which keeps n inside
    // the table.
    double hx = 128 + hinge[n][0], hy = 64 + hinge[n][1];
    switch (n) {
    case 0:  // feathered wing reaching left from its root
        // Five feathers over 150 px, reaching left.
        FeatheredWing(pc, hx, hy, -1, 150, 5, 1.0);
        break;
    case 1: {  // bat wing reaching up-right
        // A round knob at the root, where the wing meets the body.
        Ellipse(S, hx + 4, hy, 11, 11);
        Fill(S);
        cairo_move_to(S, hx, hy + 6);
        cairo_line_to(S, hx + 20, hy - 60);
        cairo_curve_to(S, hx + 60, hy - 92, hx + 110, hy - 96, hx + 160, hy - 84);
        cairo_curve_to(S, hx + 150, hy - 60, hx + 146, hy - 40, hx + 156, hy - 22);
        cairo_curve_to(S, hx + 130, hy - 30, hx + 112, hy - 22, hx + 106, hy - 6);
        cairo_curve_to(S, hx + 86, hy - 14, hx + 64, hy - 10, hx + 56, hy + 6);
        cairo_curve_to(S, hx + 40, hy - 4, hx + 20, hy + 0, hx, hy + 6);
        cairo_close_path(S);
        Fill(S);
        InkLine(L, 2.4, 0.45);
        // Three finger bones fan out from one joint to the membrane's scallops.
        cairo_move_to(L, hx + 20, hy - 60);
        cairo_line_to(L, hx + 156, hy - 24);
        cairo_move_to(L, hx + 20, hy - 60);
        cairo_line_to(L, hx + 106, hy - 8);
        cairo_move_to(L, hx + 20, hy - 60);
        cairo_line_to(L, hx + 56, hy + 4);
        cairo_stroke(L);
        break;
    }
    // Upper and lower lobes, with eye spots, a lower spot and a row of edge dots on the tone
    // layer.
    case 2: {  // butterfly
        Ellipse(S, hx + 3, hy, 10, 10);
        Fill(S);
        cairo_move_to(S, hx, hy);
        cairo_curve_to(S, hx + 30, hy - 70, hx + 140, hy - 80, hx + 150, hy - 36);
        cairo_curve_to(S, hx + 156, hy - 6, hx + 80, hy + 6, hx, hy);
        cairo_close_path(S);
        Fill(S);
        cairo_move_to(S, hx, hy);
        cairo_curve_to(S, hx + 70, hy + 4, hx + 118, hy + 30, hx + 96, hy + 48);
        cairo_curve_to(S, hx + 70, hy + 62, hx + 30, hy + 40, hx, hy);
        cairo_close_path(S);
        Fill(S);
        Ellipse(T, hx + 104, hy - 36, 20, 16);
        Grey(T, 254);
        cairo_fill(T);
        Ellipse(T, hx + 104, hy - 36, 10, 8);
        Grey(T, 184);
        cairo_fill(T);
        Ellipse(T, hx + 72, hy + 28, 12, 9);
        Grey(T, 200);
        cairo_fill(T);
        for (int k = 0; k < 5; ++k) {
            Ellipse(T, hx + 146 - k * 2, hy - 40 + k * 9, 3.5, 3.5);
            Grey(T, 254);
            cairo_fill(T);
        }
        InkLine(L, 1.6, 0.3);
        cairo_move_to(L, hx + 4, hy);
        cairo_line_to(L, hx + 84, hy - 40);
        cairo_move_to(L, hx + 4, hy);
        cairo_line_to(L, hx + 60, hy + 20);
        cairo_stroke(L);
        break;
    }
    case 3:  // layered angel wing reaching right
        // Seven feathers over 168 px with a higher lift, reaching right.
        FeatheredWing(pc, hx, hy, 1, 168, 7, 1.1);
        break;
    default: {  // dragonfly: two long veined blades
        for (int k = 0; k < 2; ++k) {
            // The blades point at -0.75 and -0.30 radians, 150 px and 120 px long. Each is centred
            // halfway along its length.
            double a = -0.75 + k * 0.45, len = 150 - k * 30;
            Ellipse(S, hx + std::cos(a) * len / 2, hy + std::sin(a) * len / 2, len / 2, 19 - k * 3, a);
            Fill(S);
            InkLine(L, 1.4, 0.35);
            cairo_move_to(L, hx, hy);
            cairo_line_to(L, hx + std::cos(a) * len * 0.95, hy + std::sin(a) * len * 0.95);
            cairo_stroke(L);
            // At each eighth of the blade, a pair of veins branches ±1.2 radians off the main
            // vein.
            for (int j = 1; j < 8; ++j) {
                double px = hx + std::cos(a) * len * j / 8, py = hy + std::sin(a) * len * j / 8;
                cairo_move_to(L, px, py);
                cairo_line_to(L, px + std::cos(a - 1.2) * 10, py + std::sin(a - 1.2) * 10);
                cairo_move_to(L, px, py);
                cairo_line_to(L, px + std::cos(a + 1.2) * 10, py + std::sin(a + 1.2) * 10);
            }
            cairo_stroke(L);
        }
        // The root knob is drawn last but on the silhouette layer, so drawing order does not
        // change the shape.
        Ellipse(S, hx, hy, 10, 10);
        Fill(S);
        break;
    }
    }
    return pc.Finish();
}

// Feet: 64 x 64, the sole near the bottom.
Pair Foot(int n) {
    // Foot picture n (0..12); n of 12 or more gives the cloud puff.
    PartCanvas pc(64, 64, 2.6);
    pc.gloss = 0.3;
    cairo_t* S = pc.sil.cr;
    cairo_t* L = pc.lines.cr;
    cairo_t* T = pc.tone.cr;
    switch (n) {
    case 0:  // round paw with toes
        Ellipse(S, 32, 42, 22, 16);
        Fill(S);
        InkLine(L, 1.8, 0.5);
        for (int k = -1; k <= 1; k += 2) {
            cairo_move_to(L, 32 + k * 7, 52);
            cairo_line_to(L, 32 + k * 7, 44);
        }
        cairo_stroke(L);
        break;
    case 1:  // boot
        cairo_move_to(S, 14, 14);
        cairo_line_to(S, 34, 14);
        cairo_line_to(S, 36, 34);
        cairo_curve_to(S, 52, 34, 60, 42, 58, 56);
        cairo_line_to(S, 12, 56);
        cairo_close_path(S);
        Fill(S);
        // The sole band is wider than the boot, but the tone shows only inside the base alpha.
        cairo_rectangle(T, 0, 50, 64, 8);
        Grey(T, 186);
        cairo_fill(T);
        InkLine(L, 1.6, 0.5);
        cairo_move_to(L, 14, 22);
        cairo_line_to(L, 34, 22);
        cairo_stroke(L);
        break;
    case 2:  // bird foot
        TaperedCurve(S, 32, 6, 32, 20, 32, 30, 32, 44, 7, 6);
        Fill(S);
        for (int k = -1; k <= 1; ++k) {
            // Three toes from the ankle; the middle one reaches y = 54 and the side ones y = 52.
            TaperedCurve(S, 32, 44, 32 + k * 6, 48, 32 + k * 12, 52, 32 + k * 20, 54 + std::abs(k) * -2, 6, 3);
            Fill(S);
        }
        break;
    case 3:  // hoof
        RoundedRect(S, 16, 10, 32, 34, 10);
        Fill(S);
        cairo_move_to(S, 12, 42);
        cairo_line_to(S, 52, 42);
        cairo_line_to(S, 54, 58);
        cairo_line_to(S, 10, 58);
        cairo_close_path(S);
        Fill(S);
        // Everything below y = 42 gets a darker tone, which marks the hoof; the line drawn next
        // splits it.
        cairo_rectangle(T, 0, 42, 64, 22);
        Grey(T, 176);
        cairo_fill(T);
        InkLine(L, 1.8, 0.6);
        cairo_move_to(L, 32, 44);
        cairo_line_to(L, 32, 58);
        cairo_stroke(L);
        break;
    case 4:  // webbed
        cairo_move_to(S, 30, 24);
        cairo_line_to(S, 6, 54);
        cairo_curve_to(S, 16, 50, 22, 58, 30, 54);
        cairo_curve_to(S, 36, 58, 46, 50, 58, 54);
        cairo_close_path(S);
        Fill(S);
        TaperedCurve(S, 30, 6, 30, 14, 30, 20, 30, 28, 8, 8);
        Fill(S);
        InkLine(L, 1.5, 0.4);
        cairo_move_to(L, 30, 28);
        cairo_line_to(L, 16, 50);
        cairo_move_to(L, 30, 28);
        cairo_line_to(L, 44, 50);
        cairo_stroke(L);
        break;
    case 5:  // sneaker with a stripe
        cairo_move_to(S, 10, 34);
        cairo_curve_to(S, 12, 22, 30, 20, 36, 26);
        cairo_curve_to(S, 50, 30, 60, 38, 58, 52);
        cairo_line_to(S, 8, 52);
        cairo_close_path(S);
        Fill(S);
        cairo_rectangle(T, 0, 46, 64, 10);
        Grey(T, 254);
        cairo_fill(T);
        cairo_move_to(T, 24, 26);
        cairo_line_to(T, 40, 44);
        cairo_line_to(T, 46, 44);
        cairo_line_to(T, 30, 26);
        cairo_close_path(T);
        Grey(T, 190);
        cairo_fill(T);
        InkLine(L, 1.6, 0.5);
        cairo_move_to(L, 8, 46);
        cairo_line_to(L, 60, 46);
        cairo_stroke(L);
        break;
    case 6:  // long bunny foot
        Ellipse(S, 32, 46, 28, 11);
        Fill(S);
        Ellipse(T, 38, 48, 12, 6);
        Grey(T, 210);
        cairo_fill(T);
        break;
    case 7:  // stump with toenails
        RoundedRect(S, 12, 12, 40, 46, 14);
        Fill(S);
        for (int k = -1; k <= 1; ++k) {
            Ellipse(T, 32 + k * 11, 54, 5, 4);
            Grey(T, 254);
            cairo_fill(T);
            Ellipse(L, 32 + k * 11, 54, 5, 4);
            InkLine(L, 1.4, 0.5);
            cairo_stroke(L);
        }
        break;
    case 8:  // claws
        Ellipse(S, 30, 38, 20, 15);
        Fill(S);
        for (int k = -1; k <= 1; ++k) {
            TaperedCurve(S, 30 + k * 12, 46, 32 + k * 13, 52, 36 + k * 14, 56, 40 + k * 14, 58, 8, 2);
            Fill(S);
        }
        break;
    case 9:  // slipper with a pompom
        Ellipse(S, 32, 46, 26, 12);
        Fill(S);
        Ellipse(S, 44, 34, 9, 9);
        Fill(S);
        Ellipse(T, 44, 34, 9, 9);
        Grey(T, 254);
        cairo_fill(T);
        InkLine(L, 1.6, 0.4);
        cairo_arc(L, 30, 48, 16, M_PI * 1.1, M_PI * 1.7);
        cairo_stroke(L);
        break;
    case 10:  // flipper foot
        cairo_move_to(S, 28, 10);
        cairo_curve_to(S, 40, 20, 62, 40, 60, 56);
        cairo_curve_to(S, 40, 60, 12, 58, 8, 50);
        cairo_curve_to(S, 12, 36, 20, 20, 28, 10);
        cairo_close_path(S);
        Fill(S);
        InkLine(L, 1.4, 0.35);
        for (int k = 0; k < 3; ++k) {
            cairo_move_to(L, 26 + k * 4, 24);
            cairo_line_to(L, 18 + k * 16, 54);
        }
        cairo_stroke(L);
        break;
    case 11:  // stick leg with a round foot
        TaperedCurve(S, 32, 4, 32, 16, 32, 30, 32, 42, 9, 9);
        Fill(S);
        Ellipse(S, 36, 48, 16, 10);
        Fill(S);
        InkLine(L, 1.4, 0.4);
        for (int k = 0; k < 2; ++k) {
            cairo_move_to(L, 28, 14 + k * 10);
            cairo_line_to(L, 36, 16 + k * 10);
        }
        cairo_stroke(L);
        break;
    default: {  // cloud puff
        Blob b;
        // Five rounded lumps are kept to the upper half, and the bottom is flattened.
        b.cx = 32, b.cy = 44, b.rx = 24, b.ry = 13, b.lumps = 5, b.lumpDepth = 0.25, b.lumpTopOnly = 1;
        b.flatBottom = 0.4;
        BlobPath(S, b);
        Fill(S);
        break;
    }
    }
    return pc.Finish();
}

// Tails start at the middle left of their picture.
Pair Tail(int n) {
    // Tail picture n (0..5); n of 5 or more gives the paddle.
    PartCanvas pc(128, 128, 3.5);
    pc.gloss = 0.3;
    cairo_t* S = pc.sil.cr;
    cairo_t* L = pc.lines.cr;
    cairo_t* T = pc.tone.cr;
    switch (n) {
    case 0: {  // curly
        std::vector<std::pair<double, double>> pts;
        for (int i = 0; i <= 100; ++i) {
            // 1.8 turns starting at π while the radius shrinks from 34 to 10. The curl is
            // stretched 1.2 times wide and drifts 26 px right.
            double t = i / 100.0, a = M_PI + t * 3.6 * M_PI, r = 10 + 24 * (1 - t);
            pts.push_back({62 + r * std::cos(a) * 1.2 + t * 26, 64 + r * std::sin(a)});
        }
        TaperedPolyline(S, pts, 14, 8);
        Fill(S);
        break;
    }
    case 1: {  // fluffy fox tail with a light tip
        Blob b;
        // A lumpy blob tilted 0.5 radians up to the right, with a lighter tip on the tone layer.
        b.cx = 68, b.cy = 60, b.rx = 54, b.ry = 28, b.tilt = -0.5, b.lumps = 9, b.lumpDepth = 0.08, b.taper = 0;
        BlobPath(S, b);
        Fill(S);
        Ellipse(T, 104, 36, 22, 20);
        Grey(T, 254);
        cairo_fill(T);
        InkLine(L, 1.6, 0.35);
        cairo_move_to(L, 88, 56);
        cairo_curve_to(L, 92, 48, 92, 42, 94, 36);
        cairo_move_to(L, 70, 66);
        cairo_curve_to(L, 74, 60, 76, 56, 78, 50);
        cairo_stroke(L);
        break;
    }
    case 2:  // thin tail with a tuft
        TaperedCurve(S, 10, 70, 40, 90, 70, 80, 90, 46, 10, 7);
        Fill(S);
        for (int k = 0; k < 5; ++k) {
            double a = -M_PI / 2 + (k - 2) * 0.45;
            // Five tuft strands, 0.45 radians apart, fan around straight up from the tail's end.
            TaperedCurve(S, 92, 46, 92 + std::cos(a) * 8, 46 + std::sin(a) * 10, 92 + std::cos(a) * 16,
                         46 + std::sin(a) * 20, 92 + std::cos(a) * 24, 46 + std::sin(a) * 28, 14, 4);
            Fill(S);
            // The same strands are repeated on the tone layer, so the whole tuft is darker.
            TaperedCurve(T, 92, 46, 92 + std::cos(a) * 8, 46 + std::sin(a) * 10, 92 + std::cos(a) * 16,
                         46 + std::sin(a) * 20, 92 + std::cos(a) * 24, 46 + std::sin(a) * 28, 14, 4);
            Grey(T, 200);
            cairo_fill(T);
        }
        break;
    case 3:  // devil tail
        TaperedCurve(S, 10, 80, 50, 110, 80, 40, 100, 36, 10, 6);
        Fill(S);
        // A spade-shaped tip at the tail's end.
        cairo_move_to(S, 96, 22);
        cairo_line_to(S, 122, 30);
        cairo_line_to(S, 102, 52);
        cairo_curve_to(S, 104, 44, 96, 34, 96, 22);
        cairo_close_path(S);
        Fill(S);
        break;
    case 4:  // fish tail
        TaperedCurve(S, 6, 64, 30, 64, 50, 64, 66, 64, 30, 14);
        Fill(S);
        cairo_move_to(S, 60, 64);
        cairo_curve_to(S, 80, 44, 100, 24, 122, 14);
        cairo_curve_to(S, 112, 44, 112, 84, 122, 114);
        cairo_curve_to(S, 100, 104, 80, 84, 60, 64);
        cairo_close_path(S);
        Fill(S);
        InkLine(L, 1.6, 0.35);
        for (int k = -2; k <= 2; ++k) {
            cairo_move_to(L, 68, 64);
            cairo_line_to(L, 112, 64 + k * 18);
        }
        cairo_stroke(L);
        break;
    default:  // flat paddle with cross-hatching
        TaperedCurve(S, 8, 64, 20, 64, 30, 64, 40, 64, 16, 16);
        Fill(S);
        Ellipse(S, 82, 64, 42, 24);
        Fill(S);
        // The hatching lines run well past the paddle. Finish masks the lines layer with the
        // coverage, which trims them to the shape.
        cairo_save(L);
        InkLine(L, 1.4, 0.28);
        for (int k = -6; k <= 6; ++k) {
            cairo_move_to(L, 82 + k * 8 - 30, 34);
            cairo_line_to(L, 82 + k * 8 + 30, 94);
            cairo_move_to(L, 82 + k * 8 + 30, 34);
            cairo_line_to(L, 82 + k * 8 - 30, 94);
        }
        cairo_stroke(L);
        cairo_restore(L);
        break;
    }
    return pc.Finish();
}

// Miscellaneous decorations: several carry their own colours in the detail.
void ColourFill(cairo_t* L, Colour c) {
    // Paints the whole lines layer in one colour. Finish masks that layer to the coverage and
    // draws it untinted, so the part shows this colour over its tinted base.
    SetColour(L, c);
    cairo_paint(L);
}

Pair Misc(int n) {
    PartCanvas pc(128, 128, 3.5);
    pc.gloss = 0.35;
    cairo_t* S = pc.sil.cr;
    cairo_t* L = pc.lines.cr;
    cairo_t* T = pc.tone.cr;
    switch (n) {
    case 0:  // antennae
        for (int s = -1; s <= 1; s += 2) {
            TaperedCurve(S, 64 + s * 10, 124, 64 + s * 12, 90, 64 + s * 30, 60, 64 + s * 40, 36, 7, 5);
            Fill(S);
            Ellipse(S, 64 + s * 42, 28, 13, 13);
            Fill(S);
        }
        break;
    case 1:  // bow
        for (int s = -1; s <= 1; s += 2) {
            cairo_move_to(S, 64, 64);
            cairo_curve_to(S, 64 + s * 30, 20, 64 + s * 60, 30, 64 + s * 58, 64);
            cairo_curve_to(S, 64 + s * 60, 98, 64 + s * 30, 108, 64, 64);
            cairo_close_path(S);
            Fill(S);
        }
        Ellipse(S, 64, 64, 14, 16);
        Fill(S);
        // The bow is pink at 0.82 alpha, with two faint fold lines on each loop.
        ColourFill(L, Rgb8(255, 110, 150, 0.82));
        InkLine(L, 1.8, 0.45);
        for (int s = -1; s <= 1; s += 2) {
            cairo_move_to(L, 64 + s * 14, 60);
            cairo_curve_to(L, 64 + s * 30, 50, 64 + s * 40, 52, 64 + s * 46, 58);
        }
        cairo_stroke(L);
        break;
    case 2:  // top hat
        RoundedRect(S, 36, 24, 56, 70, 6);
        Fill(S);
        Ellipse(S, 64, 96, 52, 12);
        Fill(S);
        // The hat is dark, with a coral band across y = 74..88.
        ColourFill(L, Rgb8(70, 64, 96, 0.9));
        cairo_rectangle(L, 36, 74, 56, 14);
        SetColour(L, kCoral);
        cairo_fill(L);
        break;
    case 3:  // crown
        cairo_move_to(S, 20, 100);
        cairo_line_to(S, 16, 36);
        cairo_line_to(S, 40, 64);
        cairo_line_to(S, 64, 24);
        cairo_line_to(S, 88, 64);
        cairo_line_to(S, 112, 36);
        cairo_line_to(S, 108, 100);
        cairo_close_path(S);
        Fill(S);
        ColourFill(L, Rgb8(255, 210, 60, 0.88));
        for (int k = -1; k <= 1; ++k) {
            Ellipse(L, 64 + k * 26, 86, 6, 6);
            SetColour(L, k == 0 ? kBerry : kSky);
            cairo_fill(L);
        }
        break;
    case 4:  // flower
        for (int k = 0; k < 6; ++k) {
            double a = k * M_PI / 3;
            Ellipse(S, 64 + std::cos(a) * 28, 64 + std::sin(a) * 28, 22, 16, a);
            Fill(S);
        }
        // The petals are whitened, and the sun-coloured centre is added to the silhouette so it
        // shows as part of the flower.
        ColourFill(L, Rgb8(255, 255, 255, 0.75));
        Ellipse(L, 64, 64, 17, 17);
        SetColour(L, kSun);
        cairo_fill(L);
        Ellipse(S, 64, 64, 18, 18);
        Fill(S);
        break;
    case 5:  // party hat
        cairo_move_to(S, 28, 112);
        cairo_line_to(S, 64, 16);
        cairo_line_to(S, 100, 112);
        cairo_close_path(S);
        Fill(S);
        Ellipse(S, 64, 16, 12, 12);
        Fill(S);
        ColourFill(L, Rgb8(120, 200, 255, 0.85));
        for (int k = 0; k < 3; ++k) {
            cairo_move_to(L, 20, 100 - k * 28);
            cairo_line_to(L, 108, 80 - k * 28);
            cairo_line_to(L, 108, 92 - k * 28);
            cairo_line_to(L, 20, 112 - k * 28);
            cairo_close_path(L);
            SetColour(L, kSun);
            cairo_fill(L);
        }
        Ellipse(L, 64, 16, 12, 12);
        SetColour(L, kBerry);
        cairo_fill(L);
        break;
    case 6:  // halo
        Ellipse(S, 64, 64, 52, 18);
        // Under the even-odd rule, the two ellipses in one path leave a hole, giving a ring. The
        // restore brings back the default fill rule.
        cairo_save(S);
        cairo_set_fill_rule(S, CAIRO_FILL_RULE_EVEN_ODD);
        Ellipse(S, 64, 64, 38, 9);
        Fill(S);
        cairo_restore(S);
        ColourFill(L, Rgb8(255, 226, 90, 0.85));
        break;
    case 7:  // leaf sprout
        TaperedCurve(S, 64, 124, 64, 100, 62, 80, 64, 60, 7, 5);
        Fill(S);
        for (int s = -1; s <= 1; s += 2) {
            cairo_move_to(S, 64, 64);
            cairo_curve_to(S, 64 + s * 10, 30, 64 + s * 40, 20, 64 + s * 56, 26);
            cairo_curve_to(S, 64 + s * 50, 54, 64 + s * 30, 70, 64, 64);
            cairo_close_path(S);
            Fill(S);
        }
        ColourFill(L, Rgb8(120, 220, 100, 0.85));
        InkLine(L, 1.6, 0.4);
        for (int s = -1; s <= 1; s += 2) {
            cairo_move_to(L, 64, 64);
            cairo_curve_to(L, 64 + s * 18, 44, 64 + s * 36, 34, 64 + s * 50, 30);
        }
        cairo_stroke(L);
        break;
    case 8:  // round glasses
        for (int s = -1; s <= 1; s += 2) {
            Ellipse(S, 64 + s * 30, 64, 26, 24);
            cairo_save(S);
            cairo_set_fill_rule(S, CAIRO_FILL_RULE_EVEN_ODD);
            Ellipse(S, 64 + s * 30, 64, 19, 17);
            Fill(S);
            cairo_restore(S);
        }
        RoundedRect(S, 54, 56, 20, 7, 3);
        Fill(S);
        ColourFill(L, Rgb8(90, 80, 120, 0.85));
        for (int s = -1; s <= 1; s += 2) {
            // The glass is a faint blue on over. The frame's silhouette has holes there, so the
            // lenses sit outside the coverage.
            Ellipse(pc.over.cr, 64 + s * 30, 64, 19, 17);
            cairo_set_source_rgba(pc.over.cr, 0.8, 0.92, 1.0, 0.25);
            cairo_fill(pc.over.cr);
        }
        break;
    case 9:  // heart mark
        Heart(S, 64, 66, 48);
        Fill(S);
        Heart(T, 64, 66, 28);
        Grey(T, 254);
        cairo_fill(T);
        break;
    case 10:  // star mark with a sparkle
        Star(S, 64, 68, 56, 26, 5);
        Fill(S);
        // The sparkle is on over, up and to the right, outside the star's shape.
        Star(pc.over.cr, 104, 22, 14, 4, 4);
        cairo_set_source_rgb(pc.over.cr, 1, 1, 1);
        cairo_fill_preserve(pc.over.cr);
        InkLine(pc.over.cr, 2);
        cairo_stroke(pc.over.cr);
        break;
    default:  // scarf
        cairo_move_to(S, 8, 40);
        cairo_curve_to(S, 40, 60, 88, 60, 120, 40);
        cairo_line_to(S, 120, 66);
        cairo_curve_to(S, 88, 84, 40, 84, 8, 66);
        cairo_close_path(S);
        Fill(S);
        cairo_move_to(S, 82, 70);
        cairo_line_to(S, 100, 120);
        cairo_line_to(S, 78, 124);
        cairo_line_to(S, 68, 74);
        cairo_close_path(S);
        Fill(S);
        ColourFill(L, Rgb8(255, 120, 100, 0.85));
        cairo_set_source_rgba(L, 1, 1, 1, 0.6);
        for (int k = 0; k < 6; ++k) {
            // Six pale stripes, 20 px apart, over the scarf colour.
            cairo_rectangle(L, 14 + k * 20, 40, 8, 50);
        }
        cairo_fill(L);
        break;
    }
    return pc.Finish();
}

// A type's file name prefix, its picture count and the function that draws picture i.
struct PartType {
    const char* name;
    int count;
    std::function<Pair(int)> draw;
};

}  // namespace

// The part types in the order of their type numbers 2..13.
static const std::vector<PartType>& PartTypes() {
    // draw(i) is called for i from 0 up to count - 1, so each count also sets how many file pairs
    // each type gets.
    static const std::vector<PartType> types = {
        {"npHorn", 10, Horn}, {"npNose", 5, Nose},   {"npMouth", 15, Mouth}, {"npEar", 10, Ear},
        {"npHead", 10, Head}, {"npBody", 14, Body},  {"npArm", 10, Arm},     {"npWing", 5, Wing},
        {"npEye", 60, Eye},   {"npFoot", 13, Foot},  {"npTail", 6, Tail},    {"npMisc", 12, Misc},
    };
    return types;
}

void PaintImage(cairo_t* cr, const Image& img, double x, double y, double scale, Colour tint);

namespace {

// A designer button for a part type: a tile with a sample part on it.
Image TypeButton(const Pair* sample, bool hover, bool isEye, bool isMouth, int hairSeed) {
    // A 64 x 64 tile: sun-coloured when hovered, pale lilac otherwise.
    Canvas cv(64, 64);
    cairo_t* cr = cv.cr;
    GlossyBox(cr, 3, 3, 58, 58, 14, hover ? kSun : Rgb8(236, 232, 255), 2.2);
    if (sample) {
        const Image& base = sample->first;
        // The larger side is fitted into 44 px. A 128 px part scales by 0.34, and a 256 x 128 wing
        // by 0.17 (28 x 22 px on the tile).
        double scale = 44.0 / std::max(base.width, base.height);
        double x = 32 - base.width * scale / 2, y = 33 - base.height * scale / 2;
        Colour tint = Rgb8(150, 214, 255);
        // Mouths skip the base and eyes tint their detail, matching how RenderDesign draws them.
        if (!isMouth) PaintImage(cr, base, x, y, scale, tint);
        PaintImage(cr, sample->second, x, y, scale, isEye ? tint : kWhite);
    } else {
        // hair: a wavy tuft drawn here, since hair has no part pictures
        (void)hairSeed;
        // Three tapered strands, filled and then outlined.
        for (int k = -1; k <= 1; ++k) {
            cairo_new_path(cr);
            TaperedCurve(cr, 32 + k * 8, 52, 32 + k * 12, 36, 32 + k * 4, 24, 32 + k * 14, 12, 10, 3);
            SetColour(cr, Rgb8(150, 214, 255));
            cairo_fill_preserve(cr);
            InkLine(cr, 2);
            cairo_stroke(cr);
        }
    }
    return cv.image();
}

}  // namespace

namespace {
// The store is a function-local static, so it exists on first use, whatever order the files start
// up in.
std::map<std::string, Image>& PartPictureStore() {
    static std::map<std::string, Image> store;
    return store;
}
}  // namespace

// A std::map keeps element addresses stable when other names are inserted, so a returned pointer
// stays valid until its own entry is replaced.
const Image* PartPicture(const std::string& name) {
    auto it = PartPictureStore().find(name);
    return it == PartPictureStore().end() ? nullptr : &it->second;
}

// Draws every picture of every type, writes both files of each, and stores copies for later design
// previews. It then writes two designer buttons per type, normal and hovered, in the designer's
// order.
void DrawPetParts(ArtWriter& out) {
    // type button order of the designer: head, body, arm, wing, eye, foot, horn, hair, tail, nose, mouth, ear, misc
    const char* buttonOrder[13] = {"npHead", "npBody", "npArm",  "npWing",  "npEye",  "npFoot", "npHorn",
                                   "npHair", "npTail", "npNose", "npMouth", "npEar",  "npMisc"};
    // The picture number shown on each type's button. npHair has no PartType, so its button gets
    // no sample and TypeButton draws its own tuft.
    const int sampleIndex[13] = {0, 0, 1, 3, 1, 0, 2, 0, 1, 0, 1, 0, 1};
    std::vector<std::pair<std::string, Pair>> samples;
    for (const PartType& t : PartTypes()) {
        for (int i = 0; i < t.count; ++i) {
            Pair p = t.draw(i);
            char name[64];
            // The base file ends in 0 and the detail file in 1, e.g. npHorn030.png and
            // npHorn031.png.
            std::snprintf(name, sizeof name, "%s%02d0.png", t.name, i);
            out.Png(name, p.first, std::string("pet:") + t.name);
            // Storing the pictures here lets WriteSeedDesigns render previews, as long as this
            // function has run first.
            PartPictureStore()[name] = p.first;
            std::snprintf(name, sizeof name, "%s%02d1.png", t.name, i);
            out.Png(name, p.second, std::string("pet:") + t.name);
            PartPictureStore()[name] = p.second;
            // At most one pair per type is kept, the one whose number matches sampleIndex.
            for (int b = 0; b < 13; ++b)
                if (t.name == std::string(buttonOrder[b]) && sampleIndex[b] == i) samples.push_back({t.name, p});
        }
    }
    for (int b = 0; b < 13; ++b) {
        const Pair* sample = nullptr;
        for (auto& s : samples)
            if (s.first == buttonOrder[b]) sample = &s.second;
        std::string type = buttonOrder[b];
        for (int hover = 0; hover < 2; ++hover) {
            char name[64];
            // Each button number is 2b plus hover, followed by a 1. The head buttons are
            // editPartType001.png and editPartType011.png; the eye buttons (b = 4) are 081 and
            // 091.
            std::snprintf(name, sizeof name, "editPartType%02d1.png", 2 * b + hover);
            out.Png(name, TypeButton(sample, hover == 1, type == "npEye", type == "npMouth", b), "designer buttons");
        }
    }
}
