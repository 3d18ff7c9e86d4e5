// Concentration's cards: sixteen faces, each with its own motif and colour so pairs are
// found at a glance, and the face-down back. The game stretches each picture over a quad
// 1.65 times the card's cell, so the card fills only the middle of the texture and the
// margins stay clear; faces and back share one silhouette, so a card does not change size
// when it turns over.
#include "tools/artgen/paint.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace {

const char* kGroup = "minigames";

// The card: 68 x 68 texels around the centre (64, 64); with its outline and shadow it
// stays inside texels 25-102, the part of the quad that covers its own cell (128 / 1.65).
constexpr double kCardX = 30, kCardY = 30, kCardSide = 68, kCardRadius = 10;

// Adds the card's rounded square to the current path without filling it. The shadow, the face and
// back fills and the outline all use it, so every picture shares one silhouette.
void CardPath(cairo_t* cr) { RoundedRect(cr, kCardX, kCardY, kCardSide, kCardSide, kCardRadius); }

// Fills the card shape moved 2.5 texels right and down with ink at 22% alpha. Because it is
// painted first, the card body covers all of it except the offset sliver at the right and bottom.
void CardShadow(cairo_t* cr) {
    cairo_save(cr);
    // Save and restore keep this shift from moving any path traced later.
    cairo_translate(cr, 2.5, 2.5);
    CardPath(cr);
    cairo_set_source_rgba(cr, kInk.r, kInk.g, kInk.b, 0.22);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Strokes at kOutlineLarge. CardFace and CardBack call it last, so the edge stays crisp over the
// fills, the frame and any motif that reaches the border.
void CardOutline(cairo_t* cr) {
    CardPath(cr);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, kOutlineLarge);
    cairo_stroke(cr);
}

// Sets a linear gradient running straight down from y0 to y1. Above y0 and below y1 cairo's
// default pad extend holds the end colours. The pattern can be destroyed at once because
// cairo_set_source keeps its own reference.
void VerticalGradient(cairo_t* cr, Colour top, Colour bottom, double y0, double y1) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_pattern_destroy(g);
}

// Fills the shape the callback traces with a soft gradient of the colour, under an ink
// outline drawn first at twice its width, so shapes made of overlapping pieces get one
// outline around their union.
constexpr double kMotifOutline = 2.5;

// The callback runs twice because cairo_stroke consumes the path. The ink stroke is 2 *
// kMotifOutline wide and half of it ends up under the fill, so the visible rim is kMotifOutline
// wide. top and bottom set the gradient's span; the default 38-90 spans most of the motif area.
// evenOdd turns inner sub-paths into holes.
void Outlined(cairo_t* cr, const std::function<void()>& path, Colour c, double top = 38, double bottom = 90,
              bool evenOdd = false) {
    cairo_save(cr);
    // The rule must be set before the fill. Winding, the default, merges overlapping pieces such
    // as flower petals or tree tiers instead of cutting holes where they cross.
    cairo_set_fill_rule(cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    path();
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 2 * kMotifOutline);
    cairo_stroke(cr);
    cairo_new_path(cr);
    path();
    VerticalGradient(cr, Lighter(c, 0.3), Darker(c, 0.1), top, bottom);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Builds a unit circle under translate, rotate and scale, so it becomes an ellipse rx by ry turned
// by turn radians. It then fills it white at 60%. The source stays white afterwards, so later
// drawing must set its own.
void Gloss(cairo_t* cr, double x, double y, double rx, double ry, double turn = -0.5) {
    cairo_save(cr);
    // Any pending path is discarded first, so a gloss never fills leftover geometry.
    cairo_new_path(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, turn);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // Restoring before the fill drops the scale but keeps the path's shape, since cairo stores
    // paths in device space.
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    cairo_fill(cr);
}

// Builds the same unit-circle ellipse as Gloss but only adds it as a sub-path. Several ellipses
// can therefore join one Outlined callback and share a single outline.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double turn = 0) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, turn);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void Circle(cairo_t* cr, double cx, double cy, double r) {
    // Starting a new sub-path stops cairo_arc from joining this circle to the previous point with
    // a line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
}

