// Interface pictures: pointer, buttons, dialogs, panels, icons, potions, chat pieces,
// name plates, stars, the particle glow and the world's platform, flag and store.
#include "tools/artgen/paint.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Group name passed with nearly every picture below; only the potion bottles are written under
// "potions".
const char* kGroup = "interface";

// Ink at reduced opacity, used for the drop shadows under the pointer, panels, guide and stars.
void Soft(cairo_t* cr, double alpha) { cairo_set_source_rgba(cr, kInk.r, kInk.g, kInk.b, alpha); }

// Fills and outlines the current path in the house manner.
void FillOutline(cairo_t* cr, Colour fill, double outline) {
    // fill_preserve keeps the path so it can be stroked in ink; the stroke then uses up the path,
    // so each caller builds a fresh one afterwards.
    SetColour(cr, fill);
    cairo_fill_preserve(cr);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, outline);
    cairo_stroke(cr);
}

// ---- pointers ---------------------------------------------------------------------------

void ArrowPath(cairo_t* cr) {
    // Starts with new_path so the arrow never joins a path left from earlier drawing. Pointer
    // builds this same outline twice, once for the shadow and once for the arrow.
    cairo_new_path(cr);
    cairo_move_to(cr, 3, 3);
    cairo_line_to(cr, 3, 36);
    cairo_line_to(cr, 11.5, 28.5);
    cairo_line_to(cr, 17.5, 42);
    cairo_line_to(cr, 24, 39);
    cairo_line_to(cr, 18, 26);
    cairo_line_to(cr, 29, 25.5);
    cairo_close_path(cr);
}

// Declared ahead because Pointer draws its tool badge before ToolIcon is defined.
void ToolIcon(cairo_t* cr, int tool, double cx, double cy, double s, Colour c);

// Draws a 64×64 arrow. Tool -1 gives the plain pointer; 0..5 adds a sun-coloured disc at the lower
// right holding that tool's icon at 0.8 scale.
Image Pointer(int tool) {
    Canvas cv(64, 64);
    cairo_t* cr = cv.cr;
    // soft drop shadow
    cairo_save(cr);
    // The translate sits inside save/restore, so the shadow is shifted by (2.5, 3) but the arrow
    // drawn after it is not.
    cairo_translate(cr, 2.5, 3);
    ArrowPath(cr);
    Soft(cr, 0.25);
    cairo_fill(cr);
    cairo_restore(cr);
    ArrowPath(cr);
    // A diagonal gradient from white at the top-left to a pale blue toward the tail.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 20, 40);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.86, 0.9, 1.0);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // cairo keeps its own reference to a source pattern, so dropping ours right after the fill
    // leaves the drawing intact.
    cairo_pattern_destroy(g);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
    if (tool >= 0) {
        cairo_arc(cr, 44, 44, 15, 0, 2 * M_PI);
        FillOutline(cr, kSun, 2.2);
        ToolIcon(cr, tool, 44, 44, 0.8, kInk);
    }
    return cv.image();
}

// Tool icons: 0 move, 1 scale, 2 rotate, 3 shade, 4 sort, 5 mirror. Drawn in a box of about 24*s.
void ArrowHead(cairo_t* cr, double x, double y, double angle, double s) {
    // The tip lands exactly on (x, y) and the triangle points along angle; its base lies 6·s
    // behind the tip and is 10·s wide. save/restore undoes the translate and rotate, and the fill
    // uses whatever source the caller set.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, -6 * s, -5 * s);
    cairo_line_to(cr, -6 * s, 5 * s);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

void ToolIcon(cairo_t* cr, int tool, double cx, double cy, double s, Colour c) {
    // The colour, width and round caps set here are undone by the final restore, so callers keep
    // their own state. Any tool outside 0..4 falls through to the mirror drawing.
    cairo_save(cr);
    SetColour(cr, c);
    cairo_set_line_width(cr, 2.6 * s);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Half the icon's size: 11 px at s = 1, and 8.8 px on the pointer badge at 0.8.
    double r = 11 * s;
    switch (tool) {
    case 0:  // move: four arrows
        // The shafts stop 3·s short of each end, and the arrowheads, whose tips sit at ±r, cover
        // the line ends.
        cairo_move_to(cr, cx - r + 3 * s, cy);
        cairo_line_to(cr, cx + r - 3 * s, cy);
        cairo_move_to(cr, cx, cy - r + 3 * s);
        cairo_line_to(cr, cx, cy + r - 3 * s);
        cairo_stroke(cr);
        ArrowHead(cr, cx + r, cy, 0, s);
        ArrowHead(cr, cx - r, cy, M_PI, s);
        ArrowHead(cr, cx, cy + r, M_PI / 2, s);
        ArrowHead(cr, cx, cy - r, -M_PI / 2, s);
        break;
    case 1:  // scale: small and large square with a diagonal arrow
        // The small square sits at the lower left; the arrow runs from near its top-right corner
        // toward the icon's top-right corner.
        cairo_rectangle(cr, cx - r, cy - 1 * s, 10 * s, 10 * s);
        cairo_stroke(cr);
        cairo_move_to(cr, cx - 2 * s, cy - 3 * s);
        cairo_line_to(cr, cx + r - 4 * s, cy - r + 4 * s);
        cairo_stroke(cr);
        ArrowHead(cr, cx + r, cy - r, -M_PI / 4, s);
        break;
    case 2:  // rotate: circular arrow
        // A 270° arc from -0.1π to 1.4π; the head goes at the arc's starting point and is turned
        // to follow the curve.
        cairo_arc(cr, cx, cy, r * 0.8, -M_PI * 0.1, M_PI * 1.4);
        cairo_stroke(cr);
        ArrowHead(cr, cx + r * 0.8 * std::cos(-M_PI * 0.1), cy + r * 0.8 * std::sin(-M_PI * 0.1), -M_PI * 0.55, s);
        break;
    case 3:  // shade: half-filled circle
        cairo_arc(cr, cx, cy, r * 0.85, 0, 2 * M_PI);
        cairo_stroke(cr);
        // In cairo's y-down space, π/2 to 3π/2 sweeps from the bottom through the left to the top,
        // so close_path adds the vertical diameter and the left half is filled.
        cairo_arc(cr, cx, cy, r * 0.85, M_PI / 2, 3 * M_PI / 2);
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
    case 4:  // sort: stacked cards
        for (int k = 0; k < 3; ++k) {
            // Each card is shifted 4·s right and 5·s down from the one before; the third one is
            // sun-coloured.
            RoundedRect(cr, cx - r + k * 4 * s, cy - r + k * 5 * s, 12 * s, 10 * s, 2 * s);
            // save/restore around the fill returns the source to c, so the outline stroke uses the
            // icon colour.
            cairo_save(cr);
            SetColour(cr, k == 2 ? kSun : kWhite);
            cairo_fill_preserve(cr);
            cairo_restore(cr);
            cairo_stroke(cr);
        }
        break;
    default:  // mirror: two facing triangles and a dashed axis
        cairo_move_to(cr, cx - 3 * s, cy - r);
        cairo_line_to(cr, cx - r, cy + r * 0.7);
        cairo_line_to(cr, cx - 3 * s, cy + r * 0.7);
        cairo_close_path(cr);
        // The left triangle is filled and the right one only outlined.
        cairo_fill(cr);
        cairo_move_to(cr, cx + 3 * s, cy - r);
        cairo_line_to(cr, cx + r, cy + r * 0.7);
        cairo_line_to(cr, cx + 3 * s, cy + r * 0.7);
        cairo_close_path(cr);
        cairo_stroke(cr);
        break;
    }
    cairo_restore(cr);
}

// ---- buttons ------------------------------------------------------------------------------

// A face cut from its top-left corner at any size: highlight on the top and left, then a
// gradient that settles into a flat grey so any height looks finished.
Image ButtonFace(bool selected) {
    // Only the top and left edges get highlights, so a piece cut from the top-left corner at any
    // size keeps a lit rim. The gradient is flat from 62% of the height down.
    Canvas cv(1024, 64);
    cairo_t* cr = cv.cr;
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 64);
    // A selected face is lighter at every stop.
    double top = selected ? 0.86 : 0.80, mid = selected ? 0.70 : 0.62, low = selected ? 0.62 : 0.54;
    cairo_pattern_add_color_stop_rgb(g, 0.0, top, top, top);
    cairo_pattern_add_color_stop_rgb(g, 0.30, mid, mid, mid);
    cairo_pattern_add_color_stop_rgb(g, 0.62, low, low, low);
    cairo_pattern_add_color_stop_rgb(g, 1.0, low, low, low);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // A 2 px white rule along the top, then a slightly greyer one down the left side.
    cairo_rectangle(cr, 0, 0, 1024, 2);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 0, 2, 64);
    cairo_set_source_rgb(cr, 0.92, 0.92, 0.92);
    cairo_fill(cr);
    // a soft gloss band under the top edge
    cairo_rectangle(cr, 2, 3, 1022, 6);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_fill(cr);
    if (selected) {
        // diagonal candy stripes mark the chosen option
        cairo_save(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
        // Each stripe is a 10 px-wide parallelogram leaning right, repeated every 24 px; starting
        // at x = -64 lets the first stripes reach into the left edge. All stripes go into one path
        // and are filled once.
        for (int x = -64; x < 1024; x += 24) {
            cairo_move_to(cr, x, 64);
            cairo_line_to(cr, x + 64, 0);
            cairo_line_to(cr, x + 74, 0);
            cairo_line_to(cr, x + 10, 64);
            cairo_close_path(cr);
        }
        cairo_fill(cr);
        cairo_restore(cr);
    }
    return cv.image();
}

