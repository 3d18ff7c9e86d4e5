// The minigames' shared pictures: the background of the six games that share one screen
// layout, the pinball table, the falling blocks and the game-over marker; the cards and the
// serpent's pictures have files of their own.
#include "tools/artgen/paint.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

const char* kGroup = "minigames";

// Night colours behind the play fields: dark enough for the games' white text.
const Colour kNightTop = Rgb8(54, 46, 98);
const Colour kNightBottom = Rgb8(32, 28, 64);
const Colour kPanel = Rgb8(34, 30, 66);
const Colour kPanelEdge = Rgb8(112, 96, 178);
const Colour kRim = Rgb8(92, 72, 150);

void Backdrop(cairo_t* cr) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 600);
    cairo_pattern_add_color_stop_rgb(g, 0, kNightTop.r, kNightTop.g, kNightTop.b);
    cairo_pattern_add_color_stop_rgb(g, 1, kNightBottom.r, kNightBottom.g, kNightBottom.b);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // a few quiet sparkles
    for (int k = 0; k < 90; ++k) {
        double x = std::fmod(k * 211.7 + 37, 1024.0), y = std::fmod(k * 127.3 + 11, 768.0);
        cairo_arc(cr, x, y, 0.8 + (k % 3) * 0.4, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 0.92, 0.18);
        cairo_fill(cr);
    }
}

// A dark panel with a soft lilac border, for white text.
void DarkPanel(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_save(cr);
    cairo_translate(cr, 3, 3);
    RoundedRect(cr, x, y, w, h, r);
    cairo_set_source_rgba(cr, 0.05, 0.03, 0.1, 0.35);
    cairo_fill(cr);
    cairo_restore(cr);
    RoundedRect(cr, x, y, w, h, r);
    SetColour(cr, kPanel);
    cairo_fill_preserve(cr);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    RoundedRect(cr, x + 2.5, y + 2.5, w - 5, h - 5, r - 2.5);
    SetColour(cr, kPanelEdge);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// The instruction column on the right; it hangs from above the screen and runs on under
// the chat pieces, which cover x 552-800, y 274-600.
void InstructionPanel(cairo_t* cr) { DarkPanel(cr, 528, -40, 300, 680, 18); }

// An empty socket where a star appears once it is earned.
void StarSocket(cairo_t* cr, double cx, double cy) {
    Star(cr, cx, cy + 1, 26, 11.5, 5);
    cairo_set_source_rgba(cr, 0.05, 0.03, 0.12, 0.45);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.16);
    cairo_set_line_width(cr, 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// ---- the shared minigame screen -----------------------------------------------------------

// Play fields: SquareFall 24-504 x 22-502 (15 x 15 cells of 32 px); the other games fit
// inside the same well. Score text from (120, 505); stars at (337,552), (411,574),
// (482,550); instructions from (540, 5).
constexpr double kWellLeft = 24, kWellTop = 22, kWellSize = 480, kCell = 32;

void Well(cairo_t* cr) {
    // rim
    cairo_save(cr);
    cairo_translate(cr, 3, 4);
    RoundedRect(cr, 10, 8, 508, 508, 20);
    cairo_set_source_rgba(cr, 0.05, 0.03, 0.1, 0.35);
    cairo_fill(cr);
    cairo_restore(cr);
    RoundedRect(cr, 10, 8, 508, 508, 20);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 8, 0, 516);
    Colour top = Lighter(kRim, 0.18), bottom = Darker(kRim, 0.2);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // gloss along the upper left of the rim
    cairo_move_to(cr, 16, 120);
    cairo_line_to(cr, 16, 32);
    cairo_curve_to(cr, 16, 20, 22, 14, 34, 14);
    cairo_line_to(cr, 240, 14);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.4);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);

    // the well: dark and calm, a little lighter in the middle
    RoundedRect(cr, kWellLeft, kWellTop, kWellSize, kWellSize, 5);
    cairo_pattern_t* floor = cairo_pattern_create_radial(264, 240, 30, 264, 262, 360);
    cairo_pattern_add_color_stop_rgb(floor, 0, 34 / 255.0, 34 / 255.0, 66 / 255.0);
    cairo_pattern_add_color_stop_rgb(floor, 1, 20 / 255.0, 20 / 255.0, 42 / 255.0);
    cairo_set_source(cr, floor);
    cairo_fill(cr);
    cairo_pattern_destroy(floor);
    cairo_save(cr);
    RoundedRect(cr, kWellLeft, kWellTop, kWellSize, kWellSize, 5);
    cairo_clip(cr);
    // faint cell grid
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgba(cr, 0.75, 0.78, 1, 0.07);
    for (int k = 1; k < 15; ++k) {
        cairo_move_to(cr, kWellLeft + k * kCell + 0.5, kWellTop);
        cairo_line_to(cr, kWellLeft + k * kCell + 0.5, kWellTop + kWellSize);
        cairo_move_to(cr, kWellLeft, kWellTop + k * kCell + 0.5);
        cairo_line_to(cr, kWellLeft + kWellSize, kWellTop + k * kCell + 0.5);
    }
    cairo_stroke(cr);
    // the rim's shadow falls into the well from the upper left
    cairo_rectangle(cr, kWellLeft, kWellTop, kWellSize, 8);
    cairo_rectangle(cr, kWellLeft, kWellTop + 8, 6, kWellSize - 8);
    cairo_set_source_rgba(cr, 0.04, 0.03, 0.08, 0.35);
    cairo_fill(cr);
    cairo_restore(cr);
    RoundedRect(cr, kWellLeft, kWellTop, kWellSize, kWellSize, 5);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

