// Vidaze Vovovi's pictures: the tile sheet with the enemies of levels 1-11 (four frames each,
// tiles 148-191) and the side pod (tile 32), the bullets, the cone and the laser beam. The
// bullets, the cone, the beam and the pod are white and greys: the game tints them.
#include <cmath>

#include "tools/artgen/paint.h"

namespace {

const char* kGroup = "minigames";
const Colour kGreyInk = Rgb8(64, 64, 64);
constexpr int kCell = 32;

// Tile t lies in column t / 15, row t % 15 of the 16 x 16 grid.
void CellOrigin(int tile, double& x, double& y) {
    x = (tile / 15) * kCell;
    y = (tile % 15) * kCell;
}

// An enemy of level d, frame 0-3: a round flyer looking down at the pet, its wings beating
// over the four frames; each level has its own body colour and gains spikes as it grows.
void Enemy(cairo_t* cr, int level, int frame) {
    const Colour body = Mix(Rgb8(static_cast<int>(128 + 127 * std::sin(level * 1.7)),
                                 static_cast<int>(128 + 127 * std::sin(level * 1.7 + 2.1)),
                                 static_cast<int>(128 + 127 * std::sin(level * 1.7 + 4.2))),
                            kWhite, 0.15);
    const double kFlap[4] = {0.5, 0.1, -0.35, 0.1};  // up, halfway, down, halfway (blinking)
    const double beat = kFlap[frame];
    cairo_save(cr);
    // wings behind the body
    for (int side : {-1, 1}) {
        cairo_save(cr);
        cairo_translate(cr, 16 + side * 7, 14);
        cairo_scale(cr, side, 1);
        cairo_rotate(cr, -beat);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, 4, -7, 9, -6, 8.5, 0);
        cairo_curve_to(cr, 8, 4, 3, 5, 0, 2);
        cairo_close_path(cr);
        cairo_restore(cr);
    }
    SetColour(cr, Lighter(body, 0.55));
    cairo_fill_preserve(cr);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    // spikes for the higher levels
    const int spikes = level / 2;
    for (int k = 0; k < spikes; ++k) {
        const double a = M_PI + (k + 1) * M_PI / (spikes + 1);
        cairo_move_to(cr, 16 + std::cos(a - 0.25) * 8, 16 + std::sin(a - 0.25) * 8);
        cairo_line_to(cr, 16 + std::cos(a) * 12.5, 16 + std::sin(a) * 12.5);
        cairo_line_to(cr, 16 + std::cos(a + 0.25) * 8, 16 + std::sin(a + 0.25) * 8);
    }
    SetColour(cr, Darker(body, 0.25));
    cairo_fill(cr);
    // body
    cairo_arc(cr, 16, 16, 8.5, 0, 2 * M_PI);
    cairo_pattern_t* g = cairo_pattern_create_radial(13, 12, 1, 16, 16, 9);
    cairo_pattern_add_color_stop_rgb(g, 0, Lighter(body, 0.5).r, Lighter(body, 0.5).g, Lighter(body, 0.5).b);
    cairo_pattern_add_color_stop_rgb(g, 1, body.r, body.g, body.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // eyes looking down, blinking on frame 3
    for (int side : {-1, 1}) {
        if (frame == 3) {
            cairo_move_to(cr, 16 + side * 3.5 - 2, 17.5);
            cairo_line_to(cr, 16 + side * 3.5 + 2, 17.5);
            SetColour(cr, kInk);
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
            continue;
        }
        cairo_arc(cr, 16 + side * 3.5, 17, 2.6, 0, 2 * M_PI);
        SetColour(cr, kWhite);
        cairo_fill(cr);
        cairo_arc(cr, 16 + side * 3.5, 18.2, 1.3, 0, 2 * M_PI);
        SetColour(cr, kInk);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// The side pod: a small light capsule pointing up, tinted yellow or drawn half see-through.
void Pod(cairo_t* cr) {
    cairo_move_to(cr, 16, 5);
    cairo_curve_to(cr, 23, 10, 23, 22, 20, 27);
    cairo_line_to(cr, 12, 27);
    cairo_curve_to(cr, 9, 22, 9, 10, 16, 5);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(10, 0, 22, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.98, 0.98, 0.98);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.7, 0.7, 0.7);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, kGreyInk);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    cairo_arc(cr, 16, 15, 2.8, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.55, 0.55, 0.58);
    cairo_fill(cr);
}

// 512 x 512: a 16 x 16 grid of 32-pixel cells; each drawing keeps a pixel clear inside its cell.
Image TileSet() {
    Canvas cv(512, 512);
    cairo_t* cr = cv.cr;
    auto inCell = [&](int tile, auto&& paint) {
        double x, y;
        CellOrigin(tile, x, y);
        cairo_save(cr);
        cairo_rectangle(cr, x + 1, y + 1, kCell - 2, kCell - 2);
        cairo_clip(cr);
        cairo_translate(cr, x, y);
        paint();
        cairo_restore(cr);
    };
    inCell(32, [&] { Pod(cr); });
    for (int level = 1; level <= 11; ++level) {
        for (int frame = 0; frame < 4; ++frame) inCell(144 + 4 * level + frame, [&] { Enemy(cr, level, frame); });
    }
    return cv.image();
}

// 16 x 32, pointing down: a slim drop with its point at the bottom.
Image Bullet() {
    Canvas cv(16, 32);
    cairo_t* cr = cv.cr;
    cairo_move_to(cr, 8, 29);
    cairo_curve_to(cr, 13, 20, 13, 6, 8, 3);
    cairo_curve_to(cr, 3, 6, 3, 20, 8, 29);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 3, 0, 29);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.75, 0.75, 0.75);
    cairo_pattern_add_color_stop_rgb(g, 1, 1, 1, 1);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    return cv.image();
}

