// Screen backgrounds: each screen is painted whole at 800 x 600 and cut into 256-pixel
// tiles listed in its art-set file; also the launcher's title picture and icon.
#include "tools/artgen/paint.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Fills the band from y0 to y1 with a top-to-bottom blend from a to b. The default x1 of 1024
// spans the full canvas width. The pattern can be destroyed right after the fill because
// cairo_set_source holds its own reference.
void VerticalGradient(cairo_t* cr, double y0, double y1, Colour a, Colour b, double x0 = 0, double x1 = 1024) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// The scale s multiplies both radii, so s = 1.2 gives rx 72 and ry 28.8. The alpha sets how
// strongly the white fill shows through.
void Cloud(cairo_t* cr, double cx, double cy, double s, double alpha) {
    Blob b;
    b.cx = cx;
    b.cy = cy;
    b.rx = 60 * s;
    b.ry = 24 * s;
    b.lumps = 5;
    b.lumpDepth = 0.35;
    b.lumpTopOnly = 1;
    b.flatBottom = 0.6;
    BlobPath(cr, b);
    cairo_set_source_rgba(cr, 1, 1, 1, alpha);
    cairo_fill(cr);
}

// Traces the ridge every 4 pixels as two sines weighted 0.6 and 0.4. The ridge therefore stays
// within amp of base: with base 250 and amp 24 it runs between y 226 and 274. The path is closed
// down at y 800, below the 768-pixel canvas, so everything under the ridge is filled.
void Hills(cairo_t* cr, double base, double amp, double freq, double phase, Colour c, double width = 1024) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 800);
    for (double x = 0; x <= width; x += 4)
        cairo_line_to(cr, x, base - amp * (0.6 * std::sin(x * freq + phase) + 0.4 * std::sin(x * freq * 2.3 + phase * 1.7)));
    cairo_line_to(cr, width, 800);
    cairo_close_path(cr);
    SetColour(cr, c);
    cairo_fill(cr);
}

// Five petals of radius 2.6·s sit 3.2·s from the centre and are filled one by one. The kSun disc
// is drawn last so it covers their inner ends.
void Flower(cairo_t* cr, double x, double y, double s, Colour c) {
    for (int k = 0; k < 5; ++k) {
        double a = k * 2 * M_PI / 5;
        cairo_arc(cr, x + std::cos(a) * 3.2 * s, y + std::sin(a) * 3.2 * s, 2.6 * s, 0, 2 * M_PI);
        SetColour(cr, c);
        cairo_fill(cr);
    }
    cairo_arc(cr, x, y, 2 * s, 0, 2 * M_PI);
    SetColour(cr, kSun);
    cairo_fill(cr);
}