Image PillButton(int w, int h, const std::string& label, Colour c, double textSize) {
    Canvas cv(w, h);
    cairo_t* cr = cv.cr;
    // A corner radius of half the inner height makes both ends fully round; the 1.5 px inset keeps
    // the 2.2 px outline inside the canvas.
    GlossyBox(cr, 1.5, 1.5, w - 3, h - 3, (h - 3) / 2.0, c, 2.2);
    // The text's outline colour is a darkened form of the button colour, so each pill's label rim
    // matches its face.
    DrawLabel(cr, label, w / 2.0, h / 2.0 + 0.5, textSize, kWhite, 1.8, Darker(c, 0.55));
    return cv.image();
}

Image RoundIconButton(int size, Colour c, const std::function<void(cairo_t*, double, double, double)>& icon) {
    Canvas cv(size, size);
    // The disc is inset 2 px so its outline stays on the canvas; the icon callback then gets the
    // centre and half the size as its radius.
    GlossyCircle(cv.cr, size / 2.0, size / 2.0, size / 2.0 - 2, c, 2.0);
    icon(cv.cr, size / 2.0, size / 2.0, size / 2.0);
    return cv.image();
}

void PlusMinus(cairo_t* cr, double cx, double cy, double r, bool plus) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Two passes over the same bars: a thick ink stroke, then a thinner white one on top, so the
    // white bar gets an ink rim. At r = 16 the widths are 8.8 and 4.8, leaving a 2 px rim on each
    // side.
    for (int pass = 0; pass < 2; ++pass) {
        SetColour(cr, pass == 0 ? kInk : kWhite);
        cairo_set_line_width(cr, pass == 0 ? r * 0.55 : r * 0.3);
        // The bars reach ±0.45·r from the centre, which is ±7.2 px at r = 16.
        cairo_move_to(cr, cx - r * 0.45, cy);
        cairo_line_to(cr, cx + r * 0.45, cy);
        if (plus) {
            cairo_move_to(cr, cx, cy - r * 0.45);
            cairo_line_to(cr, cx, cy + r * 0.45);
        }
        cairo_stroke(cr);
    }
}

void ArrowGlyph(cairo_t* cr, double cx, double cy, double r, bool up) {
    // d flips the shape: with up the tip is at cy − 0.55·r and the shaft runs to cy + 0.55·r. The
    // shaft is 0.4·r wide and the head 1.1·r wide.
    double d = up ? -1 : 1;
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy + d * r * 0.55);
    cairo_line_to(cr, cx - r * 0.55, cy - d * r * 0.2);
    cairo_line_to(cr, cx - r * 0.2, cy - d * r * 0.2);
    cairo_line_to(cr, cx - r * 0.2, cy - d * r * 0.55);
    cairo_line_to(cr, cx + r * 0.2, cy - d * r * 0.55);
    cairo_line_to(cr, cx + r * 0.2, cy - d * r * 0.2);
    cairo_line_to(cr, cx + r * 0.55, cy - d * r * 0.2);
    cairo_close_path(cr);
    FillOutline(cr, kWhite, 1.8);
}

// ---- paper ---------------------------------------------------------------------------------