// 32 x 32: a large glowing ball.
Image BigBullet() {
    Canvas cv(32, 32);
    cairo_t* cr = cv.cr;
    cairo_arc(cr, 16, 16, 13, 0, 2 * M_PI);
    cairo_pattern_t* g = cairo_pattern_create_radial(13, 12, 1, 16, 16, 13);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.6, 0.9, 0.9, 0.9, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.7, 0.7, 0.7, 0.6);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    return cv.image();
}

// 32 x 32: a four-pointed flare.
Image FlareBullet() {
    Canvas cv(32, 32);
    cairo_t* cr = cv.cr;
    Star(cr, 16, 16, 14, 4, 4);
    cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
    cairo_fill(cr);
    cairo_arc(cr, 16, 16, 5, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    return cv.image();
}

// 64 x 16: a wave front, wide and flat, bowed towards its direction of flight (down, unrotated).
Image Cone() {
    Canvas cv(64, 16);
    cairo_t* cr = cv.cr;
    cairo_move_to(cr, 3, 4);
    cairo_curve_to(cr, 20, 13, 44, 13, 61, 4);
    cairo_curve_to(cr, 44, 8, 20, 8, 3, 4);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    return cv.image();
}

// 32 x 32: across the beam (u) a bright core fading to the edges, the same along it (v).
Image Laser() {
    Canvas cv(32, 32);
    cairo_t* cr = cv.cr;
    cairo_rectangle(cr, 0, 0, 32, 32);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 32, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.8, 0.8, 0.8, 0.0);
    cairo_pattern_add_color_stop_rgba(g, 0.3, 0.9, 0.9, 0.9, 0.8);
    cairo_pattern_add_color_stop_rgba(g, 0.4, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.6, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.7, 0.9, 0.9, 0.9, 0.8);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.8, 0.8, 0.8, 0.0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    return cv.image();
}

}  // namespace

void DrawShooterArt(ArtWriter& out) {
    out.Png("tileSet.png", TileSet(), kGroup);
    out.Png("bullet.png", Bullet(), kGroup);
    out.Png("bulletBig.png", BigBullet(), kGroup);
    out.Png("bulletFlare.png", FlareBullet(), kGroup);
    out.Png("cone.png", Cone(), kGroup);
    out.Png("laser.png", Laser(), kGroup);
}
