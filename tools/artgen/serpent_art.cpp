// Serpent's pictures: the body ball (drawn blue for segments and smaller in green for the
// joints between them), the food (drawn tinted black, so only its shape shows) and the
// instructions, a picture on the right of the shared minigame screen.
#include "tools/artgen/paint.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const char* kGroup = "minigames";

// Tinted pictures are neutral greys with a dark grey outline, so the tint alone colours them.
const Colour kGreyInk = Rgb8(64, 64, 64);

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double turn) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, turn);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// 128 x 128: drawn at 0.15 on cells of 20 pixels, the ball is about 18 pixels across, so
// neighbouring segments nearly touch and the joints close the gap. The outline is heavy
// because it shrinks to about a pixel.
Image BodyBall() {
    Canvas cv(128, 128);
    cairo_t* cr = cv.cr;
    const double c = 64, r = 57;
    cairo_arc(cr, c, c, r, 0, 2 * M_PI);
    cairo_pattern_t* g = cairo_pattern_create_radial(c - 16, c - 20, 6, c, c, r);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(g, 0.55, 0.93, 0.93, 0.93);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.72, 0.72, 0.72);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, kGreyInk);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    // shade along the lower right, gloss on the upper left
    cairo_arc(cr, c, c, r - 9, 0.1 * M_PI, 0.6 * M_PI);
    cairo_set_source_rgba(cr, 0.45, 0.45, 0.45, 0.35);
    cairo_set_line_width(cr, 8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    Ellipse(cr, 44, 40, 17, 10, -0.65);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_fill(cr);
    return cv.image();
}

// An apple with a stem and a leaf: a clear silhouette once the game tints it black.
void ApplePath(cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 64, 42);
    cairo_curve_to(cr, 76, 32, 104, 34, 106, 64);
    cairo_curve_to(cr, 108, 92, 88, 114, 74, 110);
    cairo_curve_to(cr, 69, 108, 59, 108, 54, 110);
    cairo_curve_to(cr, 40, 114, 20, 92, 22, 64);
    cairo_curve_to(cr, 24, 34, 52, 32, 64, 42);
    cairo_close_path(cr);
}

Image Food() {
    Canvas cv(128, 128);
    cairo_t* cr = cv.cr;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // stem
    cairo_move_to(cr, 63, 44);
    cairo_curve_to(cr, 63, 34, 65, 24, 70, 16);
    SetColour(cr, kGreyInk);
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    cairo_move_to(cr, 63, 44);
    cairo_curve_to(cr, 63, 34, 65, 24, 70, 16);
    SetColour(cr, Rgb8(150, 150, 150));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // leaf
    Ellipse(cr, 86, 26, 16, 8.5, -0.45);
    SetColour(cr, Rgb8(214, 214, 214));
    cairo_fill_preserve(cr);
    SetColour(cr, kGreyInk);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_move_to(cr, 73, 32);
    cairo_line_to(cr, 99, 20);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // body
    ApplePath(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(46, 56, 6, 64, 72, 50);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.78, 0.78, 0.78);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, kGreyInk);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    Ellipse(cr, 42, 58, 8, 14, 0.4);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_fill(cr);
    return cv.image();
}

// ---- the instructions ---------------------------------------------------------------------

// 256 x 256, centred at (670, 150): it covers x 542-798 and y 22-278 on screen, and the chat
// pieces start at y 274, so everything stays above row 244 of the picture. White on clear,
// over the screen's dark instruction column.
const double kShadowAlpha = 0.45;

void ShadowedLabel(cairo_t* cr, const std::string& text, double cx, double cy, double size) {
    DrawLabel(cr, text, cx + 1.5, cy + 2, size, Colour{kInk.r, kInk.g, kInk.b, kShadowAlpha});
    DrawLabel(cr, text, cx, cy, size, kWhite);
}