// Paper that looks finished wherever it is cut: flat colour with a faint dot grid.
Image Paper(int w, int h, Colour base, Colour dots) {
    Canvas cv(w, h);
    cairo_t* cr = cv.cr;
    SetColour(cr, base);
    cairo_paint(cr);
    SetColour(cr, dots);
    // Dots sit on a 24 px grid, and alternate rows are offset by (y / 24) % 2: the row at y = 36
    // starts at x = 24 instead of 12, which staggers the dots.
    for (int y = 12; y < h; y += 24) {
        for (int x = 12 + ((y / 24) % 2) * 12; x < w; x += 24) {
            cairo_arc(cr, x, y, 2.2, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    }
    // a light top and left rim, so the dialog reads as a sheet lifted off the screen
    cairo_rectangle(cr, 0, 0, w, 3);
    // Both rectangles of the white rim go into one path and share a single fill; the darker band
    // below does the same.
    cairo_rectangle(cr, 0, 0, 3, h);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_fill(cr);
    // A 2 px band in a slightly darker shade of the base, just inside the white rim.
    cairo_rectangle(cr, 0, 3, w, 2);
    cairo_rectangle(cr, 3, 3, 2, h);
    SetColour(cr, Darker(base, 0.08));
    cairo_fill(cr);
    return cv.image();
}

// A rounded panel with a soft shadow.
void Panel(cairo_t* cr, double x, double y, double w, double h, double r, Colour fill, Colour border) {
    // The shadow is the same rounded shape shifted by (3, 4) in translucent ink. It is drawn
    // first, so the panel covers all of it except a margin at the lower right.
    RoundedRect(cr, x + 3, y + 4, w, h, r);
    Soft(cr, 0.18);
    cairo_fill(cr);
    RoundedRect(cr, x, y, w, h, r);
    // The gradient uses the panel's own y range, so the lighter colour always sits on its top edge
    // and blends into the plain fill by a quarter of its height, wherever the panel is placed.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
    Colour top = Lighter(fill, 0.4);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 0.25, fill.r, fill.g, fill.b);
    cairo_pattern_add_color_stop_rgb(g, 1, fill.r, fill.g, fill.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, border);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// ---- small icons -----------------------------------------------------------------------------

void Coin(cairo_t* cr, double cx, double cy, double r) {
    // A glossy sun-coloured disc, a darker ring at 0.68·r and a pale star in the middle; the
    // moneyBorder picture draws it at r = 26.
    GlossyCircle(cr, cx, cy, r, kSun, 2.2);
    cairo_arc(cr, cx, cy, r * 0.68, 0, 2 * M_PI);
    SetColour(cr, Darker(kSun, 0.25));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    Star(cr, cx, cy, r * 0.42, r * 0.18, 5);
    SetColour(cr, Lighter(kSun, 0.6));
    cairo_fill(cr);
}

void QualityIcon(cairo_t* cr, int which, double cx, double cy, double r) {
    // which 0 gives the lightning, 1 the star, and any other value the clover.
    if (which == 0) {  // pep: lightning
        cairo_new_path(cr);
        cairo_move_to(cr, cx + r * 0.2, cy - r);
        cairo_line_to(cr, cx - r * 0.6, cy + r * 0.15);
        cairo_line_to(cr, cx - r * 0.02, cy + r * 0.15);
        cairo_line_to(cr, cx - r * 0.25, cy + r);
        cairo_line_to(cr, cx + r * 0.65, cy - r * 0.2);
        cairo_line_to(cr, cx + r * 0.05, cy - r * 0.2);
        cairo_close_path(cr);
        FillOutline(cr, kSun, 1.8);
    } else if (which == 1) {  // wits: star
        Star(cr, cx, cy + r * 0.08, r, r * 0.45, 5);
        FillOutline(cr, kSky, 1.8);
    } else {  // luck: clover
        for (int k = 0; k < 4; ++k) {
            // The leaves sit on the four diagonals, 0.42·r from the centre, each with a radius of
            // 0.42·r, so they meet at the middle. Each leaf is outlined before the next is filled,
            // so later leaves cover earlier outlines where they overlap.
            double a = k * M_PI / 2 + M_PI / 4;
            // new_path drops any current point, so cairo_arc does not draw a joining line into the
            // leaf.
            cairo_new_path(cr);
            cairo_arc(cr, cx + std::cos(a) * r * 0.42, cy + std::sin(a) * r * 0.42, r * 0.42, 0, 2 * M_PI);
            FillOutline(cr, kGrass, 1.6);
        }
        // The paler dot covers the spot where the four leaves meet.
        cairo_arc(cr, cx, cy, r * 0.2, 0, 2 * M_PI);
        SetColour(cr, Lighter(kGrass, 0.5));
        cairo_fill(cr);
    }
}

Image StatsPanel(int w, int h, bool withButtons) {
    Canvas cv(w, h);
    cairo_t* cr = cv.cr;
    // The layout is measured from the canvas centre; at 256×256 with buttons the panel runs from
    // row 70 to row 210.
    double cx = w / 2.0, cy = h / 2.0;
    double top = cy - 58, bottom = withButtons ? cy + 82 : cy + 46;
    Panel(cr, 8, top, w - 16, bottom - top, 16, kCream, Darker(kCreamDeep, 0.25));
    if (withButtons) {
        // a little tail pointing down to the selected pet
        cairo_new_path(cr);
        // The tail starts 1.5 px above the panel's bottom, so its cream fill covers the border
        // there and the tail opens into the panel. The path stays open, so the stroke draws only
        // the two slanted sides.
        cairo_move_to(cr, cx - 70, bottom - 1.5);
        cairo_line_to(cr, cx - 47, bottom + 22);
        cairo_line_to(cr, cx - 40, bottom - 1.5);
        SetColour(cr, kCream);
        cairo_fill_preserve(cr);
        SetColour(cr, Darker(kCreamDeep, 0.25));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    const char* names[3] = {"Pep", "Wits", "Luck"};
    for (int k = 0; k < 3; ++k) {
        // Three rows 31 px apart, the first starting 50 px above the centre.
        double rowTop = cy - 50 + 31 * k;
        // value well
        RoundedRect(cr, cx - 82, rowTop - 1, 50, 27, 8);
        SetColour(cr, kWhite);
        cairo_fill(cr);
        QualityIcon(cr, k, cx - 104, rowTop + 8, 8);
        UseDisplayFont(cr, 8);
        SetColour(cr, Darker(kCreamDeep, 0.55));
        double tw = TextWidth(cr, names[k], 8);
        // The name is centred under its icon by moving left by half its measured width.
        cairo_move_to(cr, cx - 104 - tw / 2, rowTop + 25);
        cairo_show_text(cr, names[k]);
    }
    // age box: age, a rule, lifespan
    RoundedRect(cr, cx - 28, cy - 53, 58, 70, 8);
    SetColour(cr, kWhite);
    cairo_fill(cr);
    // These three labels sit in a column 62 px right of the centre, to the right of the white box.
    DrawLabel(cr, "age", cx + 62, cy - 40, 11, Darker(kCreamDeep, 0.55));
    DrawLabel(cr, "of", cx + 62, cy - 22, 9, Darker(kCreamDeep, 0.45));
    DrawLabel(cr, "lifespan", cx + 62, cy - 4, 11, Darker(kCreamDeep, 0.55));
    return cv.image();
}

// ---- potions ----------------------------------------------------------------------------------

// Bottle silhouettes by kind: 1 brew round flask, 2 tonic tall vial, 3 draught jug,
// 4 cordial heart bottle, 5 elixir diamond flask, 6 philter star-stoppered orb.
void BottlePath(cairo_t* cr, int kind) {
    // new_path first, so each call yields only the bottle. Kinds outside 1..5 take the orb shape
    // that kind 6 uses. Every shape fits the 32×32 canvas, with the neck near the top and the base
    // near row 30.
    cairo_new_path(cr);
    switch (kind) {
    case 1:
        // The arc leaves a gap at the top, which the lines up to the neck close.
        cairo_arc(cr, 16, 20, 9.5, -M_PI * 0.33, M_PI * 1.33);
        cairo_line_to(cr, 13, 5);
        cairo_line_to(cr, 19, 5);
        cairo_close_path(cr);
        break;
    case 2:
        RoundedRect(cr, 10.5, 5, 11, 25, 4.5);
        break;
    case 3:
        cairo_move_to(cr, 12.5, 5);
        cairo_line_to(cr, 19.5, 5);
        cairo_line_to(cr, 19.5, 10);
        cairo_curve_to(cr, 26.5, 13, 26.5, 29.5, 22, 29.5);
        cairo_line_to(cr, 10, 29.5);
        cairo_curve_to(cr, 5.5, 29.5, 5.5, 13, 12.5, 10);
        cairo_close_path(cr);
        break;
    case 4:
        cairo_move_to(cr, 13, 5);
        cairo_line_to(cr, 19, 5);
        cairo_line_to(cr, 19, 11);
        cairo_curve_to(cr, 27, 8, 31, 18, 16, 30);
        cairo_curve_to(cr, 1, 18, 5, 8, 13, 11);
        cairo_close_path(cr);
        break;
    case 5:
        cairo_move_to(cr, 13.5, 4);
        cairo_line_to(cr, 18.5, 4);
        cairo_line_to(cr, 18.5, 9);
        cairo_line_to(cr, 27, 19);
        cairo_line_to(cr, 16, 30);
        cairo_line_to(cr, 5, 19);
        cairo_line_to(cr, 13.5, 9);
        cairo_close_path(cr);
        break;
    default:
        cairo_arc(cr, 16, 19.5, 10.5, -M_PI * 0.36, M_PI * 1.36);
        cairo_line_to(cr, 13.2, 8);
        cairo_line_to(cr, 18.8, 8);
        cairo_close_path(cr);
        break;
    }
}

Colour GradeColour(int grade) {
    // Rows are indexed by grade directly, so grade must be 0..7; the loop that writes the potions
    // covers exactly that range.
    static const int table[8][3] = {{0, 255, 0},   {0, 0, 255},   {255, 0, 0},   {255, 255, 0},
                                    {255, 0, 255}, {0, 255, 255}, {128, 255, 0}, {0, 128, 255}};
    // softened toward the house palette but keeping each grade's hue
    Colour c = Rgb8(table[grade][0], table[grade][1], table[grade][2]);
    // Moved 18% toward white.
    return Mix(c, kWhite, 0.18);
}

Image Potion(int kind, int grade) {
    Canvas cv(32, 32);
    cairo_t* cr = cv.cr;
    Colour liquid = GradeColour(grade);
    if (grade == 0) liquid.a = 0.55;  // watery: thin and pale
    if (grade == 2) liquid = Mix(liquid, Rgb8(120, 80, 40), 0.45);  // dirty: muddy
    // glass
    BottlePath(cr, kind);
    // The pale glass is filled first; fill_preserve keeps the outline for the clip below.
    cairo_set_source_rgba(cr, 0.88, 0.95, 1.0, 1.0);
    cairo_fill_preserve(cr);
    // liquid: fill level by grade (weak is low, strong is full)
    cairo_save(cr);
    // Clipping to the bottle lets the liquid and bubbles be drawn as plain shapes that cross its
    // edges; the restore below removes the clip.
    cairo_clip_preserve(cr);
    // A smaller y means a fuller bottle: grade 0 gives row 20, grade 3 row 15.2 and grade 7 row
    // 8.8. Grade 1 is forced down to row 22, the lowest level.
    double level = 30 - (10 + grade * 1.6);
    if (grade == 1) level = 22;
    cairo_new_path(cr);
    cairo_move_to(cr, 0, level);
    // The surface dips 1.5 px at the left third and rises at the right, so it looks slightly wavy.
    cairo_curve_to(cr, 10, level - 1.5, 22, level + 1.5, 32, level);
    cairo_line_to(cr, 32, 32);
    cairo_line_to(cr, 0, 32);
    cairo_close_path(cr);
    SetColour(cr, liquid);
    cairo_fill(cr);
    if (grade == 3) {  // bubbling
        cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
        const double bubbles[4][3] = {{12, 25, 1.8}, {18, 21, 1.4}, {15, 17, 1.1}, {20, 27, 1.2}};
        for (auto& b : bubbles) {
            cairo_new_path(cr);
            cairo_arc(cr, b[0], b[1], b[2], 0, 2 * M_PI);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
    // glass shine and outline
    cairo_save(cr);
    cairo_clip(cr);
    cairo_new_path(cr);
    RoundedRect(cr, 9, 10, 3, 12, 1.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
    cairo_fill(cr);
    cairo_restore(cr);
    // The outline is rebuilt with BottlePath because the earlier path has already been used up.
    BottlePath(cr, kind);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 1.7);
    cairo_stroke(cr);
    // stopper
    cairo_new_path(cr);
    // Kind 6 gets a star stopper; every other kind gets a wooden cork.
    if (kind == 6) {
        Star(cr, 16, 5, 4.6, 2.2, 5);
        FillOutline(cr, kSun, 1.3);
    } else {
        RoundedRect(cr, 12.5, 1.5, 7, 4.5, 1.5);
        FillOutline(cr, kWood, 1.3);
    }
    // grade marks: quality and up get sparkles, pure a halo, spiked a spike
    auto sparkle = [&](double x, double y, double s) {
        Star(cr, x, y, s, s * 0.3, 4);
        SetColour(cr, kWhite);
        cairo_fill_preserve(cr);
        SetColour(cr, Darker(kSun, 0.2));
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
    };
    // Grade 4 gets one sparkle, 5 gets two and 6 gets three; grade 7 gets none and the coral spike
    // instead, and grades 0..3 get no mark.
    if (grade >= 4 && grade != 7) sparkle(26.5, 6.5, 4.2);
    if (grade >= 5 && grade != 7) sparkle(5.5, 10.5, 3.2);
    if (grade == 6) sparkle(27, 24, 3.0);
    if (grade == 7) {
        cairo_new_path(cr);
        cairo_move_to(cr, 24, 2);
        cairo_line_to(cr, 30, 8);
        cairo_line_to(cr, 25.5, 9.5);
        cairo_line_to(cr, 29, 14);
        cairo_line_to(cr, 22, 10);
        cairo_line_to(cr, 25, 8);
        cairo_close_path(cr);
        FillOutline(cr, kCoral, 1.1);
    }
    return cv.image();
}

// ---- world -------------------------------------------------------------------------------------

Image Platform() {
    Canvas cv(256, 64);
    cairo_t* cr = cv.cr;
    // earth underside, tapering so repeated tiles read as floating ledges
    cairo_new_path(cr);
    // The underside spans x 3..253 from row 12 and curves inward to its lowest point near the
    // middle.
    cairo_move_to(cr, 3, 12);
    cairo_line_to(cr, 253, 12);
    cairo_curve_to(cr, 250, 30, 236, 40, 200, 46);
    cairo_curve_to(cr, 170, 60, 90, 60, 58, 47);
    cairo_curve_to(cr, 22, 40, 6, 30, 3, 12);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 12, 0, 60);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.78, 0.55, 0.36);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.58, 0.38, 0.26);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // pebbles
    const double pebbles[6][3] = {{60, 30, 4}, {110, 40, 3}, {150, 28, 5}, {190, 38, 3.5}, {90, 50, 2.5}, {220, 26, 3}};
    // Each pebble's arc is filled on its own, so no line joins one pebble to the next.
    for (auto& p : pebbles) {
        cairo_arc(cr, p[0], p[1], p[2], 0, 2 * M_PI);
        SetColour(cr, Rgb8(228, 184, 140));
        cairo_fill(cr);
    }
    // grass cap: the standing surface is at row 10
    cairo_new_path(cr);
    cairo_move_to(cr, 1, 10);
    // The grass's top edge: a 1.5 px sine wobble around row 6.5, sampled every 2 px.
    for (int x = 1; x <= 255; x += 2) cairo_line_to(cr, x, 6.5 + 1.5 * std::sin(x * 0.21));
    cairo_line_to(cr, 255, 14);
    // The lower edge comes back leftwards in 8 px steps with a faster sine, giving a jagged fringe
    // around row 21 that hangs over the earth.
    for (int x = 255; x >= 1; x -= 8) cairo_line_to(cr, x - 4, 21 + 2.5 * std::sin(x * 0.7));
    cairo_close_path(cr);
    g = cairo_pattern_create_linear(0, 4, 0, 22);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.62, 0.92, 0.5);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.36, 0.72, 0.36);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_set_line_width(cr, 2);
    // A short translucent white line as a highlight along the left half of the grass.
    cairo_move_to(cr, 12, 9);
    cairo_line_to(cr, 120, 8.5);
    cairo_stroke(cr);
    return cv.image();
}