// Posts start every 34 pixels from x0 while x stays below x1, each rising 34 above y. The two
// rails sit at y−24 and y−6 and overhang the posts by 4 pixels on each side. The rails are drawn
// after the posts so they lie in front.
void Fence(cairo_t* cr, double y, double x0, double x1) {
    for (double x = x0; x < x1; x += 34) {
        RoundedRect(cr, x, y - 34, 12, 44, 4);
        SetColour(cr, Rgb8(250, 236, 214));
        cairo_fill_preserve(cr);
        SetColour(cr, Rgb8(170, 130, 100));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    for (int k = 0; k < 2; ++k) {
        RoundedRect(cr, x0 - 4, y - 24 + k * 18, x1 - x0 + 8, 7, 3);
        SetColour(cr, Rgb8(240, 222, 196));
        cairo_fill_preserve(cr);
        SetColour(cr, Rgb8(170, 130, 100));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
}

// Everything is drawn on the 1024 × 768 canvas. The grass gradient starts at 290, so it covers the
// bottom of the nearer hills.
void Farm(cairo_t* cr) {
    VerticalGradient(cr, 0, 300, Rgb8(74, 140, 226), Rgb8(170, 218, 255));
    Cloud(cr, 150, 200, 1.2, 0.85);
    Cloud(cr, 470, 80, 0.9, 0.7);
    Cloud(cr, 700, 180, 1.0, 0.8);
    Hills(cr, 250, 24, 0.008, 1.0, Rgb8(150, 210, 140));
    Hills(cr, 282, 14, 0.012, 2.5, Rgb8(120, 200, 110));
    VerticalGradient(cr, 290, 600, Rgb8(136, 216, 110), Rgb8(98, 186, 86), 0, 1024);
    Fence(cr, 300, 8, 560);
    // mown stripes and flowers
    for (int k = 0; k < 6; ++k) {
        // The six translucent stripes start at y 330, 374, … 550, each 20 pixels tall.
        cairo_rectangle(cr, 0, 330 + k * 44, 1024, 20);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.06);
        cairo_fill(cr);
    }
    const Colour petals[4] = {kWhite, kBerry, kLilac, kCoral};
    for (int k = 0; k < 40; ++k) {
        // Flowers stay in x 6–566 and y 330–540, left of x 566. For example, k = 1 gives x =
        // fmod(160.5, 560) + 6 = 166.5 and y = 401.3. The size cycles through 1.0, 1.2 and 1.4,
        // and the petal colour through the four entries.
        double x = std::fmod(k * 137.5 + 23, 560.0) + 6;
        double y = 330 + std::fmod(k * 71.3, 210.0);
        Flower(cr, x, y, 1.0 + (k % 3) * 0.2, petals[k % 4]);
    }
    // path strip for the bottom buttons
    cairo_rectangle(cr, 0, 552, 1024, 60);
    // The strip runs from y 552 to 612, past the bottom of the 600-pixel screen.
    SetColour(cr, Rgb8(206, 166, 120));
    cairo_fill(cr);
    // A 4-pixel darker edge runs along the top of the strip.
    cairo_rectangle(cr, 0, 552, 1024, 4);
    SetColour(cr, Rgb8(160, 120, 86));
    cairo_fill(cr);
}

void World(cairo_t* cr) {
    // The sky reaches y 420, but the ground gradient starts at 400. The ground covers the lower
    // part of the sky and the hills.
    VerticalGradient(cr, 0, 420, Rgb8(88, 150, 236), Rgb8(196, 232, 255));
    Cloud(cr, 120, 90, 1.1, 0.8);
    Cloud(cr, 420, 140, 1.4, 0.75);
    Cloud(cr, 720, 70, 0.9, 0.8);
    Cloud(cr, 600, 240, 0.8, 0.6);
    Hills(cr, 340, 40, 0.006, 0.3, Rgb8(160, 190, 236));
    Hills(cr, 380, 30, 0.01, 2.0, Rgb8(140, 206, 160));
    VerticalGradient(cr, 400, 600, Rgb8(120, 196, 120), Rgb8(70, 130, 96));
    // far trees
    for (int k = 0; k < 14; ++k) {
        // Tree centres step 78 pixels from x 20. Their heights cycle through y 392, 398 and 404,
        // and the radius alternates between 16 and 20.
        double x = k * 78 + 20, y = 392 + (k % 3) * 6;
        cairo_arc(cr, x, y, 16 + (k % 2) * 4, 0, 2 * M_PI);
        SetColour(cr, Rgb8(96, 170, 110));
        cairo_fill(cr);
    }
    // button bar band at the bottom
    cairo_rectangle(cr, 0, 528, 1024, 80);
    // This translucent dark band covers y 528–608.
    cairo_set_source_rgba(cr, 0.16, 0.22, 0.3, 0.35);
    cairo_fill(cr);
}

void Designer(cairo_t* cr) {
    SetColour(cr, Rgb8(226, 218, 252));
    cairo_paint(cr);
    // soft diagonal stripes
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    // Each stripe is a parallelogram 20 pixels wide that leans 600 right over its 600-pixel drop.
    // Starting at x −600 lets the lower ends of the stripes reach the left edge. All the sub-paths
    // are filled by the single cairo_fill below.
    for (int x = -600; x < 1024; x += 40) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + 20, 0);
        cairo_line_to(cr, x + 620, 600);
        cairo_line_to(cr, x + 600, 600);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    // part-type column
    RoundedRect(cr, 10, 72, 144, 446, 18);
    SetColour(cr, Rgb8(246, 242, 255));
    cairo_fill_preserve(cr);
    SetColour(cr, kLilac);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // the canvas: grid paper
    RoundedRect(cr, 160, 86, 480, 428, 16);
    SetColour(cr, Rgb8(255, 254, 250));
    cairo_fill_preserve(cr);
    // The preserved rounded rectangle becomes the clip, so the grid lines stop at the rounded
    // corners. cairo_restore removes the clip again.
    cairo_save(cr);
    cairo_clip(cr);
    cairo_set_source_rgba(cr, 0.55, 0.6, 0.9, 0.16);
    cairo_set_line_width(cr, 1);
    // The half-pixel offset centres each 1-pixel line on a pixel column, so it stays sharp.
    for (int x = 160; x <= 640; x += 20) {
        cairo_move_to(cr, x + 0.5, 86);
        cairo_line_to(cr, x + 0.5, 514);
    }
    for (int y = 90; y <= 514; y += 20) {
        cairo_move_to(cr, 160, y + 0.5);
        cairo_line_to(cr, 640, y + 0.5);
    }
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, 0.55, 0.6, 0.9, 0.3);
    // x 400.5 marks the middle of the canvas: 160 + 480 / 2 = 400. It is drawn at twice the grid's
    // alpha.
    cairo_move_to(cr, 400.5, 86);
    cairo_line_to(cr, 400.5, 514);
    cairo_stroke(cr);
    cairo_restore(cr);
    // The path is rebuilt because cairo_clip consumed it. The border is stroked after the restore
    // so the outer half of the 4-pixel line is not clipped away.
    RoundedRect(cr, 160, 86, 480, 428, 16);
    SetColour(cr, kLilac);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // slot shelf along the top
    RoundedRect(cr, 306, 2, 498, 68, 16);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_fill(cr);
    // bottom shelf
    RoundedRect(cr, -20, 530, 700, 90, 20);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
}