void ScoreStrip(cairo_t* cr) {
    DarkPanel(cr, 14, 522, 508, 90, 18);
    StarSocket(cr, 337, 552);
    StarSocket(cr, 411, 574);
    StarSocket(cr, 482, 550);
}

void GameScreen(cairo_t* cr) {
    Backdrop(cr);
    InstructionPanel(cr);
    ScoreStrip(cr);
    Well(cr);
}

// ---- the pinball table ------------------------------------------------------------------

// The table's outline as the game's physics uses it; the edge from (341,598) to (181,598)
// is the open drain.
const double kTable[14][2] = {{14, 100},  {31, 60},   {71, 20},   {111, 3},   {411, 3},   {451, 20},  {491, 60},
                              {508, 100}, {508, 400}, {341, 560}, {341, 598}, {181, 598}, {181, 560}, {14, 400}};

void TablePath(cairo_t* cr) {
    cairo_new_path(cr);
    for (int i = 0; i < 14; ++i) cairo_line_to(cr, kTable[i][0], kTable[i][1]);
    cairo_close_path(cr);
}

// The walled part of the outline: every edge but the drain, with the drain's sides run on
// below the screen.
void WallPath(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 181, 640);
    for (int k = 0; k < 13; ++k) {
        int i = (12 + k) % 14;
        cairo_line_to(cr, kTable[i][0], kTable[i][1]);
    }
    cairo_line_to(cr, 341, 640);
}