void FlagCloth(cairo_t* cr) {
    // The cloth spans x 14..60 and rows of about 12..56, with a wavy top and bottom; the pole sits
    // just left of it at x 10.5..15.5.
    cairo_new_path(cr);
    cairo_move_to(cr, 14, 12);
    cairo_curve_to(cr, 28, 6, 44, 18, 60, 12);
    cairo_line_to(cr, 60, 56);
    cairo_curve_to(cr, 44, 62, 28, 50, 14, 56);
    cairo_close_path(cr);
}

Image Flag(bool overlay) {
    Canvas cv(64, 128);
    cairo_t* cr = cv.cr;
    if (!overlay) {
        // mound at the foot (row 124)
        cairo_save(cr);
        // The mound is a unit circle under a scale. Restoring before FillOutline keeps the path's
        // shape but strokes it at an unscaled width.
        cairo_translate(cr, 14, 121);
        cairo_scale(cr, 13, 4.5);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        FillOutline(cr, kGrass, 2);
        RoundedRect(cr, 10.5, 8, 5, 115, 2.5);
        FillOutline(cr, kWood, 2);
        cairo_arc(cr, 13, 7, 5, 0, 2 * M_PI);
        FillOutline(cr, kSun, 2);
        // cloth outline and the label for the level digit (centred at texel 31, rows 27..42)
        FlagCloth(cr);
        // Without the overlay the cloth is only outlined, not filled; the overlay picture paints
        // the cloth itself.
        SetColour(cr, kInk);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
        cairo_arc(cr, 31, 34.5, 10, 0, 2 * M_PI);
        FillOutline(cr, kWhite, 1.8);
    } else {
        FlagCloth(cr);
        // The label disc is added as a second subpath; under the even-odd rule set below it
        // becomes a hole, so the cloth's fill stops around the digit's disc.
        cairo_arc_negative(cr, 31, 34.5, 10.5, 2 * M_PI, 0);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        // Grey bands across the cloth's width suggest folds.
        cairo_pattern_t* g = cairo_pattern_create_linear(14, 0, 60, 0);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.8, 0.8, 0.8);
        cairo_pattern_add_color_stop_rgb(g, 0.35, 1, 1, 1);
        cairo_pattern_add_color_stop_rgb(g, 0.7, 0.82, 0.82, 0.82);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.95, 0.95, 0.95);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        // the cloth's outline: ink stays dark under any tint
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        FlagCloth(cr);
        SetColour(cr, kInk);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
        // The disc's outline at radius 10 lies inside the 10.5 px hole.
        cairo_arc(cr, 31, 34.5, 10, 0, 2 * M_PI);
        cairo_set_line_width(cr, 1.8);
        cairo_stroke(cr);
    }
    return cv.image();
}