void Catalogue(cairo_t* cr) {
    VerticalGradient(cr, 0, 600, Rgb8(92, 84, 160), Rgb8(60, 70, 130));
    // stars in the deep background
    for (int k = 0; k < 60; ++k) {
        // Stars stay at x below 590, left of the light column that starts at 592.
        double x = std::fmod(k * 97.3, 590.0), y = std::fmod(k * 53.7, 600.0);
        cairo_arc(cr, x, y, 1.2 + (k % 3) * 0.5, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 0.9, 0.35);
        cairo_fill(cr);
    }
    // title band
    cairo_rectangle(cr, 0, 0, 600, 34);
    SetColour(cr, Rgb8(60, 52, 120));
    cairo_fill(cr);
    // cards of the 5 x 5 grid: pets at (90 + 105 i, 100 + 100 j)
    for (int j = 0; j < 5; ++j) {
        // A small tab sits at the left of each row, 50 pixels above the row's centre line.
        RoundedRect(cr, 6, 100 + 100 * j - 50, 66, 28, 10);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
        cairo_fill(cr);
        for (int i = 0; i < 5; ++i) {
            double x = 90 + 105 * i, y = 100 + 100 * j;
            RoundedRect(cr, x - 48, y - 46, 96, 92, 14);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.13);
            cairo_fill_preserve(cr);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
    }
    // light column for the instructions and the inventory
    RoundedRect(cr, 592, 36, 240, 600, 22);
    SetColour(cr, Rgb8(246, 242, 255));
    cairo_fill_preserve(cr);
    SetColour(cr, kLilac);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    DrawLabel(cr, "Rudoze Vizo", 695, 300, 22, kLilac, 2, Darker(kLilac, 0.5));
}

void Gazette(cairo_t* cr) {
    SetColour(cr, Rgb8(252, 248, 236));
    cairo_paint(cr);
    VerticalGradient(cr, 0, 76, Rgb8(120, 190, 250), Rgb8(90, 160, 236));
    DrawLabel(cr, "The Wenlow Gazette", 200, 40, 36, kWhite, 3, Darker(kSky, 0.55));
    cairo_rectangle(cr, 0, 74, 1024, 4);
    SetColour(cr, Darker(kSky, 0.3));
    cairo_fill(cr);
    for (int k = 0; k < 6; ++k) {
        double y = 80 + 80 * k;
        // Odd rows get a tinted band that starts 4 pixels above the row.
        if (k % 2 == 1) {
            cairo_rectangle(cr, 0, y - 4, 1024, 80);
            SetColour(cr, Rgb8(246, 240, 222));
            cairo_fill(cr);
        }
        // A rule sits at the bottom of each 80-pixel row, stopping 10 pixels short of each edge of
        // the 800-pixel screen.
        cairo_move_to(cr, 10, y + 75.5);
        cairo_line_to(cr, 790, y + 75.5);
        cairo_set_source_rgba(cr, 0.7, 0.62, 0.5, 0.4);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
}

}  // namespace

