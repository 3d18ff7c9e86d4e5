// Pinball's pieces: the soft ball, the flipper (one picture for both, turned), the bumper and
// the wedge of the table files. The flipper, bumper and wedge are painted on the very
// corners the physics uses, so the ball bounces off what the player sees.
#include "tools/artgen/paint.h"

#include <cmath>

#include "tools/pinball-tables/shape_templates.h"

namespace {

const char* kGroup = "minigames";

void GradientFill(cairo_t* cr, double top, double bottom, Colour c) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, bottom);
    const Colour light = Lighter(c, 0.35), dark = Darker(c, 0.15);
    cairo_pattern_add_color_stop_rgb(g, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(g, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
}

void Outline(cairo_t* cr, double width) {
    SetColour(cr, kInk);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// 32 x 32, drawn at 0.8 on the ball's middle particle: about 21 pixels across on screen,
// the size of the physics ball (radius 10).
Image Ball() {
    Canvas cv(32, 32);
    GlossyCircle(cv.cr, 16, 16, 12.5, Rgb8(226, 230, 244), kOutlineSmall);
    return cv.image();
}

// 128 x 32: the physics outline at angle -0.1 (the picture is drawn turned by the flipper's
// angle + 0.1), with the pivot 28.06 px left of and 0.80 px above the picture's centre.
Image Flipper() {
    Canvas cv(128, 32);
    cairo_t* cr = cv.cr;
    const double shape[6][2] = {{-10, 0}, {0, 10}, {60, 6}, {66, 0}, {60, -6}, {0, -10}};
    const double pivotX = 64 - 28.06, pivotY = 16 - 0.80, turn = -0.1;
    const double c = std::cos(turn), s = std::sin(turn);
    cairo_new_path(cr);
    for (const auto& p : shape) cairo_line_to(cr, pivotX + p[0] * c + p[1] * s, pivotY - p[0] * s + p[1] * c);
    cairo_close_path(cr);
    GradientFill(cr, 6, 26, kCoral);
    Outline(cr, kOutlineSmall);
    // gloss along the upper edge, and the pivot's cap
    cairo_move_to(cr, pivotX + 2 * c - 6 * s, pivotY - 2 * s - 6 * c);
    cairo_line_to(cr, pivotX + 52 * c - 3.5 * s, pivotY - 52 * s - 3.5 * c);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    GlossyCircle(cr, pivotX, pivotY, 4.5, kSun, 1.5);
    return cv.image();
}

// 64 x 64: the bumper's octagon around the centre, with a ring and a star on top.
Image Bumper() {
    Canvas cv(pinball_shapes::kBumperSize, pinball_shapes::kBumperSize);
    cairo_t* cr = cv.cr;
    const double mid = pinball_shapes::kBumperSize / 2.0;
    cairo_new_path(cr);
    for (int k = 0; k < pinball_shapes::kBumperCorners; ++k) {
        double x = 0, y = 0;
        pinball_shapes::BumperCorner(k, x, y);
        cairo_line_to(cr, mid + x, mid + y);
    }
    cairo_close_path(cr);
    GradientFill(cr, mid - 22, mid + 22, kSkyDeep);
    Outline(cr, kOutlineSmall);
    cairo_arc(cr, mid, mid, 14, 0, 2 * M_PI);
    SetColour(cr, Lighter(kSky, 0.3));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    Star(cr, mid, mid + 0.8, 10, 4.4, 5);
    SetColour(cr, kSun);
    cairo_fill_preserve(cr);
    Outline(cr, 1.5);
    cairo_arc(cr, mid - 9, mid - 11, 3, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_fill(cr);
    return cv.image();
}

// 128 x 128: the wedge, corner 0 at (48, 61) from the centre.
void WedgePath(cairo_t* cr, double mid) {
    cairo_new_path(cr);
    for (const auto& p : pinball_shapes::kWedge) cairo_line_to(cr, mid + p[0], mid + p[1]);
    cairo_close_path(cr);
}

Image Wedge() {
    Canvas cv(pinball_shapes::kWedgeSize, pinball_shapes::kWedgeSize);
    cairo_t* cr = cv.cr;
    const double mid = pinball_shapes::kWedgeSize / 2.0;
    WedgePath(cr, mid);
    GradientFill(cr, mid - 26, mid + 61, kBerry);
    cairo_new_path(cr);
    // a lit rim inside the long side the ball meets first
    const auto& a = pinball_shapes::kWedge[1];
    const auto& b = pinball_shapes::kWedge[2];
    cairo_save(cr);
    WedgePath(cr, mid);
    cairo_clip(cr);
    cairo_move_to(cr, mid + a[0], mid + a[1]);
    cairo_line_to(cr, mid + b[0], mid + b[1]);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    cairo_restore(cr);
    WedgePath(cr, mid);
    Outline(cr, 2.5);
    // three studs down the middle
    const double cx = (pinball_shapes::kWedge[0][0] + a[0] + b[0] + pinball_shapes::kWedge[3][0]) / 4.0;
    const double cy = (pinball_shapes::kWedge[0][1] + a[1] + b[1] + pinball_shapes::kWedge[3][1]) / 4.0;
    for (int k = -1; k <= 1; ++k) GlossyCircle(cr, mid + cx + k * 7.0, mid + cy + k * 10.0 + 6, 3.2, kSun, 1.2);
    return cv.image();
}

}  // namespace

void DrawPinballArt(ArtWriter& out) {
    out.Png("ball.png", Ball(), kGroup);
    out.Png("piballFlipper.png", Flipper(), kGroup);
    out.Png("pinballObj1.png", Bumper(), kGroup);
    out.Png("pinballObj2.png", Wedge(), kGroup);
}