Image Shop() {
    Canvas cv(128, 128);
    cairo_t* cr = cv.cr;
    // booth, its base at row 124
    RoundedRect(cr, 20, 58, 88, 66, 6);
    // The booth stands on row 124; the pale window is drawn over it.
    FillOutline(cr, kWood, 2.5);
    RoundedRect(cr, 30, 72, 68, 26, 5);
    FillOutline(cr, Rgb8(140, 200, 250), 2);
    // counter
    RoundedRect(cr, 14, 96, 100, 12, 4);
    FillOutline(cr, Lighter(kWood, 0.3), 2.5);
    // potions on the counter
    const Colour bottles[3] = {kBerry, kMint, kSun};
    for (int k = 0; k < 3; ++k) {
        // Three bottles 24 px apart starting at x 40, each a coloured ball with a white neck above
        // it.
        double x = 40 + 24 * k;
        cairo_arc(cr, x, 90, 6, 0, 2 * M_PI);
        FillOutline(cr, bottles[k], 1.8);
        cairo_rectangle(cr, x - 2, 80, 4, 5);
        FillOutline(cr, kWhite, 1.4);
    }
    // striped awning
    cairo_new_path(cr);
    cairo_move_to(cr, 10, 58);
    cairo_line_to(cr, 24, 34);
    cairo_line_to(cr, 104, 34);
    cairo_line_to(cr, 118, 58);
    cairo_close_path(cr);
    SetColour(cr, kWhite);
    cairo_fill_preserve(cr);
    cairo_save(cr);
    // clip_preserve keeps the trapezoid as both clip and path, so stripes that overshoot its
    // slanted sides are trimmed.
    cairo_clip_preserve(cr);
    for (int k = 0; k < 6; ++k) {
        // Stripes are spaced 18 px apart at the bottom edge; each top is pulled in a further 2.3
        // px per stripe to follow the awning's inward slope.
        double x0 = 10 + k * 18;
        cairo_new_path(cr);
        cairo_move_to(cr, x0 + 14 - k * 2.3 + 0.0, 34);
        cairo_line_to(cr, x0 + 14 - k * 2.3 + 9, 34);
        cairo_line_to(cr, x0 + 9, 58);
        cairo_line_to(cr, x0, 58);
        cairo_close_path(cr);
        SetColour(cr, kCoral);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // scalloped edge
    for (int k = 0; k < 6; ++k) {
        cairo_new_path(cr);
        // Angles 0 to π in y-down space sweep under the centre, so each piece is a downward
        // half-disc. The 18 px spacing and 9 px radius make neighbours touch, and the colours
        // alternate starting with coral.
        cairo_arc(cr, 19 + k * 18, 58, 9, 0, M_PI);
        SetColour(cr, k % 2 ? kWhite : kCoral);
        cairo_fill_preserve(cr);
        SetColour(cr, kInk);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    // sign
    RoundedRect(cr, 38, 6, 52, 24, 8);
    FillOutline(cr, kSun, 2.2);
    DrawLabel(cr, "Shop", 64, 18, 13, kWhite, 1.6, Darker(kSun, 0.5));
    return cv.image();
}

// ---- guide ---------------------------------------------------------------------------------

// Vaduv: a round, friendly guide bird with a scarf; the figure stays in the left half.
Image Guide(bool alert) {
    Canvas cv(256, 256);
    cairo_t* cr = cv.cr;
    // Most parts are placed relative to (cx, cy); the shadow and feet use fixed rows 242 and 232
    // near the bottom of the canvas.
    double cx = 66, cy = 150;
    Colour feathers = Rgb8(150, 200, 255);
    // shadow
    cairo_save(cr);
    // The shadow ellipse is a scaled unit circle; the scale sits inside save/restore, so only the
    // shape is affected.
    cairo_translate(cr, cx, 242);
    cairo_scale(cr, 44, 8);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    Soft(cr, 0.18);
    cairo_fill(cr);
    // feet
    for (int s = -1; s <= 1; s += 2) {
        cairo_save(cr);
        // The feet are two ellipses 18 px either side of the centre, built under a scale and
        // outlined after the restore so the line width stays unscaled.
        cairo_translate(cr, cx + s * 18, 232);
        cairo_scale(cr, 13, 7);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        FillOutline(cr, kSun, 2.5);
    }
    // body
    Blob body;
    body.cx = cx;
    body.cy = cy + 10;
    body.rx = 52;
    body.ry = 70;
    body.taper = 0.12;
    BlobPath(cr, body);
    // A radial gradient from a small bright circle up and to the left of the centre out to radius
    // 80, so the upper left of the body is lightest.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - 22, cy - 30, 8, cx, cy + 10, 80);
    Colour l = Lighter(feathers, 0.5);
    cairo_pattern_add_color_stop_rgb(g, 0, l.r, l.g, l.b);
    cairo_pattern_add_color_stop_rgb(g, 1, feathers.r, feathers.g, feathers.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // belly
    cairo_save(cr);
    cairo_translate(cr, cx + 2, cy + 38);
    cairo_scale(cr, 32, 36);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    SetColour(cr, kCream);
    cairo_fill(cr);
    // head tuft
    for (int k = -1; k <= 1; ++k) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx + k * 8 - 5, cy - 56);
        // Each tuft is an open curve from one base point up to a tip and back down; FillOutline
        // fills the closed shape. k = -1, 0, 1 lean it left, straight and right.
        cairo_curve_to(cr, cx + k * 14 - 4, cy - 84, cx + k * 16 + 6, cy - 82, cx + k * 8 + 5, cy - 56);
        FillOutline(cr, feathers, 2.5);
    }
    // eyes
    for (int s = -1; s <= 1; s += 2) {
        double ex = cx + s * 18, ey = cy - 24;
        cairo_arc(cr, ex, ey, 13, 0, 2 * M_PI);
        FillOutline(cr, kWhite, 2.5);
        // The pupil is offset (2, 2) down and right, and a white highlight sits at its upper
        // right.
        cairo_arc(cr, ex + 2, ey + 2, 7, 0, 2 * M_PI);
        SetColour(cr, kInk);
        cairo_fill(cr);
        cairo_arc(cr, ex + 4.5, ey - 1, 2.6, 0, 2 * M_PI);
        SetColour(cr, kWhite);
        cairo_fill(cr);
        if (alert) {  // raised brows for the alert pose
            cairo_new_path(cr);
            // For each eye the outer end of the brow is 3 px lower than the inner end, so both
            // brows rise toward the middle.
            cairo_move_to(cr, ex - 11, ey - 20 + (s < 0 ? 3 : 0));
            cairo_line_to(cr, ex + 11, ey - 20 + (s < 0 ? 0 : 3));
            SetColour(cr, kInk);
            cairo_set_line_width(cr, 3.5);
            cairo_stroke(cr);
        }
    }
    // cheeks and beak
    for (int s = -1; s <= 1; s += 2) {
        cairo_arc(cr, cx + s * 34, cy - 4, 7, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 0.5, 0.55, 0.45);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 9, cy - 8);
    cairo_curve_to(cr, cx - 4, cy - 12, cx + 4, cy - 12, cx + 9, cy - 8);
    // The beak's tip drops to cy + 8 in the alert pose and to cy + 4 otherwise.
    cairo_line_to(cr, cx, cy + (alert ? 8 : 4));
    cairo_close_path(cr);
    FillOutline(cr, Rgb8(255, 170, 60), 2.5);
    // scarf
    cairo_new_path(cr);
    // The scarf's band crosses the body below the beak; the second shape below is its hanging end.
    cairo_move_to(cr, cx - 44, cy + 10);
    cairo_curve_to(cr, cx - 20, cy + 24, cx + 20, cy + 24, cx + 44, cy + 10);
    cairo_line_to(cr, cx + 42, cy + 22);
    cairo_curve_to(cr, cx + 20, cy + 36, cx - 20, cy + 36, cx - 42, cy + 22);
    cairo_close_path(cr);
    FillOutline(cr, kCoral, 2.5);
    cairo_new_path(cr);
    cairo_move_to(cr, cx + 20, cy + 26);
    cairo_line_to(cr, cx + 34, cy + 62);
    cairo_line_to(cr, cx + 22, cy + 64);
    cairo_line_to(cr, cx + 12, cy + 30);
    cairo_close_path(cr);
    FillOutline(cr, kCoral, 2.5);
    // wings: one waves (guide) or holds a megaphone (alert)
    cairo_new_path(cr);
    // The left wing is an open curve; the fill closes it with a straight edge.
    cairo_move_to(cr, cx - 48, cy + 20);
    cairo_curve_to(cr, cx - 66, cy + 40, cx - 62, cy + 70, cx - 40, cy + 72);
    FillOutline(cr, Darker(feathers, 0.08), 2.5);
    if (!alert) {
        cairo_new_path(cr);
        // The waving wing rises to the upper right of the body.
        cairo_move_to(cr, cx + 46, cy + 6);
        cairo_curve_to(cr, cx + 70, cy - 6, cx + 84, cy - 40, cx + 72, cy - 56);
        cairo_curve_to(cr, cx + 62, cy - 42, cx + 56, cy - 20, cx + 44, cy - 10);
        cairo_close_path(cr);
        FillOutline(cr, Darker(feathers, 0.08), 2.5);
        // motion marks
        SetColour(cr, kInk);
        cairo_set_line_width(cr, 2.5);
        cairo_arc(cr, cx + 70, cy - 40, 24, -M_PI * 0.45, -M_PI * 0.15);
        cairo_stroke(cr);
    } else {
        cairo_new_path(cr);
        // The megaphone is a triangular horn ending at x = cx + 58 with an elliptical bell there;
        // three arcs of radius 12, 19 and 26 over ±0.5 rad spread out from the bell.
        cairo_move_to(cr, cx + 30, cy + 2);
        cairo_line_to(cr, cx + 58, cy - 14);
        cairo_line_to(cr, cx + 58, cy + 22);
        cairo_close_path(cr);
        FillOutline(cr, kSun, 2.5);
        cairo_save(cr);
        cairo_translate(cr, cx + 58, cy + 4);
        cairo_scale(cr, 5, 18);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        FillOutline(cr, Lighter(kSun, 0.4), 2.2);
        SetColour(cr, kInk);
        cairo_set_line_width(cr, 2.5);
        for (int k = 0; k < 3; ++k) {
            cairo_new_path(cr);
            cairo_arc(cr, cx + 58, cy + 4, 12 + 7 * k, -0.5, 0.5);
            cairo_stroke(cr);
        }
    }
    return cv.image();
}

Image Logo() {
    Canvas cv(512, 256);
    cairo_t* cr = cv.cr;
    // cloud behind the lettering
    Blob cloud;
    // A lumpy cloud, nearly as wide as the canvas, sits behind the word.
    cloud.cx = 256;
    cloud.cy = 130;
    cloud.rx = 230;
    cloud.ry = 88;
    cloud.lumps = 9;
    cloud.lumpDepth = 0.1;
    BlobPath(cr, cloud);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_fill_preserve(cr);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    const std::string word = "Wenlow";
    // One colour per letter; the array's six entries match the six letters of word.
    const Colour letters[6] = {kCoral, kSun, kGrass, kSky, kLilac, kBerry};
    UseDisplayFont(cr, 96);
    double total = TextWidth(cr, word, 96);
    // The starting x puts the word's measured total width centred on 256.
    double x = 256 - total / 2;
    for (size_t i = 0; i < word.size(); ++i) {
        std::string ch(1, word[i]);
        // Each letter is measured alone and the pen advances by its own width.
        double w = TextWidth(cr, ch, 96);
        // Letters at even positions drop 5 px and tilt −0.06 rad, and odd ones rise 7 px and tilt
        // +0.06 rad, so they alternate.
        double bob = (i % 2 ? -7 : 5);
        cairo_save(cr);
        cairo_translate(cr, x + w / 2, 124 + bob);
        cairo_rotate(cr, (i % 2 ? 0.06 : -0.06));
        // A shadow copy offset by (3, 5) in a translucent dark colour is drawn before the coloured
        // letter.
        DrawLabel(cr, ch, 3, 5, 96, Rgb8(40, 32, 52, 0.25));
        DrawLabel(cr, ch, 0, 0, 96, letters[i], 5, kInk);
        cairo_restore(cr);
        x += w;
    }
    // gloss on the letters
    DrawLabel(cr, "a world of pets to design", 256, 196, 22, kSkyDeep);
    for (int k = 0; k < 3; ++k) {
        // Three sun-coloured stars at fixed spots: two near the upper corners and one at the lower
        // right.
        double sx[3] = {58, 462, 430}, sy[3] = {64, 70, 200}, ss[3] = {16, 12, 10};
        Star(cr, sx[k], sy[k], ss[k], ss[k] * 0.4, 4);
        FillOutline(cr, kSun, 2);
    }
    return cv.image();
}

// ---- gazette icons ------------------------------------------------------------------------------

Image GazetteIcon(int n) {
    // n picks the background colour and the symbol. back has five entries, so n must be 0..4; 4
    // draws the bell.
    Canvas cv(64, 64);
    cairo_t* cr = cv.cr;
    const Colour back[5] = {kSky, kSun, kBerry, kGrass, kLilac};
    GlossyCircle(cr, 32, 32, 26, back[n], 2.5);
    cairo_new_path(cr);
    switch (n) {
    case 0:  // news: folded paper
        RoundedRect(cr, 19, 18, 26, 30, 3);
        FillOutline(cr, kWhite, 2);
        SetColour(cr, kInk);
        cairo_set_line_width(cr, 2);
        for (int k = 0; k < 4; ++k) {
            cairo_move_to(cr, 24, 25 + k * 6);
            cairo_line_to(cr, 40 - (k == 3 ? 6 : 0), 25 + k * 6);
        }
        cairo_stroke(cr);
        break;
    case 1:  // event: star
        Star(cr, 32, 33, 17, 8, 5);
        FillOutline(cr, kWhite, 2);
        break;
    case 2:  // friends: heart
        Heart(cr, 32, 33, 15);
        FillOutline(cr, kWhite, 2);
        break;
    case 3:  // contest: cup
        cairo_move_to(cr, 21, 18);
        cairo_line_to(cr, 43, 18);
        cairo_curve_to(cr, 43, 34, 37, 38, 32, 38);
        cairo_curve_to(cr, 27, 38, 21, 34, 21, 18);
        cairo_close_path(cr);
        FillOutline(cr, kWhite, 2);
        RoundedRect(cr, 24, 42, 16, 6, 2);
        FillOutline(cr, kWhite, 2);
        // The stem joins the cup to its base.
        cairo_rectangle(cr, 30, 37, 4, 6);
        FillOutline(cr, kWhite, 1.6);
        break;
    default:  // notice: bell
        cairo_move_to(cr, 20, 42);
        cairo_curve_to(cr, 24, 38, 21, 18, 32, 17);
        cairo_curve_to(cr, 43, 18, 40, 38, 44, 42);
        cairo_close_path(cr);
        FillOutline(cr, kWhite, 2);
        // A sun-coloured clapper just below the bell's mouth.
        cairo_arc(cr, 32, 45, 4, 0, 2 * M_PI);
        FillOutline(cr, kSun, 1.8);
        break;
    }
    return cv.image();
}

Image StarPicture(Colour c) {
    Canvas cv(64, 64);
    cairo_t* cr = cv.cr;
    cairo_save(cr);
    // The shadow is the same star shifted by (2, 3) in translucent ink.
    cairo_translate(cr, 2, 3);
    Star(cr, 32, 33, 29, 13, 5);
    Soft(cr, 0.2);
    cairo_fill(cr);
    cairo_restore(cr);
    Star(cr, 32, 33, 29, 13, 5);
    // The gradient's bright spot at (24, 22), upper left of the centre, lines up with the glint
    // dot drawn last.
    cairo_pattern_t* g = cairo_pattern_create_radial(24, 22, 2, 32, 33, 30);
    Colour l = Lighter(c, 0.6);
    cairo_pattern_add_color_stop_rgb(g, 0, l.r, l.g, l.b);
    cairo_pattern_add_color_stop_rgb(g, 1, c.r, c.g, c.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 2.6);
    cairo_stroke(cr);
    // A smaller inner star at 35% white gives the centre a raised look.
    Star(cr, 32, 33, 15, 7, 5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
    cairo_arc(cr, 24, 22, 3.2, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_fill(cr);
    return cv.image();
}

Image FlareGlow() {
    // Written pixel by pixel rather than through cairo: each pixel gets the same grey in its first
    // three bytes and full opacity in the fourth.
    Image img(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Distance from (16, 16) in units of 16 px, measured from pixel centres (+0.5).
            double d = std::hypot(x + 0.5 - 16, y + 0.5 - 16) / 16.0;
            // A 2.2-power falloff that reaches zero at d = 1, plus a linear boost inside d = 0.25.
            // Pixel (15, 15) has d ≈ 0.044, so v ≈ 0.77 + 0.12 = 0.89 → 228; at d = 0.5 only
            // 0.5^2.2 × 0.85 ≈ 0.185 → 47.
            double v = d >= 1 ? 0 : std::pow(1 - d, 2.2) * 0.85 + (d < 0.25 ? (0.25 - d) * 0.6 : 0);
            // min keeps v at most 1 before it is scaled to 0..255.
            int k = int(std::lround(std::min(1.0, v) * 255));
            uint8_t* p = img.at(x, y);
            p[0] = p[1] = p[2] = uint8_t(k);
            p[3] = 255;
        }
    }
    return img;
}

// Chat pieces: light panels with a header strip; the body repeats row for row so stacked
// pieces join without a seam.
Image ChatTop(bool withInput) {
    Canvas cv(256, 256);
    cairo_t* cr = cv.cr;
    Colour paper = Rgb8(250, 252, 255), edge = Rgb8(150, 190, 235);
    // The panel is 300×320 starting at (10, 2), so its right and bottom sides lie beyond the
    // 256×256 canvas; only the top-left rounded corner and the left and top edges show.
    RoundedRect(cr, 10, 2, 300, 320, 14);
    SetColour(cr, paper);
    cairo_fill_preserve(cr);
    SetColour(cr, edge);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The header is a rounded strip; the plain rectangle painted over its lower part squares off
    // its bottom corners.
    RoundedRect(cr, 11.5, 3.5, 300, 18, 12);
    SetColour(cr, Lighter(kSky, 0.35));
    cairo_fill(cr);
    cairo_rectangle(cr, 11.5, 14, 300, 8);
    SetColour(cr, Lighter(kSky, 0.35));
    cairo_fill(cr);
    // A divider at y 22.5 under the header.
    cairo_move_to(cr, 11.5, 22.5);
    cairo_line_to(cr, 256, 22.5);
    SetColour(cr, edge);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (int k = 0; k < 3; ++k) {
        // Three dots 11 px apart in the header: coral, sun and grass.
        cairo_arc(cr, 26 + k * 11, 12.5, 3.2, 0, 2 * M_PI);
        SetColour(cr, k == 0 ? kCoral : (k == 1 ? kSun : kGrass));
        cairo_fill(cr);
    }
    if (withInput) {
        // The optional input field near the bottom of the piece.
        RoundedRect(cr, 21, 192, 196, 26, 9);
        SetColour(cr, kWhite);
        cairo_fill_preserve(cr);
        SetColour(cr, edge);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    return cv.image();
}

Image ChatBottom(bool store) {
    Canvas cv(256, 256);
    cairo_t* cr = cv.cr;
    Colour paper = Rgb8(250, 252, 255), edge = Rgb8(150, 190, 235);
    // A plain rectangle with square corners, starting at row 0 and again running past the right
    // and bottom edges.
    cairo_rectangle(cr, 10, 0, 300, 300);
    SetColour(cr, paper);
    cairo_fill_preserve(cr);
    SetColour(cr, edge);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // input field (590,555)-(780,578) on screen
    RoundedRect(cr, 20, 190, 198, 29, 10);
    // The store variant tints the field a warm cream instead of white.
    SetColour(cr, store ? Rgb8(255, 250, 232) : kWhite);
    cairo_fill_preserve(cr);
    SetColour(cr, edge);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    // speech bubble hint
    cairo_new_path(cr);
    RoundedRect(cr, 222, 195, 20, 15, 5);
    SetColour(cr, kSky);
    // A small sky-coloured rounded box to the right of the field.
    cairo_fill(cr);
    return cv.image();
}

void SlotWell(cairo_t* cr, double cx, double cy, double r) {
    // The gradient's bright spot sits 0.4·r above the centre, so the well looks lit from above;
    // the rim is a muted blue.
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy - r * 0.4, r * 0.2, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.86, 0.9, 0.96);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, Rgb8(150, 170, 210));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
}

Image SlotBoard() {
    Canvas cv(256, 256);
    cairo_t* cr = cv.cr;
    Panel(cr, 14, 60, 196, 170, 18, Rgb8(208, 226, 255), Rgb8(120, 150, 210));
    // Five columns 39 px apart and four rows 40 px apart: the first well is at (39, 85) and the
    // last at (195, 205), all with radius 17, inside the panel spanning (14, 60)–(210, 230).
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 4; ++r) SlotWell(cr, 39 + 39 * c, 85 + 40 * r, 17);
    return cv.image();
}

