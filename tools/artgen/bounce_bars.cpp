// The bars over 3D Bounce's view: a top bar drawn side by side every 128 pixels, so it is
// exactly 128 wide and repeats seamlessly, and a bottom bar behind the white "Score" and
// "Time Left" texts, whose copies overlap, so it is the same all the way across.
#include "tools/artgen/paint.h"

#include <cmath>

namespace {

const char* kGroup = "minigames";

const Colour kBarTop = Rgb8(62, 54, 112);
const Colour kBarBottom = Rgb8(34, 30, 66);
const Colour kRim = Rgb8(150, 128, 230);

// A vertical gradient over the rows [top, bottom) of the whole width.
void Band(cairo_t* cr, double width, double top, double bottom, Colour from, Colour to) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, bottom);
    cairo_pattern_add_color_stop_rgba(g, 0, from.r, from.g, from.b, from.a);
    cairo_pattern_add_color_stop_rgba(g, 1, to.r, to.g, to.b, to.a);
    cairo_rectangle(cr, 0, top, width, bottom - top);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// Drawn centred at y 10, so only rows 6-31 show: a dark band with a lilac rim at its foot,
// studs every 32 pixels and a soft shadow below.
Image TopBar() {
    Canvas cv(128, 32);
    cairo_t* cr = cv.cr;
    Band(cr, 128, 0, 24, kBarTop, kBarBottom);
    SetColour(cr, kRim);
    cairo_rectangle(cr, 0, 24, 128, 2);
    cairo_fill(cr);
    SetColour(cr, kInk);
    cairo_rectangle(cr, 0, 26, 128, 1);
    cairo_fill(cr);
    Band(cr, 128, 27, 32, Rgb8(40, 32, 52, 0.45), Rgb8(40, 32, 52, 0.02));
    for (int x = 16; x < 128; x += 32) {
        cairo_arc(cr, x, 16, 2.2, 0, 2 * M_PI);
        SetColour(cr, Lighter(kBarTop, 0.25));
        cairo_fill(cr);
    }
    return cv.image();
}

// Drawn centred at y 584 (rows 568-600 of the screen): a shadow above, a lilac rim and a dark
// band for the texts at y 574.
Image BottomBar() {
    Canvas cv(256, 32);
    cairo_t* cr = cv.cr;
    Band(cr, 256, 0, 3, Rgb8(40, 32, 52, 0.02), Rgb8(40, 32, 52, 0.45));
    SetColour(cr, kInk);
    cairo_rectangle(cr, 0, 3, 256, 1);
    cairo_fill(cr);
    SetColour(cr, kRim);
    cairo_rectangle(cr, 0, 4, 256, 2);
    cairo_fill(cr);
    Band(cr, 256, 6, 32, kBarTop, kBarBottom);
    return cv.image();
}

}  // namespace

void DrawBounceBars(ArtWriter& out) {
    out.Png("bounceTopBar.png", TopBar(), kGroup);
    out.Png("bounceBarBottom.png", BottomBar(), kGroup);
}