// The part of circle a outside circle b (which must cut it twice).
void Crescent(cairo_t* cr, double ax, double ay, double ar, double bx, double by, double br) {
    // d is the distance between the centres. a is how far along the line from a's centre toward b
    // the chord through both crossing points lies, solved from ar² - a² = br² - (d - a)². For the
    // moon, a = (62, 64, 25) and b = (75, 55, 20) give d ≈ 15.81 and a ≈ 15.02.
    double d = std::hypot(bx - ax, by - ay), a = (ar * ar - br * br + d * d) / (2 * d);
    // h is half the chord's length (≈ 19.98 for the moon) and u is the unit vector from a's centre
    // toward b's.
    double h = std::sqrt(ar * ar - a * a), ux = (bx - ax) / d, uy = (by - ay) / d;
    double px = ax + a * ux, py = ay + a * uy;
    // The crossing points are the chord's midpoint p moved h either way along the perpendicular
    // (-uy, ux).
    double i1x = px - h * uy, i1y = py + h * ux, i2x = px + h * uy, i2y = py - h * ux;
    cairo_new_sub_path(cr);
    // cairo_arc sweeps with increasing angle and cairo_arc_negative with decreasing angle. The arc
    // of a runs from i1 to i2 and the arc of b returns from i2 to i1, so the two join end to end
    // into one closed loop.
    cairo_arc(cr, ax, ay, ar, std::atan2(i1y - ay, i1x - ax), std::atan2(i2y - ay, i2x - ax));
    cairo_arc_negative(cr, bx, by, br, std::atan2(i2y - by, i2x - bx), std::atan2(i1y - by, i1x - bx));
    cairo_close_path(cr);
}