Image SlotGround() {
    Canvas cv(256, 64);
    cairo_t* cr = cv.cr;
    Panel(cr, 27, 9, 202, 46, 20, Rgb8(222, 196, 150), Rgb8(160, 118, 80));
    // Five wells on row 33, from x 51 to x 207.
    for (int k = 0; k < 5; ++k) SlotWell(cr, 51 + 39 * k, 33, 17);
    return cv.image();
}

Image Ring128() {
    Canvas cv(128, 128);
    cairo_t* cr = cv.cr;
    // The outer and inner circles run in opposite directions in one path; under cairo's default
    // winding rule they cancel inside, leaving a white ring 12 px wide between radii 44 and 56.
    // Both edges are then outlined in grey.
    cairo_arc(cr, 64, 64, 56, 0, 2 * M_PI);
    cairo_arc_negative(cr, 64, 64, 44, 2 * M_PI, 0);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_arc(cr, 64, 64, 56, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.7, 0.7, 0.7);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_arc(cr, 64, 64, 44, 0, 2 * M_PI);
    cairo_stroke(cr);
    return cv.image();
}

}  // namespace

// Sits outside the anonymous namespace so other files can draw the same tool icons; it passes its
// arguments straight through.
void DrawToolIcon(cairo_t* cr, int tool, double cx, double cy, double s, Colour c) { ToolIcon(cr, tool, cx, cy, s, c); }

