// The contact sheet: every picture on a labelled grid, pet parts tinted in a few pet
// colours with their detail on top, for reviewing the look at a glance.
#include "tools/artgen/paint.h"

#include <algorithm>
#include <cmath>
#include <map>

// Converts the Image's RGBA bytes into cairo's premultiplied ARGB32, scaling each colour channel
// by its tint and by alpha. Example: pixel (200, 100, 50, 128) with tint (1, 0.5, 1) gives A 128,
// R 100, G 25, B 25. The caller must destroy the returned surface.
cairo_surface_t* SurfaceFromImage(const Image& img, Colour tint) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.width, img.height);
    // Flushing before writing pixels directly and marking the surface dirty afterwards is the
    // pairing cairo requires for direct access.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < img.height; ++y) {
        // A row may be wider than width × 4 bytes, so rows are addressed by stride.
        uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = img.at(x, y);
            double a = p[3] / 255.0;
            // the game keys opaque pure black away
            if (p[3] == 255 && p[0] == 0 && p[1] == 0 && p[2] == 0) a = 0;
            auto ch = [&](int v, double t) { return uint32_t(std::lround(v * t * a)); };
            uint32_t A = uint32_t(std::lround(a * 255));
            row[x] = (A << 24) | (ch(p[0], tint.r) << 16) | (ch(p[1], tint.g) << 8) | ch(p[2], tint.b);
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

// A uniform scale from the top-left corner. The surface is made for each call and destroyed after
// painting. The GOOD filter smooths the scaled samples.
void PaintImage(cairo_t* cr, const Image& img, double x, double y, double scale, Colour tint) {
    cairo_surface_t* s = SurfaceFromImage(img, tint);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(s);
}

// Like PaintImage, but stretches width and height independently to fill w × h.
void PaintImageQuad(cairo_t* cr, const Image& img, double x, double y, double w, double h, Colour tint) {
    cairo_surface_t* s = SurfaceFromImage(img, tint);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, w / img.width, h / img.height);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(s);
}

namespace {

const int kSheetWidth = 2400;

// An 8-texel checkerboard behind each picture so transparent areas show. i starts at j % 2 so
// alternate rows are offset. The clip trims the partial squares at the cell's edge.
void Checker(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.95);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.86, 0.87, 0.9);
    for (int j = 0; j * 8 < h; ++j)
        for (int i = (j % 2); i * 8 < w; i += 2) cairo_rectangle(cr, x + i * 8, y + j * 8, 8, 8);
    cairo_fill(cr);
    cairo_restore(cr);
}

void SmallText(cairo_t* cr, const std::string& s, double x, double y, double size) {
    cairo_select_font_face(cr, "sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.25);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, s.c_str());
}

}  // namespace