void WriteScreenTiles(ArtWriter& out, const std::string& prefix, const std::string& artSet, void (*paint)(cairo_t*)) {
    // 1024 × 768 holds exactly 4 × 3 tiles of 256 pixels.
    Canvas cv(1024, 768);
    paint(cv.cr);
    Image whole = cv.image();
    std::string list;
    int n = 0;
    for (int ty = 0; ty < 3; ++ty) {
        for (int tx = 0; tx < 4; ++tx) {
            Image tile(256, 256);
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < 256; ++x) {
                    const uint8_t* s = whole.at(tx * 256 + x, ty * 256 + y);
                    uint8_t* d = tile.at(x, y);
                    // Tiles are always written fully opaque, whatever alpha the canvas had.
                    d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = 255;
                }
            char name[64];
            // Tiles are numbered row by row from 00 to 11. For example, tx 2 and ty 1 give n = 6.
            std::snprintf(name, sizeof name, "%s%02d.png", prefix.c_str(), n++);
            out.Png(name, tile, "backgrounds");
            // Each entry reads "1 x y name", giving the tile's top-left position. For the tile
            // above that is "1 512 256 farm06.png".
            list += "1 " + std::to_string(tx * 256) + " " + std::to_string(ty * 256) + " " + name + "\n";
        }
    }
    // A lone 0 ends the list.
    list += "0\n";
    out.Text(artSet, list);
}

void DrawScreenBackgrounds(ArtWriter& out) {
    WriteScreenTiles(out, "farm", "farm-artset.dat", Farm);
    WriteScreenTiles(out, "world", "world-artset.dat", World);
    WriteScreenTiles(out, "edit", "edit-artset.dat", Designer);
    WriteScreenTiles(out, "create", "create-artset.dat", Catalogue);
    WriteScreenTiles(out, "gazette", "gazette-artset.dat", Gazette);
}

void DrawLauncherArt(ArtWriter& out) {
    {
        // Draws the title card, a rounded card inset 2 pixels within 402 × 132.
        Canvas cv(402, 132);
        cairo_t* cr = cv.cr;
        RoundedRect(cr, 2, 2, 398, 128, 18);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 132);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.36, 0.6, 0.93);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.7, 0.88, 1.0);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        // The clip keeps the clouds and the hills inside the card's rounded corners. The outline
        // is stroked after the restore so it is not clipped.
        cairo_save(cr);
        RoundedRect(cr, 2, 2, 398, 128, 18);
        cairo_clip(cr);
        Cloud(cr, 60, 40, 0.7, 0.7);
        Cloud(cr, 340, 30, 0.6, 0.6);
        Hills(cr, 118, 8, 0.03, 0.5, kGrass, 402);
        cairo_restore(cr);
        RoundedRect(cr, 2, 2, 398, 128, 18);
        SetColour(cr, kInk);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        const std::string word = "Wenlow";
        const Colour letters[6] = {kCoral, kSun, kGrass, kSky, kLilac, kBerry};
        // The whole word's width centres it on x 201, half of 402. Each letter is then centred on
        // its own width and the pen advances by that width.
        double total = TextWidth(cr, word, 64);
        double x = 201 - total / 2;
        for (size_t i = 0; i < word.size(); ++i) {
            std::string ch(1, word[i]);
            double w = TextWidth(cr, ch, 64);
            // Even letters sit at y 61 and odd ones at 54, so the word bobs. The colour table has
            // one entry for each letter of the six-letter word.
            DrawLabel(cr, ch, x + w / 2, 58 + (i % 2 ? -4 : 3), 64, Lighter(letters[i], 0.1), 4, kInk);
            x += w;
        }
        DrawLabel(cr, "updating your pets' world", 201, 108, 14, kWhite, 2, Darker(kSky, 0.6));
        out.Png("launcherTitle.png", cv.image(), "launcher");
    }
    {
        Canvas cv(32, 32);
        cairo_t* cr = cv.cr;
        GlossyCircle(cr, 16, 17, 13.5, kSky, 2);
        // a small round pet face
        for (int s = -1; s <= 1; s += 2) {
            // Draws eyes at x 11 and 21, each with a white glint up and to the right.
            cairo_arc(cr, 16 + s * 5, 15, 2.6, 0, 2 * M_PI);
            SetColour(cr, kInk);
            cairo_fill(cr);
            cairo_arc(cr, 16 + s * 5 + 0.8, 14.2, 0.9, 0, 2 * M_PI);
            SetColour(cr, kWhite);
            cairo_fill(cr);
        }
        // cairo angles grow towards +y, which points down, so the arc from 0.2 to π − 0.2 runs
        // under the point (16, 20) and forms a smile.
        cairo_arc(cr, 16, 20, 4, 0.2, M_PI - 0.2);
        SetColour(cr, kInk);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        out.Png("launcherIcon.png", cv.image(), "launcher");
    }
}
