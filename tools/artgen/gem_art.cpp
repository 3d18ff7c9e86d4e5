// Der Arev's falling gem: a cut stone in whites and light greys, tinted by the game with one
// of the twelve flag colours, so its facets read in every colour.
#include <cmath>

#include "tools/artgen/paint.h"

namespace {

const char* kGroup = "minigames";
const Colour kGreyInk = Rgb8(64, 64, 64);

// The stone's outline: a flat table on top, a crown, a girdle and a pointed pavilion below.
constexpr double kTableLeft = 22, kTableRight = 42, kTableY = 10;
constexpr double kGirdleLeft = 6, kGirdleRight = 58, kGirdleY = 24;
constexpr double kPointX = 32, kPointY = 56;

void Facet(cairo_t* cr, std::initializer_list<std::pair<double, double>> corners, double grey) {
    bool first = true;
    for (const auto& [x, y] : corners) {
        if (first) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
        first = false;
    }
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, grey, grey, grey);
    cairo_fill(cr);
}

// 64 x 64, drawn at 0.6 (38 pixels on screen) and turning as it falls.
Image Gem() {
    Canvas cv(64, 64);
    cairo_t* cr = cv.cr;
    // crown: the table, two side facets and the girdle band
    Facet(cr, {{kTableLeft, kTableY}, {kTableRight, kTableY}, {kTableRight + 4, kGirdleY}, {kTableLeft - 4, kGirdleY}},
          1.0);
    Facet(cr, {{kTableLeft, kTableY}, {kTableLeft - 4, kGirdleY}, {kGirdleLeft, kGirdleY}}, 0.86);
    Facet(cr, {{kTableRight, kTableY}, {kGirdleRight, kGirdleY}, {kTableRight + 4, kGirdleY}}, 0.78);
    // pavilion: three facets meeting at the point
    Facet(cr, {{kGirdleLeft, kGirdleY}, {kTableLeft - 4, kGirdleY}, {kPointX, kPointY}}, 0.9);
    Facet(cr, {{kTableLeft - 4, kGirdleY}, {kTableRight + 4, kGirdleY}, {kPointX, kPointY}}, 0.8);
    Facet(cr, {{kTableRight + 4, kGirdleY}, {kGirdleRight, kGirdleY}, {kPointX, kPointY}}, 0.66);
    // facet edges, then the outline
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgba(cr, 0.4, 0.4, 0.42, 0.7);
    cairo_set_line_width(cr, 1.2);
    cairo_move_to(cr, kGirdleLeft, kGirdleY);
    cairo_line_to(cr, kGirdleRight, kGirdleY);
    cairo_move_to(cr, kTableLeft, kTableY);
    cairo_line_to(cr, kTableLeft - 4, kGirdleY);
    cairo_line_to(cr, kPointX, kPointY);
    cairo_line_to(cr, kTableRight + 4, kGirdleY);
    cairo_line_to(cr, kTableRight, kTableY);
    cairo_stroke(cr);
    cairo_move_to(cr, kTableLeft, kTableY);
    cairo_line_to(cr, kTableRight, kTableY);
    cairo_line_to(cr, kGirdleRight, kGirdleY);
    cairo_line_to(cr, kPointX, kPointY);
    cairo_line_to(cr, kGirdleLeft, kGirdleY);
    cairo_close_path(cr);
    SetColour(cr, kGreyInk);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // a glint on the table
    cairo_move_to(cr, 26, 13);
    cairo_line_to(cr, 33, 13);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_set_line_width(cr, 2.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    return cv.image();
}

}  // namespace

void DrawGemArt(ArtWriter& out) { out.Png("gem.png", Gem(), kGroup); }