// Thick ink strokes under thinner coloured ones: line art with an outline.
void OutlinedStroke(cairo_t* cr, const std::function<void()>& path, Colour c, double width) {
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    path();
    SetColour(cr, kInk);
    // The ink line is kMotifOutline wider on each side than the coloured line drawn over it,
    // matching Outlined's rim. For the snowflake's 4.5 line the ink is 9.5 wide.
    cairo_set_line_width(cr, width + 2 * kMotifOutline);
    cairo_stroke(cr);
    cairo_new_path(cr);
    path();
    SetColour(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// ---- the sixteen motifs, centred on (64, 64) within about 52 texels -----------------------

struct Face {
    const char* motif;
    // Read by Motif for the motif's fill and by CardFace for the thin frame.
    Colour colour;
};

// The index is the face number. Motif switches on it, CardFace looks up its colour and
// DrawConcentrationCards names the file card%02d after it, so the order here must follow Motif's
// cases.
const Face kFaces[16] = {
    {"star", Rgb8(255, 208, 72)},      {"heart", Rgb8(214, 34, 54)},     {"drop", Rgb8(64, 124, 236)},
    {"clover", Rgb8(150, 214, 48)},    {"flower", Rgb8(255, 150, 206)},  {"moon", Rgb8(178, 150, 250)},
    {"fish", Rgb8(255, 150, 20)},      {"gem", Rgb8(30, 186, 164)},      {"snowflake", Rgb8(90, 214, 246)},
    {"tree", Rgb8(40, 140, 76)},       {"note", Rgb8(130, 70, 210)},      {"balloon", Rgb8(222, 60, 190)},
    {"paw", Rgb8(160, 100, 60)},       {"key", Rgb8(132, 134, 140)},     {"hat", Rgb8(40, 56, 128)},
    {"mushroom", Rgb8(250, 100, 110)},
};

// Cream used for the mushroom's stalk and the spots on its cap.
const Colour kSpot = Rgb8(255, 248, 230);

// kFaces[k] is read before the switch, so k must be 0-15. Case 15 takes the default branch.
void Motif(cairo_t* cr, int k) {
    const Colour c = kFaces[k].colour;
    switch (k) {
    case 0:
        Outlined(cr, [&] { Star(cr, 64, 66, 27, 12, 5); }, c);
        // Each gloss is drawn after its shape so it sits on top of both the fill and the outline.
        Gloss(cr, 56, 56, 6, 3.2);
        break;
    case 1:
        Outlined(cr, [&] { Heart(cr, 64, 66, 25); }, c);
        Gloss(cr, 52, 55, 6.5, 3.5);
        break;
    case 2:
        Outlined(cr, [&] {
            // Drop: the path runs from the tip at (64, 38) down the right side to (82, 71). It
            // then follows the lower half of a radius-18 circle around (64, 71), since angles 0 to
            // π sweep downward in cairo's y-down space, and curves back up to the tip.
            cairo_move_to(cr, 64, 38);
            cairo_curve_to(cr, 70, 50, 82, 58, 82, 71);
            cairo_arc(cr, 64, 71, 18, 0, M_PI);
            cairo_curve_to(cr, 46, 58, 58, 50, 64, 38);
            cairo_close_path(cr);
        }, c);
        Gloss(cr, 55, 68, 3.5, 7, 0.25);
        break;
    case 3: {
        // The stem is drawn before the leaves, so the leaves cover its upper end.
        OutlinedStroke(cr, [&] {
            cairo_move_to(cr, 64, 64);
            cairo_curve_to(cr, 68, 74, 72, 82, 80, 90);
        }, Darker(c, 0.2), 3.5);
        auto leaves = [&] {
            for (int q = 0; q < 4; ++q) {
                cairo_save(cr);
                cairo_translate(cr, 64, 62);
                // The four leaves are turned by π/4 + q·π/2 around (64, 62), one toward each
                // diagonal. Each heart sits above the turning centre in its own rotated frame.
                cairo_rotate(cr, M_PI / 4 + q * M_PI / 2);
                Heart(cr, 0, -12.2, 13.5);
                cairo_restore(cr);
            }
        };
        Outlined(cr, leaves, c);
        // veins where the leaves meet
        cairo_set_source_rgba(cr, kInk.r, kInk.g, kInk.b, 0.35);
        cairo_set_line_width(cr, 1.5);
        for (int q = 0; q < 4; ++q) {
            // A heart that sits straight up in a frame turned θ points along θ - π/2, so each vein
            // heads toward its own leaf. For q = 0, a = -π/4 and the vein ends near (73.9, 52.1).
            double a = M_PI / 4 + q * M_PI / 2 - M_PI / 2;
            cairo_move_to(cr, 64, 62);
            cairo_line_to(cr, 64 + std::cos(a) * 14, 62 + std::sin(a) * 14);
        }
        // All four veins build one path, so a single stroke draws them.
        cairo_stroke(cr);
        Gloss(cr, 52, 50, 4.5, 2.5);
        break;
    }
    case 4: {
        Outlined(cr, [&] {
            for (int q = 0; q < 5; ++q) {
                // Five petals of radius 11.5 sit 14 texels out from the centre, 72° apart, with
                // the first straight up.
                double a = -M_PI / 2 + q * 2 * M_PI / 5;
                Circle(cr, 64 + std::cos(a) * 14, 64 + std::sin(a) * 14, 11.5);
            }
        }, c);
        // The centre disc's gradient spans 55-73, its own extent of 64 ± 9, so its shading is not
        // washed out by the default 38-90 span.
        Outlined(cr, [&] { Circle(cr, 64, 64, 9); }, kSun, 55, 73);
        Gloss(cr, 53, 47, 4, 2.2);
        Gloss(cr, 61, 60, 3, 1.7);
        break;
    }
    case 5:
        Outlined(cr, [&] { Crescent(cr, 62, 64, 25, 75, 55, 20); }, c);
        Gloss(cr, 45, 60, 3, 7, 0.3);
        // a small sparkle in the moon's arms
        Outlined(cr, [&] { Star(cr, 80, 66, 6.5, 2.6, 4); }, kSun, 60, 72);
        break;
    case 6:
        Outlined(cr, [&] {
            // The body ellipse spans x 37-79. The tail starts at 74 inside it and the fin's base
            // lies inside it too, so the winding fill outlines body, tail and fin as one shape.
            Ellipse(cr, 58, 64, 21, 15);
            cairo_move_to(cr, 74, 64);
            cairo_line_to(cr, 90, 50);
            cairo_curve_to(cr, 86, 58, 86, 70, 90, 78);
            cairo_close_path(cr);
            // top fin
            cairo_move_to(cr, 50, 52);
            cairo_curve_to(cr, 54, 42, 64, 42, 70, 52);
            cairo_close_path(cr);
        }, c);
        // The eye is an ink disc with a small white highlight offset up and to the left.
        Circle(cr, 47, 61, 3.6);
        SetColour(cr, kInk);
        cairo_fill(cr);
        Circle(cr, 46, 60, 1.2);
        SetColour(cr, kWhite);
        cairo_fill(cr);
        // gill
        cairo_arc(cr, 50, 64, 9, -0.7, 0.7);
        cairo_set_source_rgba(cr, kInk.r, kInk.g, kInk.b, 0.45);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        Gloss(cr, 60, 56, 7, 2.6, -0.1);
        break;
    case 7: {
        const double pts[5][2] = {{51, 44}, {77, 44}, {89, 58}, {64, 88}, {39, 58}};
        Outlined(cr, [&] {
            // With no current point, cairo's first line_to acts as a move_to, so the loop needs no
            // special first step.
            for (const auto& p : pts) cairo_line_to(cr, p[0], p[1]);
            cairo_close_path(cr);
        }, c);
        // facets: a light table on top, a darker side on the right
        cairo_move_to(cr, 51, 44);
        cairo_line_to(cr, 77, 44);
        cairo_line_to(cr, 89, 58);
        cairo_line_to(cr, 39, 58);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
        cairo_fill(cr);
        cairo_move_to(cr, 72, 58);
        cairo_line_to(cr, 89, 58);
        cairo_line_to(cr, 64, 88);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, kInk.r, kInk.g, kInk.b, 0.18);
        cairo_fill(cr);
        // The girdle line and the facet edges are all gathered into one path and stroked together
        // at half-opacity ink.
        cairo_move_to(cr, 39, 58);
        cairo_line_to(cr, 89, 58);
        cairo_move_to(cr, 51, 44);
        cairo_line_to(cr, 57, 58);
        cairo_line_to(cr, 64, 88);
        cairo_line_to(cr, 71, 58);
        cairo_line_to(cr, 77, 44);
        cairo_move_to(cr, 57, 58);
        cairo_line_to(cr, 64, 44);
        cairo_line_to(cr, 71, 58);
        cairo_set_source_rgba(cr, kInk.r, kInk.g, kInk.b, 0.5);
        cairo_set_line_width(cr, 1.5);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        Gloss(cr, 50, 50, 4, 2, -0.3);
        break;
    }
    case 8:
        OutlinedStroke(cr, [&] {
            // Six arms, 60° apart from the top, each 24 long. At 14 along each arm two branches of
            // length 8 split off at ±60°.
            for (int q = 0; q < 6; ++q) {
                double a = -M_PI / 2 + q * M_PI / 3;
                double ux = std::cos(a), uy = std::sin(a);
                cairo_move_to(cr, 64, 64);
                cairo_line_to(cr, 64 + ux * 24, 64 + uy * 24);
                for (int s : {-1, 1}) {
                    double b = a + s * M_PI / 3;
                    double bx = 64 + ux * 14, by = 64 + uy * 14;
                    cairo_move_to(cr, bx, by);
                    cairo_line_to(cr, bx + std::cos(b) * 8, by + std::sin(b) * 8);
                }
            }
        }, c, 4.5);
        // A lighter hub drawn over the point where the arms cross, with a gradient spanning its
        // own 57-71.
        Outlined(cr, [&] { Star(cr, 64, 64, 7, 7, 3, M_PI / 6); }, Lighter(c, 0.4), 57, 71);
        break;
    case 9:
        // The trunk is drawn first so the lowest tier covers its top. Its gradient spans its own
        // 78-91.
        Outlined(cr, [&] { RoundedRect(cr, 58.5, 78, 11, 13, 2); }, kWood, 78, 91);
        Outlined(cr, [&] {
            const double tiers[3][3] = {{38, 57, 14}, {48, 70, 19}, {58, 83, 24}};  // apex, base, half width
            for (const auto& t : tiers) {
                cairo_new_sub_path(cr);
                cairo_move_to(cr, 64, t[0]);
                cairo_line_to(cr, 64 + t[2], t[1]);
                // Each tier's bottom edge sags 2.5 below its base as a curve. The tiers overlap
                // (each apex lies above the previous base), so the winding fill gives one outline
                // around the whole tree.
                cairo_curve_to(cr, 64 + t[2] * 0.5, t[1] + 2.5, 64 - t[2] * 0.5, t[1] + 2.5, 64 - t[2], t[1]);
                cairo_close_path(cr);
            }
        }, c);
        Gloss(cr, 58, 49, 2.4, 5, 0.55);
        break;
    case 10:
        Outlined(cr, [&] {
            // Two note heads tilted -0.45 rad. The stems rise from their right sides, and the beam
            // is a 9-thick band sloping up from (56.5, 44) to (88, 37).
            Ellipse(cr, 52, 82, 8.5, 6, -0.45);
            Ellipse(cr, 79, 76, 8.5, 6, -0.45);
            cairo_rectangle(cr, 56.5, 46, 4.5, 36);
            cairo_rectangle(cr, 83.5, 40, 4.5, 36);
            cairo_new_sub_path(cr);
            cairo_move_to(cr, 56.5, 44);
            cairo_line_to(cr, 88, 37);
            cairo_line_to(cr, 88, 46);
            cairo_line_to(cr, 56.5, 53);
            cairo_close_path(cr);
        }, c);
        Gloss(cr, 49, 79, 3, 1.6);
        Gloss(cr, 76, 73, 3, 1.6);
        break;
    case 11:
        // The string is drawn first, from y 82 down to 94, so the knot triangle at 79-84 covers
        // its top.
        cairo_move_to(cr, 64, 82);
        cairo_curve_to(cr, 58, 86, 70, 88, 62, 94);
        SetColour(cr, kInk);
        cairo_set_line_width(cr, 1.8);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        Outlined(cr, [&] {
            Ellipse(cr, 64, 58, 19, 23);
            cairo_new_sub_path(cr);
            cairo_move_to(cr, 64, 79);
            cairo_line_to(cr, 68.5, 84);
            cairo_line_to(cr, 59.5, 84);
            cairo_close_path(cr);
        }, c);
        Gloss(cr, 55, 47, 4.5, 8, 0.5);
        break;
    case 12:
        Outlined(cr, [&] {
            cairo_move_to(cr, 64, 58);
            cairo_curve_to(cr, 76, 58, 82, 72, 80, 79);
            cairo_curve_to(cr, 78, 86, 70, 84, 64, 84);
            cairo_curve_to(cr, 58, 84, 50, 86, 48, 79);
            cairo_curve_to(cr, 46, 72, 52, 58, 64, 58);
            cairo_close_path(cr);
        }, c);
        for (const auto& toe : {std::array<double, 3>{44, 58, 6.5}, std::array<double, 3>{55, 45, 7},
                                std::array<double, 3>{73, 45, 7}, std::array<double, 3>{84, 58, 6.5}}) {
            // Each toe gets its own gradient span of toe y ± 8, so it shades top to bottom like
            // the pad instead of taking a slice of the 38-90 default.
            Outlined(cr, [&] { Ellipse(cr, toe[0], toe[1], toe[2], toe[2] * 1.15); }, c, toe[1] - 8, toe[1] + 8);
            Gloss(cr, toe[0] - 2, toe[1] - 3, 2, 1.2);
        }
        Gloss(cr, 58, 64, 5, 2.4, -0.2);
        break;
    case 13:
        Outlined(cr, [&] {
            // The even-odd fill makes the radius-6 circle a hole through the radius-14 bow. The
            // shaft runs from x 62 to 89, with two teeth below it.
            Circle(cr, 50, 64, 14);
            Circle(cr, 50, 64, 6);
            cairo_rectangle(cr, 62, 60, 27, 8);
            cairo_rectangle(cr, 76, 67, 5, 9);
            cairo_rectangle(cr, 84, 67, 5, 12);
        }, c, 50, 80, true);
        Gloss(cr, 44, 56, 4.5, 2.4);
        // A white highlight line along the top of the shaft.
        cairo_move_to(cr, 66, 62.5);
        cairo_line_to(cr, 86, 62.5);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
        cairo_set_line_width(cr, 1.6);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        break;
    case 14: {
        // One lambda traces the crown, so the band's clip below matches the filled crown exactly.
        auto crown = [&] { RoundedRect(cr, 47, 40, 34, 40, 4); };
        Outlined(cr, [&] {
            crown();
            Ellipse(cr, 64, 81, 27, 6.5);
        }, c);
        // the band
        cairo_save(cr);
        crown();
        // The band rectangle (x 40-88) is wider than the crown (x 47-81). The clip trims it to the
        // crown's sides and also hides the outer half of the band's stroke there.
        cairo_clip(cr);
        cairo_rectangle(cr, 40, 66, 48, 9);
        SetColour(cr, kSun);
        // fill_preserve keeps the rectangle so the ink stroke can follow it. The restore below
        // drops the clip.
        cairo_fill_preserve(cr);
        SetColour(cr, kInk);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_restore(cr);
        Gloss(cr, 53, 50, 2.4, 6, 0.1);
        break;
    }
    default:
        // The stalk is drawn first so the cap covers its top. Its gradient spans its own 62-90.
        Outlined(cr, [&] { RoundedRect(cr, 54, 62, 20, 28, 7); }, kSpot, 62, 90);
        Outlined(cr, [&] {
            cairo_move_to(cr, 36, 68);
            cairo_curve_to(cr, 34, 46, 50, 38, 64, 38);
            cairo_curve_to(cr, 78, 38, 94, 46, 92, 68);
            // The cap's underside is a shallow curve dipping from y 68 at the rims to about 65 in
            // the middle.
            cairo_curve_to(cr, 78, 64, 50, 64, 36, 68);
            cairo_close_path(cr);
        }, c);
        for (const auto& s : {std::array<double, 3>{52, 51, 5}, std::array<double, 3>{71, 47, 6},
                              std::array<double, 3>{83, 59, 3.8}, std::array<double, 3>{44, 61, 3}}) {
            // The spots get no outline; each is filled cream straight onto the cap.
            Circle(cr, s[0], s[1], s[2]);
            SetColour(cr, kSpot);
            cairo_fill(cr);
        }
        break;
    }
}

// Builds a 128 × 128 texture. The order is shadow, card body, colour frame, motif, and then the
// outline last so it sits over everything.
Image CardFace(int k) {
    Canvas cv(128, 128);
    cairo_t* cr = cv.cr;
    CardShadow(cr);
    CardPath(cr);
    // The body's gradient runs over the card's own height, y 30-98.
    VerticalGradient(cr, Rgb8(255, 253, 246), Rgb8(246, 236, 214), kCardY, kCardY + kCardSide);
    cairo_fill(cr);
    // a thin frame in the face's colour, so the colour shows even where the motif is small
    RoundedRect(cr, kCardX + 5, kCardY + 5, kCardSide - 10, kCardSide - 10, kCardRadius - 4);
    SetColour(cr, Lighter(kFaces[k].colour, 0.15));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Motif(cr, k);
    CardOutline(cr);
    return cv.image();
}

const Colour kBack = Rgb8(232, 80, 140);

// The back is built the same way as a face, so the silhouette and shadow match and a card keeps
// its size when turned over.
Image CardBack() {
    Canvas cv(128, 128);
    cairo_t* cr = cv.cr;
    CardShadow(cr);
    CardPath(cr);
    VerticalGradient(cr, Lighter(kBack, 0.18), Darker(kBack, 0.12), kCardY, kCardY + kCardSide);
    cairo_fill(cr);
    // a lattice of faint diamonds inside a cream frame
    cairo_save(cr);
    RoundedRect(cr, kCardX + 6, kCardY + 6, kCardSide - 12, kCardSide - 12, kCardRadius - 5);
    cairo_clip(cr);
    cairo_set_source_rgba(cr, 1, 0.97, 0.9, 0.22);
    cairo_set_line_width(cr, 1.6);
    // k from -6 to 6 places 13 pairs of diagonals 11 texels apart around x = 64. Each line moves
    // 80 across over 80 down (slopes +1 and -1), so the crossings form diamonds covering the whole
    // card.
    for (int k = -6; k <= 6; ++k) {
        double o = 64 + k * 11;
        cairo_move_to(cr, o - 40, 24);
        cairo_line_to(cr, o + 40, 104);
        cairo_move_to(cr, o + 40, 24);
        cairo_line_to(cr, o - 40, 104);
    }
    // All 26 lines go into one path and one stroke. The clip then ends at the restore.
    cairo_stroke(cr);
    cairo_restore(cr);
    // The cream frame is stroked over the lattice's clipped ends.
    RoundedRect(cr, kCardX + 5, kCardY + 5, kCardSide - 10, kCardSide - 10, kCardRadius - 4);
    SetColour(cr, kCream);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // the emblem: a question mark on a cream disc
    cairo_arc(cr, 65, 65.5, 15.5, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, kInk.r, kInk.g, kInk.b, 0.25);
    cairo_fill(cr);
    GlossyCircle(cr, 64, 64, 15.5, kCream, 2.5);
    DrawLabel(cr, "?", 64.5, 65, 25, Darker(kBack, 0.15));
    // gloss along the upper left of the card
    cairo_move_to(cr, kCardX + 4, kCardY + 30);
    cairo_line_to(cr, kCardX + 4, kCardY + 13);
    cairo_curve_to(cr, kCardX + 4, kCardY + 7, kCardX + 7, kCardY + 4, kCardX + 13, kCardY + 4);
    cairo_line_to(cr, kCardX + 32, kCardY + 4);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    CardOutline(cr);
    return cv.image();
}

// ---- previews on the game screen ----------------------------------------------------------

// A board as the game lays it out: cell W x H, each picture stretched over a quad
// 1.65 x (W / 2) to either side of the card's centre and 1.65 x (H / 2 - 2) above and below.
Image BoardPreview(const Image faces[16], const Image& back, int columns, int rows) {
    // The board area is 480 × 480, set 23 in and 27 down on the 800 × 600 screen.
    Canvas cv(800, 600);
    cairo_t* cr = cv.cr;
    PaintMinigameScreen(cr);
    // Integer division: a column count that does not divide 480 leaves a small margin at the
    // right.
    int w = 480 / columns, h = 480 / rows;
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j) {
            // For 4 × 4, w = h = 120. The first card's centre is (83, 87), with halfW = 99 and
            // halfH = 95.7. For 12 × 12, halfW = 33 and halfH = 29.7, so neighbouring quads
            // overlap while the cards stay inside their cells.
            int cx = w * i + w / 2 + 23, cy = int((j + 0.5) * h + 27);
            double halfW = 1.65 * (w / 2), halfH = 1.65 * (h / 2 - 2);
            // Cards are numbered down each column in turn. Every third card (n % 3 == 2) shows the
            // back. The others show faces[(n / 2) % 16], so n = 0 and 1 both show face 0, and n =
            // 3 shows face 1.
            int n = i * rows + j;
            const Image& pic = n % 3 == 2 ? back : faces[(n / 2) % 16];
            // kWhite is the tint, as the contact sheet uses for untinted pictures.
            PaintImageQuad(cr, pic, cx - halfW, cy - halfH, 2 * halfW, 2 * halfH, kWhite);
        }
    return cv.image();
}

}  // namespace

// Writes card00.png to card15.png, then cardBack.png, all in the minigames group. The faces stay
// in an array only so the previews can reuse them.
void DrawConcentrationCards(ArtWriter& out) {
    Image faces[16];
    for (int k = 0; k < 16; ++k) {
        faces[k] = CardFace(k);
        char name[32];
        std::snprintf(name, sizeof name, "card%02d.png", k);
        out.Png(name, faces[k], kGroup);
    }
    Image back = CardBack();
    out.Png("cardBack.png", back, kGroup);
    // keepImages is set by main from the contact-sheet option, so the previews are made only when
    // a sheet is wanted.
    if (out.keepImages) {
        out.Preview("Concentration 4 x 4", "minigame previews", BoardPreview(faces, back, 4, 4));
        out.Preview("Concentration 12 x 12", "minigame previews", BoardPreview(faces, back, 12, 12));
    }
}