// A key cap with an arrow; dir 0 right, 1 down, 2 left, 3 up (the game's directions).
void ArrowKey(cairo_t* cr, double cx, double cy, int dir) {
    const double side = 36, r = 8;
    cairo_save(cr);
    RoundedRect(cr, cx - side / 2 + 2, cy - side / 2 + 2.5, side, side, r);
    cairo_set_source_rgba(cr, kInk.r, kInk.g, kInk.b, kShadowAlpha);
    cairo_fill(cr);
    RoundedRect(cr, cx - side / 2, cy - side / 2, side, side, r);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.16);
    cairo_fill_preserve(cr);
    SetColour(cr, kWhite);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // the key's lower lip
    cairo_move_to(cr, cx - side / 2 + r, cy + side / 2 - 5);
    cairo_line_to(cr, cx + side / 2 - r, cy + side / 2 - 5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_translate(cr, cx, cy - 1);
    cairo_rotate(cr, dir * M_PI / 2);
    cairo_move_to(cr, -10, -2.8);
    cairo_line_to(cr, 1, -2.8);
    cairo_line_to(cr, 1, -9);
    cairo_line_to(cr, 11, 0);
    cairo_line_to(cr, 1, 9);
    cairo_line_to(cr, 1, 2.8);
    cairo_line_to(cr, -10, 2.8);
    cairo_close_path(cr);
    SetColour(cr, kWhite);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 1.5);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
    cairo_restore(cr);
}

Image Instructions() {
    Canvas cv(256, 256);
    cairo_t* cr = cv.cr;
    ArrowKey(cr, 128, 24, 3);
    ArrowKey(cr, 88, 64, 2);
    ArrowKey(cr, 128, 64, 1);
    ArrowKey(cr, 168, 64, 0);
    // the largest size at which every line fits the picture with a little room
    const std::vector<std::pair<std::string, double>> lines = {
        {"Use the arrow keys", 106}, {"to steer the serpent.", 130}, {"Eat the food to grow.", 164},
        {"Don't hit the walls", 198}, {"or yourself!", 222},
    };
    double size = 19;
    for (;; size -= 0.5) {
        double widest = 0;
        for (const auto& l : lines) widest = std::max(widest, TextWidth(cr, l.first, size));
        if (widest <= 236 || size <= 12) break;
    }
    for (const auto& l : lines) ShadowedLabel(cr, l.first, 128, l.second, size);
    return cv.image();
}

// ---- a preview on the game screen ---------------------------------------------------------

struct Segment {
    int x, y, dir;
};

Image SnakePreview(const Image& body, const Image& food, const Image& instructions) {
    Canvas cv(800, 600);
    cairo_t* cr = cv.cr;
    PaintMinigameScreen(cr);
    const int cell = 20, left = 32, top = 32;
    const double step = 0.4;
    const int dx[4] = {1, 0, -1, 0}, dy[4] = {0, 1, 0, -1};
    const Segment snake[] = {{12, 9, 0}, {11, 9, 0}, {10, 9, 0}, {9, 9, 0}, {8, 9, 0},
                             {8, 10, 3}, {8, 11, 3}, {8, 12, 3}, {7, 12, 0}};
    auto drawAt = [&](const Image& pic, double x, double y, double scale, Colour tint) {
        double w = pic.width * scale, h = pic.height * scale;
        PaintImageQuad(cr, pic, x - w / 2, y - h / 2, w, h, tint);
    };
    double px = 0, py = 0;
    for (size_t i = 0; i < sizeof snake / sizeof snake[0]; ++i) {
        const Segment& s = snake[i];
        double x = (s.x + dx[s.dir] * step) * cell + left, y = (s.y + dy[s.dir] * step) * cell + top;
        drawAt(body, x, y, 0.15, Rgb8(0, 0, 255));
        if (i > 0) drawAt(body, (x + px) / 2, (y + py) / 2, 0.1, Rgb8(0, 255, 0));
        px = x, py = y;
    }
    // the game draws the food and its value black; a hair above black here, since the
    // contact sheet keys pure black away as the game's loader does
    const Colour black = Rgb8(2, 2, 2);
    const int foods[2][3] = {{15, 9, 3}, {5, 18, 1}};
    for (const auto& f : foods) {
        double x = f[0] * cell + left, y = f[1] * cell + top;
        drawAt(food, x, y, 0.15, black);
        DrawLabel(cr, std::to_string(f[2]) + "00", x, y - 5, 11, black);
    }
    drawAt(instructions, 670, 150, 1, kWhite);
    return cv.image();
}

}  // namespace

void DrawSerpentArt(ArtWriter& out) {
    Image body = BodyBall(), food = Food(), instructions = Instructions();
    out.Png("body-1.png", body, kGroup);
    out.Png("body-2.png", food, kGroup);
    out.Png("InstructSnake.png", instructions, kGroup);
    if (out.keepImages) out.Preview("Serpent", "minigame previews", SnakePreview(body, food, instructions));
}