void DrawInterfacePictures(ArtWriter& out) {
    out.Png("mouse.png", Pointer(-1), kGroup);
    const char* tools[6] = {"Move", "Scale", "Rotate", "Shade", "Sort", "Mirror"};
    // Names run mouseMove.png through mouseMirror.png. t also picks the icon, so tools must stay
    // in ToolIcon's 0..5 order; the same array names the EditPanel tiles further down.
    for (int t = 0; t < 6; ++t) out.Png(std::string("mouse") + tools[t] + ".png", Pointer(t), kGroup);

    out.Png("button2.png", ButtonFace(false), kGroup);
    out.Png("button3.png", ButtonFace(true), kGroup);

    {
        Canvas cv(32, 32);
        cairo_move_to(cv.cr, 5, 17);
        cairo_line_to(cv.cr, 13, 25);
        cairo_line_to(cv.cr, 27, 7);
        SetColour(cv.cr, kInk);
        cairo_set_line_width(cv.cr, 8);
        // A wide ink stroke and then a narrow green one on the same path give the tick an outline.
        cairo_stroke_preserve(cv.cr);
        SetColour(cv.cr, kGrass);
        cairo_set_line_width(cv.cr, 4);
        cairo_stroke(cv.cr);
        out.Png("checkmark.png", cv.image(), kGroup);
    }
    {
        Canvas cv(128, 32);
        cairo_t* cr = cv.cr;
        cairo_new_path(cr);
        // A tag with a point at the left (3, 16) and a rounded right end; the white hole sits at
        // (13, 16).
        cairo_move_to(cr, 3, 16);
        cairo_line_to(cr, 16, 4);
        cairo_line_to(cr, 120, 4);
        cairo_arc(cr, 118, 10, 6, -M_PI / 2, 0);
        cairo_line_to(cr, 124, 22);
        cairo_arc(cr, 118, 22, 6, 0, M_PI / 2);
        cairo_line_to(cr, 16, 28);
        cairo_close_path(cr);
        FillOutline(cr, Rgb8(255, 246, 210), 2);
        cairo_arc(cr, 13, 16, 3, 0, 2 * M_PI);
        FillOutline(cr, kWhite, 1.5);
        out.Png("potiontag.png", cv.image(), kGroup);
    }
    out.Png("dialogue.png", Paper(1024, 1024, kCream, Rgb8(246, 236, 210)), kGroup);
    Image small = Paper(1024, 256, Rgb8(238, 246, 255), Rgb8(222, 234, 250));
    out.Png("dialogSmall.png", small, kGroup);
    // The same picture is written twice, once with each letter case of the extension.
    out.Png("dialogSmall.PNG", small, kGroup);
    {
        Canvas cv(32, 16);
        GlossyBox(cv.cr, 1.5, 1.5, 29, 13, 6.5, kSun, 2);
        SetColour(cv.cr, Darker(kSun, 0.4));
        cairo_set_line_width(cv.cr, 1.5);
        for (int k = -1; k <= 1; ++k) {
            cairo_move_to(cv.cr, 16 + 4 * k, 5);
            cairo_line_to(cv.cr, 16 + 4 * k, 11);
        }
        cairo_stroke(cv.cr);
        out.Png("dragBarKnob.PNG", cv.image(), kGroup);
    }
    out.Png("logo.png", Logo(), kGroup);
    out.Png("vaduv1.png", Guide(false), kGroup);
    out.Png("vaduv2.png", Guide(true), kGroup);

    // name plates: the name is centred 16 px left of the plate's centre
    {
        Canvas cv(256, 32);
        cairo_t* cr = cv.cr;
        // The plate body ends at x 210, leaving room on the right for the heart badge at x 224.
        RoundedRect(cr, 14, 3, 196, 26, 13);
        FillOutline(cr, Rgb8(255, 252, 240), 2);
        cairo_arc(cr, 224, 16, 10, 0, 2 * M_PI);
        FillOutline(cr, kCoral, 2);
        Heart(cr, 224, 17, 5.5);
        SetColour(cr, kWhite);
        cairo_fill(cr);
        out.Png("nameplate.png", cv.image(), kGroup);
    }
    {
        Canvas cv(32, 32);
        cairo_t* cr = cv.cr;
        cairo_new_path(cr);
        // A five-point crown with a berry jewel at (16, 20).
        cairo_move_to(cr, 4, 25);
        cairo_line_to(cr, 3, 9);
        cairo_line_to(cr, 10, 15);
        cairo_line_to(cr, 16, 5);
        cairo_line_to(cr, 22, 15);
        cairo_line_to(cr, 29, 9);
        cairo_line_to(cr, 28, 25);
        cairo_close_path(cr);
        FillOutline(cr, kSun, 2);
        cairo_arc(cr, 16, 20, 3, 0, 2 * M_PI);
        FillOutline(cr, kBerry, 1.4);
        out.Png("nameplateAdmin.png", cv.image(), kGroup);
    }
    {
        Canvas cv(64, 64);
        cairo_t* cr = cv.cr;
        cairo_new_path(cr);
        // A block arrow pointing right, with its tip at (60, 32).
        cairo_move_to(cr, 60, 32);
        cairo_line_to(cr, 30, 8);
        cairo_line_to(cr, 30, 21);
        cairo_line_to(cr, 6, 21);
        cairo_line_to(cr, 6, 43);
        cairo_line_to(cr, 30, 43);
        cairo_line_to(cr, 30, 56);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.55, 0.55, 0.55);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        out.Png("nebPointer.png", cv.image(), kGroup);
    }
    out.Png("petSelectionBack.png", StatsPanel(256, 256, true), kGroup);
    out.Png("petStatsBack.png", StatsPanel(256, 128, false), kGroup);
    {
        Canvas cv(32, 32);
        cairo_t* cr = cv.cr;
        GlossyCircle(cr, 16, 19, 7, kGrass, 2);
        SetColour(cr, kGrassDeep);
        cairo_set_line_width(cr, 2.5);
        for (int k = 0; k < 2; ++k) {
            cairo_new_path(cr);
            // Two arcs above the dot (−0.78π to −0.22π is the upper side in y-down space), with
            // radii 11 and 16.
            cairo_arc(cr, 16, 19, 11 + 5 * k, -M_PI * 0.78, -M_PI * 0.22);
            cairo_stroke(cr);
        }
        out.Png("connectionIcon.png", cv.image(), kGroup);
    }
    {
        Canvas cv(256, 64);
        cairo_t* cr = cv.cr;
        // The cream bar starts at x 56; the coin, centred at x 62 with radius 26, covers its left
        // end, and a white well fills the right half.
        RoundedRect(cr, 56, 8, 194, 48, 22);
        FillOutline(cr, kCream, 3);
        RoundedRect(cr, 132, 17, 110, 30, 12);
        SetColour(cr, kWhite);
        cairo_fill(cr);
        Coin(cr, 62, 32, 26);
        out.Png("moneyBorder.png", cv.image(), kGroup);
    }
    out.Png("ButtFarmDesign.png", PillButton(80, 32, "Design", kLilac, 14), kGroup);
    out.Png("ButtFarmCreate.png", PillButton(128, 32, "New Pet", kCoral, 15), kGroup);
    out.Png("ButtFarmHelp.png", PillButton(88, 32, "Help", kSky, 15), kGroup);
    out.Png("ButtFarmOptions.png", PillButton(88, 32, "Menu", kMint, 15), kGroup);
    out.Png("ButtFarmAdoption.png", PillButton(88, 32, "Adopt Out", kBerry, 12.5), kGroup);
    out.Png("ButtFarmAdventure.png", PillButton(88, 32, "Adventure", kGrass, 12.5), kGroup);
    out.Png("ButtReturnToFarm.png", PillButton(112, 48, "To Farm", kGrass, 18), kGroup);
    out.Png("ButtClearDesign.png", PillButton(96, 32, "Clear", kCoral, 15), kGroup);
    out.Png("ButtChatPlus.png",
            RoundIconButton(32, kSky, [](cairo_t* cr, double x, double y, double r) { PlusMinus(cr, x, y, r, true); }),
            kGroup);
    out.Png("ButtChatMinus.png",
            RoundIconButton(32, kSky, [](cairo_t* cr, double x, double y, double r) { PlusMinus(cr, x, y, r, false); }),
            kGroup);
    // ButtDown sits at the top and pages back, so it points up; ButtUp sits at the bottom.
    out.Png("ButtDown.png",
            RoundIconButton(32, kLilac, [](cairo_t* cr, double x, double y, double r) { ArrowGlyph(cr, x, y, r, true); }),
            kGroup);
    out.Png("ButtUp.png",
            RoundIconButton(32, kLilac, [](cairo_t* cr, double x, double y, double r) { ArrowGlyph(cr, x, y, r, false); }),
            kGroup);

    out.Png("platform.png", Platform(), kGroup);
    out.Png("flag.png", Flag(false), kGroup);
    out.Png("flagOverlay.png", Flag(true), kGroup);
    out.Png("Wenlow_shop.png", Shop(), kGroup);

    // designer
    {
        // left part only: the slot buttons start at screen x 314 (texel 186)
        Canvas cv(256, 64);
        // The font is set before TextWidth measures the word, which then shifts the label so its
        // position depends on the word's width.
        UseDisplayFont(cv.cr, 27);
        double w = TextWidth(cv.cr, "Designer", 27);
        DrawLabel(cv.cr, "Designer", 30 + w / 2, 30, 27, kSun, 3.2, kInk);
        Star(cv.cr, 16, 18, 9, 3.5, 4);
        FillOutline(cv.cr, kWhite, 1.8);
        out.Png("EditLogo.png", cv.image(), kGroup);
    }
    {
        Canvas cv(256, 256);
        cairo_t* cr = cv.cr;
        // the preview window: sky above the preview's ground line (texel row 160)
        RoundedRect(cr, 4, 12, 246, 190, 18);
        // The sky gradient runs from the top of the window down to the ground line at row 160.
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 12, 0, 160);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.72, 0.88, 1.0);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.93, 0.97, 1.0);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_save(cr);
        RoundedRect(cr, 4, 12, 246, 190, 18);
        // Clipping to the window keeps the rounded corners on the grass rectangle, which is wider
        // than the frame.
        cairo_clip(cr);
        cairo_rectangle(cr, 0, 160, 256, 60);
        SetColour(cr, kGrass);
        cairo_fill(cr);
        cairo_rectangle(cr, 0, 160, 256, 4);
        SetColour(cr, Lighter(kGrass, 0.4));
        cairo_fill(cr);
        cairo_restore(cr);
        // The frame is a thick lilac stroke with a thin ink line over the same path.
        RoundedRect(cr, 4, 12, 246, 190, 18);
        SetColour(cr, kLilac);
        cairo_set_line_width(cr, 7);
        cairo_stroke_preserve(cr);
        SetColour(cr, kInk);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // The "Preview" tab overlaps the frame's top edge.
        RoundedRect(cr, 20, 2, 84, 22, 10);
        FillOutline(cr, kLilac, 2);
        DrawLabel(cr, "Preview", 62, 13, 12, kWhite);
        out.Png("EditInset.png", cv.image(), kGroup);
    }
    {
        Canvas cv(256, 32);
        cairo_t* cr = cv.cr;
        SetColour(cr, Rgb8(150, 110, 80));
        cairo_paint(cr);
        cairo_rectangle(cr, 0, 0, 256, 8);
        SetColour(cr, kGrass);
        cairo_fill(cr);
        for (int x = 8; x < 256; x += 22) {
            // Dots sit at row 18, 21 or 24 depending on x % 3: x = 8 → 24, x = 30 → 18, x = 52 →
            // 21.
            cairo_arc(cr, x, 18 + (x % 3) * 3, 2.5, 0, 2 * M_PI);
            SetColour(cr, Rgb8(190, 150, 110));
            cairo_fill(cr);
        }
        out.Png("EditGroundBar.png", cv.image(), kGroup);
    }
    {
        Canvas cv(64, 64);
        cairo_t* cr = cv.cr;
        cairo_new_path(cr);
        cairo_move_to(cr, 14, 20);
        cairo_line_to(cr, 50, 20);
        cairo_line_to(cr, 46, 60);
        cairo_line_to(cr, 18, 60);
        cairo_close_path(cr);
        FillOutline(cr, Rgb8(170, 200, 220), 2.5);
        SetColour(cr, kInk);
        cairo_set_line_width(cr, 2);
        // Three ribs that draw slightly together toward the bottom (9 px apart at the top, 8 px at
        // the bottom).
        for (int k = -1; k <= 1; ++k) {
            cairo_move_to(cr, 32 + k * 9, 27);
            cairo_line_to(cr, 32 + k * 8, 54);
        }
        cairo_stroke(cr);
        // The lid, then the handle on top of it.
        RoundedRect(cr, 9, 12, 46, 9, 4);
        FillOutline(cr, Rgb8(150, 184, 210), 2.5);
        RoundedRect(cr, 25, 5, 14, 8, 3);
        FillOutline(cr, Rgb8(150, 184, 210), 2.2);
        out.Png("Trashcan.png", cv.image(), kGroup);
    }
    // tool panel: a column down the right edge; its six tiles sit at the tools' click areas
    const double toolX[6] = {775, 775, 773, 765, 769, 762};
    const double toolY[6] = {311, 368, 418, 466, 516, 568};
    {
        Canvas cv(128, 512);  // centred at (737, 345): texel = screen - (673, 89)
        cairo_t* cr = cv.cr;
        Panel(cr, 56, 190, 76, 318, 16, kCream, Darker(kCreamDeep, 0.25));
        for (int t = 0; t < 6; ++t) {
            // Example: tool 0 lands at (775 − 673, 311 − 89) = (102, 222), so its 48×36 tile spans
            // x 78..126.
            double x = toolX[t] - 673, y = toolY[t] - 89;
            RoundedRect(cr, x - 24, y - 18, 48, 36, 10);
            FillOutline(cr, kWhite, 2);
            ToolIcon(cr, t, x, y, 1.0, Darker(kSky, 0.45));
        }
        out.Png("EditControlPanel.png", cv.image(), kGroup);
    }
    {
        Canvas cv(128, 512);  // centred at (728, 434): texel = screen - (664, 178)
        cairo_t* cr = cv.cr;
        const char* keys[6] = {"Space", "S", "R", "H", "O", "M"};
        for (int t = 0; t < 6; ++t) {
            // a key badge just left of the tool's tile
            double w = t == 0 ? 44 : 22;
            // The badge's right edge lands 5 px left of the tile's left edge (24 px half-width).
            // For S: x = 775 − 664 − 29 − 11 = 71, so the badge spans texels 60..82 (screen
            // 724..746) and the tile starts at screen 751. This panel has its own offset, (664,
            // 178) instead of (673, 89), so both are converted from screen coordinates separately.
            double x = toolX[t] - 664 - 24 - 5 - w / 2, y = toolY[t] - 178;
            RoundedRect(cr, x - w / 2, y - 11, w, 22, 6);
            FillOutline(cr, Rgb8(240, 240, 250), 1.8);
            DrawLabel(cr, keys[t], x, y, t == 0 ? 11 : 13, kInk);
        }
        out.Png("EditPanelKeys.png", cv.image(), kGroup);
    }
    for (int t = 0; t < 6; ++t) {
        Canvas cv(64, 48);
        cairo_t* cr = cv.cr;
        // A translucent gold halo 2 px larger than the glossy box on every side.
        RoundedRect(cr, 6, 4, 52, 40, 12);
        cairo_set_source_rgba(cr, 1, 0.85, 0.3, 0.45);
        cairo_fill(cr);
        GlossyBox(cr, 8, 6, 48, 36, 10, kSun, 2.2);
        ToolIcon(cr, t, 32, 24, 1.0, kInk);
        out.Png(std::string("EditPanel") + tools[t] + ".png", cv.image(), kGroup);
    }
    {
        Canvas cv(64, 64);
        cairo_t* cr = cv.cr;
        RoundedRect(cr, 4, 4, 56, 56, 12);
        // A white-to-lilac gradient with a thick lilac frame and a thin ink line on the same path.
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 4, 0, 60);
        cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.88, 0.86, 1.0);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        SetColour(cr, kLilac);
        cairo_set_line_width(cr, 4);
        cairo_stroke_preserve(cr);
        SetColour(cr, kInk);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        out.Png("templateBack.png", cv.image(), kGroup);
    }
    {
        Canvas cv(32, 32);
        cairo_t* cr = cv.cr;
        cairo_new_path(cr);
        // A ribbon whose bottom edge is notched up to (16, 23).
        cairo_move_to(cr, 9, 3);
        cairo_line_to(cr, 23, 3);
        cairo_line_to(cr, 23, 29);
        cairo_line_to(cr, 16, 23);
        cairo_line_to(cr, 9, 29);
        cairo_close_path(cr);
        FillOutline(cr, kBerry, 2);
        Star(cr, 16, 12, 5, 2.2, 5);
        SetColour(cr, kWhite);
        cairo_fill(cr);
        out.Png("editBookFlag.png", cv.image(), kGroup);
    }
    // Rudoze Vizo
    {
        Canvas cv(128, 128);
        cairo_t* cr = cv.cr;
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // The same two diagonals are stroked twice: wide grey first, then narrower white, leaving
        // a grey rim.
        for (int pass = 0; pass < 2; ++pass) {
            cairo_move_to(cr, 24, 24);
            cairo_line_to(cr, 104, 104);
            cairo_move_to(cr, 104, 24);
            cairo_line_to(cr, 24, 104);
            if (pass == 0) {
                cairo_set_source_rgb(cr, 0.45, 0.45, 0.45);
                cairo_set_line_width(cr, 26);
            } else {
                cairo_set_source_rgb(cr, 1, 1, 1);
                cairo_set_line_width(cr, 18);
            }
            cairo_stroke(cr);
        }
        out.Png("xmark.png", cv.image(), kGroup);
    }
    // inventory
    out.Png("InvSlotBoard.png", SlotBoard(), kGroup);
    out.Png("InvSlotGround.png", SlotGround(), kGroup);
    out.Png("circle128.png", Ring128(), kGroup);
    for (int kind = 1; kind <= 6; ++kind) {
        for (int grade = 0; grade < 8; ++grade) {
            char name[32];
            // Kinds 1..6 and grades 0..7 give 48 files; kind 3, grade 5 becomes item0305.png.
            std::snprintf(name, sizeof name, "item%02d%02d.png", kind, grade);
            out.Png(name, Potion(kind, grade), "potions");
        }
    }
    // chat
    out.Png("chatDialogTop.png", ChatTop(false), kGroup);
    out.Png("chatDialogTop2.png", ChatTop(true), kGroup);
    out.Png("chatDialogBottom.png", ChatBottom(false), kGroup);
    out.Png("chatDialogBottom2.png", ChatBottom(true), kGroup);
    // gazette
    {
        Canvas cv(512, 512);
        cairo_t* cr = cv.cr;
        // A large cream panel with a sky title bar and a rule under it at y 128.
        Panel(cr, 70, 58, 372, 446, 20, kCream, Darker(kCreamDeep, 0.3));
        RoundedRect(cr, 86, 70, 340, 40, 12);
        SetColour(cr, kSky);
        cairo_fill(cr);
        DrawLabel(cr, "The Wenlow Gazette", 256, 90, 24, kWhite, 2.5, Darker(kSky, 0.5));
        cairo_move_to(cr, 90, 128);
        cairo_line_to(cr, 422, 128);
        SetColour(cr, Darker(kCreamDeep, 0.2));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        out.Png("gazetteBG.png", cv.image(), kGroup);
    }
    out.Png("gazetteMore.png", PillButton(128, 32, "Read More", kSky, 15), kGroup);
    out.Png("gazetteClose.png", PillButton(128, 32, "Close", kCoral, 15), kGroup);
    for (int n = 0; n < 5; ++n) {
        char name[32];
        // Files gazetteIcon00.png to gazetteIcon04.png, one per background in GazetteIcon.
        std::snprintf(name, sizeof name, "gazetteIcon%02d.png", n);
        out.Png(name, GazetteIcon(n), kGroup);
    }
    out.Png("StarBronze.png", StarPicture(Rgb8(222, 140, 78)), kGroup);
    out.Png("StarSilver.png", StarPicture(Rgb8(190, 200, 222)), kGroup);
    out.Png("StarGold.png", StarPicture(Rgb8(255, 204, 40)), kGroup);
    // The glow is written through Bmp rather than Png.
    out.Bmp("flare-white.bmp", FlareGlow(), kGroup);
}