// Two passes over the entries. The first groups the entries, keeping each group's first-seen
// order, and sizes each cell. The second places the cells in wrapped rows. Then the sheet is
// painted.
bool WriteContactSheet(const ArtWriter& out, const std::string& path) {
    // layout pass then drawing pass
    struct Cell {
        const SheetEntry* base;
        const SheetEntry* detail;  // pet parts only
        double w, h, scale;
    };
    std::vector<std::pair<std::string, std::vector<Cell>>> groups;
    std::map<std::string, size_t> groupIndex;
    const auto& entries = out.entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        const SheetEntry& e = entries[i];
        if (!groupIndex.count(e.group)) {
            groupIndex[e.group] = groups.size();
            groups.push_back({e.group, {}});
        }
        auto& cells = groups[groupIndex[e.group]].second;
        const SheetEntry* detail = nullptr;
        if (e.group.rfind("pet:", 0) == 0) {
            // In a group starting with "pet:", the next entry is taken as this one's detail and
            // ++i skips it, so it gets no cell of its own. A pet entry at the very end has no
            // detail.
            if (i + 1 < entries.size()) detail = &entries[++i];
        }
        double maxSide = e.group == "seed designs"        ? 480
                         : e.group == "minigame previews" ? 800
                         : e.group.rfind("pet:", 0) == 0  ? 128
                                                          : 160;
        // Pictures are only ever shrunk, never enlarged, except potions, which are forced to 2×.
        // Example: a 256 × 128 picture in an ordinary group gets scale 160 / 256 = 0.625 and
        // becomes 160 × 80.
        double scale = std::min(1.0, maxSide / std::max(e.image.width, e.image.height));
        if (e.group == "potions") scale = 2.0;
        double w = e.image.width * scale, h = e.image.height * scale;
        if (detail) w = w * 3 + 8;  // three pet colours side by side
        cells.push_back({&e, detail, w, h, scale});
    }
    // measure
    double y = 10;
    struct Placed {
        const Cell* cell;
        double x, y;
    };
    std::vector<Placed> placed;
    std::vector<std::pair<std::string, double>> headers;
    for (auto& g : groups) {
        headers.push_back({g.first, y + 22});
        y += 32;
        double x = 10, rowH = 0;
        for (auto& c : g.second) {
            // Each cell takes at least 112 width plus a 10 gap. A wrapped row moves down by the
            // tallest cell plus 22 to leave room for labels.
            double cw = std::max(c.w, 112.0) + 10;
            if (x + cw > kSheetWidth - 10) {
                x = 10;
                y += rowH + 22;
                rowH = 0;
            }
            placed.push_back({&c, x, y});
            x += cw;
            rowH = std::max(rowH, c.h);
        }
        y += rowH + 30;
    }
    // The canvas height is known only after every group has been measured.
    int height = int(y + 10);
    Canvas cv(kSheetWidth, height);
    cairo_t* cr = cv.cr;
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (auto& h : headers) {
        cairo_select_font_face(cr, "sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 20);
        cairo_set_source_rgb(cr, 0.25, 0.2, 0.35);
        cairo_move_to(cr, 10, h.second);
        cairo_show_text(cr, h.first.c_str());
    }
    const Colour petColours[3] = {Rgb8(204, 255, 255), Rgb8(255, 190, 120), Rgb8(150, 130, 230)};
    for (auto& p : placed) {
        const Cell& c = *p.cell;
        Checker(cr, p.x, p.y, c.w, c.h);
        if (c.detail) {
            // Three tint rules, by name prefix. Mouth cells paint only the detail, untinted. Eye
            // cells tint both layers. Other parts tint the base and paint the detail in white, and
            // all but wings and feet paint the detail a second time.
            bool isMouth = c.base->name.rfind("npMouth", 0) == 0;
            bool isEye = c.base->name.rfind("npEye", 0) == 0;
            for (int k = 0; k < 3; ++k) {
                // The three copies start (w + 8) / 3 apart. For a 128-wide part, the cell is 392
                // wide and the copies start at 0, 133.3 and 266.7.
                double x = p.x + k * (c.w + 8) / 3.0;
                Colour t = petColours[k];
                if (!isMouth) PaintImage(cr, c.base->image, x, p.y, c.scale, t);
                PaintImage(cr, c.detail->image, x, p.y, c.scale, isEye ? t : kWhite);
                if (!isMouth && !isEye && c.base->name.rfind("npWing", 0) != 0 &&
                    c.base->name.rfind("npFoot", 0) != 0)
                    PaintImage(cr, c.detail->image, x, p.y, c.scale, kWhite);
            }
        } else {
            PaintImage(cr, c.base->image, p.x, p.y, c.scale, kWhite);
        }
        std::string label = c.base->name;
        // Pet pairs are labelled with the base's name minus its last five characters.
        if (c.detail) label = label.substr(0, label.size() - 5);
        SmallText(cr, label, p.x, p.y + c.h + 13, 11);
    }
    cairo_surface_flush(cv.surface);
    // Returns true only if cairo reports that the PNG was written.
    return cairo_surface_write_to_png(cv.surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}