void ClipOutsideTable(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_rectangle(cr, -64, -64, 1152, 896);
    cairo_move_to(cr, kTable[0][0], kTable[0][1]);
    for (int i = 1; i < 14; ++i) cairo_line_to(cr, kTable[i][0], kTable[i][1]);
    cairo_close_path(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void TableFloor(cairo_t* cr) {
    TablePath(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 600);
    cairo_pattern_add_color_stop_rgb(g, 0, 50 / 255.0, 70 / 255.0, 140 / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 1, 30 / 255.0, 40 / 255.0, 96 / 255.0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_save(cr);
    TablePath(cr);
    cairo_clip(cr);
    // soft light in the middle of the table
    cairo_pattern_t* glow = cairo_pattern_create_radial(261, 250, 10, 261, 250, 260);
    cairo_pattern_add_color_stop_rgba(glow, 0, 0.6, 0.75, 1, 0.16);
    cairo_pattern_add_color_stop_rgba(glow, 1, 0.6, 0.75, 1, 0.0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    // rings and a star emblem, faint so the targets stand out
    cairo_set_line_width(cr, 2);
    for (int k = 0; k < 3; ++k) {
        cairo_arc(cr, 261, 250, 80 + 44 * k, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.8, 0.88, 1, 0.07);
        cairo_stroke(cr);
    }
    Star(cr, 261, 254, 62, 27, 5);
    cairo_set_source_rgba(cr, 1, 0.95, 0.7, 0.07);
    cairo_fill(cr);
    // guide lanes above the flippers, parallel to the lower walls
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int s = 0; s < 2; ++s) {
        double x0 = s == 0 ? 50 : 472, x1 = s == 0 ? 158 : 364;
        cairo_move_to(cr, x0, 400);
        cairo_line_to(cr, x1, 504);
        cairo_set_source_rgba(cr, 0.8, 0.88, 1, 0.12);
        cairo_stroke(cr);
    }
    // arrows over the top lanes
    for (int k = 0; k < 3; ++k) {
        double x = 201 + 60 * k;
        cairo_move_to(cr, x - 10, 46);
        cairo_line_to(cr, x, 36);
        cairo_line_to(cr, x + 10, 46);
        cairo_set_source_rgba(cr, 1, 0.9, 0.5, 0.22);
        cairo_stroke(cr);
    }
    // the drain: a dark pit below the flippers and a warning line where the ball is lost
    cairo_pattern_t* pit = cairo_pattern_create_linear(0, 560, 0, 600);
    cairo_pattern_add_color_stop_rgba(pit, 0, 0.05, 0.04, 0.12, 0.0);
    cairo_pattern_add_color_stop_rgba(pit, 1, 0.05, 0.04, 0.12, 0.8);
    cairo_rectangle(cr, 181, 560, 160, 40);
    cairo_set_source(cr, pit);
    cairo_fill(cr);
    cairo_pattern_destroy(pit);
    SetColour(cr, kCoral);
    cairo_set_line_width(cr, 2);
    const double dash[2] = {8, 6};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_move_to(cr, 184, 585.5);
    cairo_line_to(cr, 338, 585.5);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    // where the ball drops in
    cairo_arc(cr, 31, 400, 11, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 0.82, 0.3, 0.14);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 0.82, 0.3, 0.7);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Walls lie just outside the outline, so a ball touching the physics wall touches the
// painted one; a thin ink line marks the outline itself.
void TableWalls(cairo_t* cr) {
    const double band = 8;
    cairo_save(cr);
    ClipOutsideTable(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    WallPath(cr);
    cairo_set_source_rgba(cr, 0.05, 0.03, 0.1, 0.3);
    cairo_set_line_width(cr, 2 * (band + 5));
    cairo_stroke(cr);
    WallPath(cr);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 2 * (band + 1.5));
    cairo_stroke(cr);
    WallPath(cr);
    SetColour(cr, Rgb8(150, 196, 250));
    cairo_set_line_width(cr, 2 * band);
    cairo_stroke(cr);
    WallPath(cr);
    SetColour(cr, Rgb8(214, 236, 255));
    cairo_set_line_width(cr, 2 * band * 0.45);
    cairo_stroke(cr);
    cairo_restore(cr);
    WallPath(cr);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    // flipper pivots
    for (double x : {181.0, 341.0}) GlossyCircle(cr, x, 570, 7, kSun, 2);
}

void PinballTable(cairo_t* cr) {
    Backdrop(cr);
    InstructionPanel(cr);
    // score at (70,500) and time at (80,545) below the left wall; stars below the right one
    cairo_save(cr);
    ClipOutsideTable(cr);
    DarkPanel(cr, 4, 462, 200, 150, 18);
    DarkPanel(cr, 318, 462, 206, 150, 18);
    cairo_restore(cr);
    StarSocket(cr, 420, 582);
    StarSocket(cr, 477, 554);
    StarSocket(cr, 510, 500);
    TableFloor(cr);
    TableWalls(cr);
    // a ball and a star over the instructions, which start at y 125
    GlossyCircle(cr, 620, 64, 26, Rgb8(226, 230, 244), 3);
    cairo_save(cr);
    cairo_translate(cr, 2, 3);
    Star(cr, 706, 62, 34, 15, 5);
    cairo_set_source_rgba(cr, 0.05, 0.03, 0.1, 0.3);
    cairo_fill(cr);
    cairo_restore(cr);
    Star(cr, 706, 62, 34, 15, 5);
    SetColour(cr, kSun);
    cairo_fill_preserve(cr);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_arc(cr, 697, 50, 4, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_fill(cr);
}

// ---- blocks -----------------------------------------------------------------------------

// Neutral greys only, so the games' tints alone colour them: the motif is a darker grey
// and the outline a dark grey in place of the purple ink.
const Colour kMotif = Rgb8(142, 142, 142);
const Colour kGreyInk = Rgb8(56, 56, 56);

void MotifFill(cairo_t* cr) {
    SetColour(cr, kMotif);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, kGreyInk.r, kGreyInk.g, kGreyInk.b, 0.55);
    cairo_set_line_width(cr, 1.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void BlockMotif(cairo_t* cr, int kind) {
    const double c = 16;
    switch (kind) {
    case 0:  // plain raised tile
        RoundedRect(cr, 8, 8, 16, 16, 4);
        SetColour(cr, Rgb8(236, 236, 240));
        cairo_fill_preserve(cr);
        SetColour(cr, Rgb8(184, 184, 192));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        break;
    case 1:  // dot
        cairo_arc(cr, c, c, 5.5, 0, 2 * M_PI);
        MotifFill(cr);
        break;
    case 2:
        Star(cr, c, c + 0.8, 9, 4, 5);
        MotifFill(cr);
        break;
    case 3:
        Heart(cr, c, c + 0.5, 8.5);
        MotifFill(cr);
        break;
    case 4:  // diamond
        cairo_move_to(cr, c, c - 10);
        cairo_line_to(cr, c + 9, c);
        cairo_line_to(cr, c, c + 10);
        cairo_line_to(cr, c - 9, c);
        cairo_close_path(cr);
        MotifFill(cr);
        break;
    case 5:  // plus
        RoundedRect(cr, c - 3, c - 9, 6, 18, 2);
        MotifFill(cr);
        RoundedRect(cr, c - 9, c - 3, 18, 6, 2);
        MotifFill(cr);
        RoundedRect(cr, c - 2.4, c - 8.4, 4.8, 16.8, 2);
        SetColour(cr, kMotif);
        cairo_fill(cr);
        break;
    case 6:  // triangle
        cairo_move_to(cr, c, c - 8);
        cairo_line_to(cr, c + 9, c + 7);
        cairo_line_to(cr, c - 9, c + 7);
        cairo_close_path(cr);
        MotifFill(cr);
        break;
    case 7:  // ring
        cairo_arc(cr, c, c, 8, 0, 2 * M_PI);
        cairo_arc_negative(cr, c, c, 4, 2 * M_PI, 0);
        MotifFill(cr);
        break;
    case 8:  // four dots
        for (int k = 0; k < 4; ++k) {
            cairo_new_path(cr);
            cairo_arc(cr, c + (k % 2 ? 5 : -5), c + (k / 2 ? 5 : -5), 3.4, 0, 2 * M_PI);
            MotifFill(cr);
        }
        break;
    case 9:  // stripes
        cairo_save(cr);
        RoundedRect(cr, 5, 5, 22, 22, 4);
        cairo_clip(cr);
        for (int k = -2; k <= 2; ++k) {
            cairo_move_to(cr, c + k * 8 - 14, c + 14);
            cairo_line_to(cr, c + k * 8 + 14, c - 14);
        }
        SetColour(cr, kMotif);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_restore(cr);
        break;
    default: {  // crescent: the outer circle's far side, then the inner circle back
        const double ax = c, ay = c, ar = 9, bx = c + 5, by = c - 3.5, br = 7.5;
        double d = std::hypot(bx - ax, by - ay), a = (ar * ar - br * br + d * d) / (2 * d);
        double h = std::sqrt(ar * ar - a * a), ux = (bx - ax) / d, uy = (by - ay) / d;
        double px = ax + a * ux, py = ay + a * uy;
        double i1x = px - h * uy, i1y = py + h * ux, i2x = px + h * uy, i2y = py - h * ux;
        cairo_new_path(cr);
        cairo_arc(cr, ax, ay, ar, std::atan2(i1y - ay, i1x - ax), std::atan2(i2y - ay, i2x - ax));
        cairo_arc_negative(cr, bx, by, br, std::atan2(i2y - by, i2x - bx), std::atan2(i1y - by, i1x - bx));
        cairo_close_path(cr);
        MotifFill(cr);
        break;
    }
    }
}

// 32 x 32, drawn centred in a cell of 26-36 px; a 1-px clear margin keeps neighbours apart.
Image Block(int kind) {
    Canvas cv(32, 32);
    cairo_t* cr = cv.cr;
    RoundedRect(cr, 2, 2, 28, 28, 6);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 2, 0, 30);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.84, 0.84, 0.86);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, kGreyInk);
    cairo_set_line_width(cr, kOutlineSmall);
    cairo_stroke(cr);
    // shade along the lower right, gloss on the upper left
    cairo_move_to(cr, 27.5, 8);
    cairo_line_to(cr, 27.5, 22);
    cairo_curve_to(cr, 27.5, 25.5, 25.5, 27.5, 22, 27.5);
    cairo_line_to(cr, 8, 27.5);
    cairo_set_source_rgba(cr, 0.45, 0.45, 0.48, 0.35);
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    BlockMotif(cr, kind);
    cairo_move_to(cr, 5.5, 14);
    cairo_line_to(cr, 5.5, 9);
    cairo_curve_to(cr, 5.5, 7, 7, 5.5, 9, 5.5);
    cairo_line_to(cr, 14, 5.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    return cv.image();
}

// ---- game-over marker -------------------------------------------------------------------

// A white ring with four ticks, so its turning shows; tinted red and grown up to 3 times
// over the losing cell.
Image Reticle() {
    Canvas cv(64, 64);
    cairo_t* cr = cv.cr;
    const double c = 32;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int pass = 0; pass < 2; ++pass) {
        Colour col = pass == 0 ? Rgb8(120, 120, 124) : kWhite;
        double grow = pass == 0 ? 2.4 : 0;
        SetColour(cr, col);
        cairo_arc(cr, c, c, 21, 0, 2 * M_PI);
        cairo_set_line_width(cr, 5 + grow);
        cairo_stroke(cr);
        for (int k = 0; k < 4; ++k) {
            double a = k * M_PI / 2;
            cairo_move_to(cr, c + std::cos(a) * 11, c + std::sin(a) * 11);
            cairo_line_to(cr, c + std::cos(a) * 16, c + std::sin(a) * 16);
            cairo_move_to(cr, c + std::cos(a) * 26, c + std::sin(a) * 26);
            cairo_line_to(cr, c + std::cos(a) * 29, c + std::sin(a) * 29);
        }
        cairo_set_line_width(cr, 3.2 + grow);
        cairo_stroke(cr);
    }
    // a lighter grey inner edge gives the ring some depth when tinted
    cairo_arc(cr, c, c, 19.2, M_PI * 0.1, M_PI * 0.9);
    SetColour(cr, Rgb8(214, 214, 220));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    return cv.image();
}

}  // namespace

void PaintMinigameScreen(cairo_t* cr) { GameScreen(cr); }

void DrawMinigameArt(ArtWriter& out) {
    WriteScreenTiles(out, "game1", "game1-artset.dat", GameScreen);
    WriteScreenTiles(out, "pinball", "pinball-artset.dat", PinballTable);
    for (int k = 0; k < 11; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "block%02d.png", k);
        out.Png(name, Block(k), kGroup);
    }
    out.Png("reticle.png", Reticle(), kGroup);
    DrawConcentrationCards(out);
    DrawSerpentArt(out);
    DrawGemArt(out);
    DrawPinballArt(out);
    DrawShooterArt(out);
}
