/*
 * Supplies the drawing kit the art generators share: colour blending and a palette, cairo path
 * builders for rounded rectangles, stars, hearts and deformed blobs, glossy shapes, labels in a
 * display font, a Canvas that owns an ARGB surface with its context, and an ArtWriter that saves
 * files under its data directory. A generator draws through a Canvas's cr, takes the picture with
 * image() and hands it to ArtWriter, which counts written files and failures and, when keepImages
 * is set, keeps each image for previews. LoadDisplayFont must succeed before labels and widths use
 * the display face; until then cairo's current face stays in use.
 */
#include "tools/artgen/paint.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>

// Maps 0..255 channels to cairo's 0..1, with alpha passed through; Rgb8(255, 128, 112) gives (1,
// 0.502, 0.439).
Colour Rgb8(int r, int g, int b, double a) { return {r / 255.0, g / 255.0, b / 255.0, a}; }

Colour Mix(Colour a, Colour b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// The white keeps c's alpha, so only the colour moves; Lighter(kCoral, 0.15) lifts green from
// 0.502 to 0.577.
Colour Lighter(Colour c, double t) { return Mix(c, {1, 1, 1, c.a}, t); }
// Blends toward the ink rather than black, so shades keep its purple cast; the copied alpha leaves
// transparency unchanged.
Colour Darker(Colour c, double t) {
    Colour ink = kInk;
    ink.a = c.a;
    return Mix(c, ink, t);
}

const Colour kInk = Rgb8(40, 32, 52);
const Colour kWhite = Rgb8(255, 255, 255);
const Colour kCream = Rgb8(255, 249, 232);
const Colour kCreamDeep = Rgb8(246, 226, 186);
const Colour kSky = Rgb8(124, 200, 255);
const Colour kSkyDeep = Rgb8(70, 140, 230);
const Colour kGrass = Rgb8(126, 214, 104);
const Colour kGrassDeep = Rgb8(64, 160, 80);
const Colour kSun = Rgb8(255, 208, 72);
const Colour kCoral = Rgb8(255, 128, 112);
const Colour kBerry = Rgb8(232, 80, 140);
const Colour kLilac = Rgb8(178, 150, 250);
const Colour kMint = Rgb8(120, 228, 196);
const Colour kWood = Rgb8(196, 134, 84);
const Colour kStone = Rgb8(196, 196, 210);

void SetColour(cairo_t* cr, Colour c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// The radius is clamped to half the shorter side so opposite corners meet rather than overlap; a
// 16 x 16 box with radius 22 becomes a circle of radius 8.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Places 2 * points vertices pi / points apart, alternating outer and inner radius, starting
// straight up plus turn; five points give ten vertices 36 degrees apart.
void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double a = -M_PI / 2 + turn + i * M_PI / points;
        double r = (i % 2 == 0) ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// Two mirrored cubic curves run from the tip at cy + 0.9s to the notch at cy - 0.35s.
void Heart(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.9);
    cairo_curve_to(cr, cx - s * 1.3, cy + s * 0.05, cx - s * 0.9, cy - s * 1.0, cx, cy - s * 0.35);
    cairo_curve_to(cr, cx + s * 0.9, cy - s * 1.0, cx + s * 1.3, cy + s * 0.05, cx, cy + s * 0.9);
    cairo_close_path(cr);
}

std::vector<std::pair<double, double>> BlobPoints(const Blob& b, int count) {
    std::vector<std::pair<double, double>> pts;
    pts.reserve(count);
    // Superellipse exponent: squareness 2 gives e 1, a plain ellipse; larger squareness pushes the
    // shape toward a rectangle. The deformations below apply in order, and tilt comes last, about
    // the centre.
    double e = 2.0 / b.squareness;
    for (int i = 0; i < count; ++i) {
        double t = 2 * M_PI * i / count;
        double c = std::cos(t), s = std::sin(t);
        double x = b.rx * (c < 0 ? -1 : 1) * std::pow(std::fabs(c), e);
        double y = b.ry * (s < 0 ? -1 : 1) * std::pow(std::fabs(s), e);
        double yn = y / b.ry;  // -1 top .. 1 bottom
        // A positive taper widens the bottom and narrows the top; taper 0.2 scales x by 1.2 at the
        // bottom and 0.8 at the top.
        x *= 1.0 + b.taper * yn;
        if (b.pointTop > 0 && yn < 0) x *= 1.0 - b.pointTop * std::pow(-yn, 1.5);
        if (b.flatBottom > 0 && yn > 0) {
            double limit = b.ry * (1.0 - b.flatBottom * 0.5);
            // Points below the limit keep a quarter of their overshoot; ry 40 with flatBottom 1
            // gives limit 20, so y 40 becomes 25.
            if (y > limit) y = limit + (y - limit) * 0.25;
        }
        double scale = 1.0;
        if (b.lumps > 0) {
            // w peaks at 1 on each of the lumps bumps around the outline and lumpSharp narrows
            // them; with lumpTopOnly, keep falls from 1 at yn -0.3 to 0 at yn 0.2.
            double w = 0.5 + 0.5 * std::cos(b.lumps * t + b.lumpPhase);
            w = std::pow(w, b.lumpSharp);
            double keep = 1.0;
            if (b.lumpTopOnly > 0) keep = std::clamp(-yn * 2.0 + 0.4, 0.0, 1.0);
            scale += b.lumpDepth * w * keep;
        }
        x *= scale;
        y *= scale;
        if (b.waves > 0 && yn > 0.3) {
            // Waves touch only the lower part, with amplitude growing from 0 at yn 0.3 to
            // waveDepth at yn 1.
            double k = (yn - 0.3) / 0.7;
            y += b.waveDepth * k * std::sin(b.waves * M_PI * (x / b.rx + 1.0));
        }
        double ct = std::cos(b.tilt), st = std::sin(b.tilt);
        pts.push_back({b.cx + x * ct - y * st, b.cy + x * st + y * ct});
    }
    return pts;
}

void BlobPath(cairo_t* cr, const Blob& b) {
    // Uses BlobPoints' default count; the sub-path keeps each blob separate from earlier shapes.
    auto pts = BlobPoints(b);
    cairo_new_sub_path(cr);
    for (auto& p : pts) cairo_line_to(cr, p.first, p.second);
    cairo_close_path(cr);
}

// Every canvas defaults to round joins and caps, so callers that never set them still get rounded
// strokes.
Canvas::Canvas(int w, int h) : width(w), height(h) {
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cr = cairo_create(surface);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

Image Canvas::image() const { return ImageFromSurface(surface); }

namespace {
// Font state shared by every call in the file; it stays null until LoadDisplayFont succeeds.
FT_Library ftLibrary = nullptr;
FT_Face ftFace = nullptr;
cairo_font_face_t* displayFace = nullptr;
cairo_font_options_t* fontOptions = nullptr;
}  // namespace

bool LoadDisplayFont(const std::string& path) {
    // FreeType initialises only once; a failing library or face open returns false and leaves no
    // cairo face or options set.
    if (!ftLibrary && FT_Init_FreeType(&ftLibrary) != 0) return false;
    if (FT_New_Face(ftLibrary, path.c_str(), 0, &ftFace) != 0) return false;
    displayFace = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
    fontOptions = cairo_font_options_create();
    // No hinting: the lettering must come out the same on every machine with this font file.
    cairo_font_options_set_hint_style(fontOptions, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fontOptions, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(fontOptions, CAIRO_ANTIALIAS_GRAY);
    return true;
}

// Without a loaded font, the face and options on cr are left as they are; the size is always set.
void UseDisplayFont(cairo_t* cr, double size) {
    if (displayFace) cairo_set_font_face(cr, displayFace);
    if (fontOptions) cairo_set_font_options(cr, fontOptions);
    cairo_set_font_size(cr, size);
}

// Returns the pen advance, side bearings included, rather than the inked width.
double TextWidth(cairo_t* cr, const std::string& text, double size) {
    UseDisplayFont(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    return ext.x_advance;
}

void DrawLabel(cairo_t* cr, const std::string& text, double cx, double cy, double size, Colour fill,
               double outline, Colour outlineColour) {
    UseDisplayFont(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // Centres the ink box, not the pen origin: with x_bearing 2 and width 40, cx 100 puts the pen
    // at 78.
    double x = cx - (ext.x_bearing + ext.width / 2);
    double y = cy - (ext.y_bearing + ext.height / 2);
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    // The stroke is twice the outline width and goes down before the fill, so the fill hides its
    // inner half and `outline` px shows outside the letters.
    if (outline > 0) {
        SetColour(cr, outlineColour);
        cairo_set_line_width(cr, outline * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    SetColour(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

void GlossyBox(cairo_t* cr, double x, double y, double w, double h, double r, Colour c, double outline) {
    cairo_save(cr);
    RoundedRect(cr, x, y, w, h, r);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
    // Both stops take c's alpha, so a translucent colour stays translucent across the gradient.
    Colour top = Lighter(c, 0.35), bottom = Darker(c, 0.12);
    cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, c.a);
    cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, c.a);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    if (outline > 0) {
        SetColour(cr, kInk);
        cairo_set_line_width(cr, outline);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    // gloss band across the upper part, light from the top left
    double inset = std::max(outline, 2.0) + 1;
    RoundedRect(cr, x + inset + r * 0.3, y + inset, w - 2 * inset - r * 0.6, h * 0.38, std::max(1.0, r - inset));
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_fill(cr);
    cairo_restore(cr);
}

void GlossyCircle(cairo_t* cr, double cx, double cy, double r, Colour c, double outline) {
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    // The gradient's inner circle sits up and to the left, so the sphere seems lit from the top
    // left.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r);
    Colour top = Lighter(c, 0.45), bottom = Darker(c, 0.1);
    cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, c.a);
    cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, c.a);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    if (outline > 0) {
        SetColour(cr, kInk);
        cairo_set_line_width(cr, outline);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    cairo_save(cr);
    // The ellipse is a unit circle under a scale; cairo keeps paths in device space, so restoring
    // the transform before the fill leaves the ellipse as drawn.
    cairo_translate(cr, cx - r * 0.32, cy - r * 0.42);
    cairo_scale(cr, r * 0.42, r * 0.26);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_fill(cr);
    cairo_restore(cr);
}

void ArtWriter::Png(const std::string& name, const Image& image, const std::string& group) {
    // On failure the error is logged and counted, and nothing is added to the written count or the
    // previews.
    if (!WritePng(datDir_ + "/" + name, image)) {
        std::fprintf(stderr, "artgen: cannot write %s/%s\n", datDir_.c_str(), name.c_str());
        ++failures_;
        return;
    }
    ++written_;
    if (keepImages) entries_.push_back({name, group, image});
}

void ArtWriter::Bmp(const std::string& name, const Image& image, const std::string& group) {
    // Mirrors Png, with WriteBmp24 as the writer.
    if (!WriteBmp24(datDir_ + "/" + name, image)) {
        std::fprintf(stderr, "artgen: cannot write %s/%s\n", datDir_.c_str(), name.c_str());
        ++failures_;
        return;
    }
    ++written_;
    if (keepImages) entries_.push_back({name, group, image});
}

void ArtWriter::Text(const std::string& name, const std::string& content) {
    // Copies the characters byte for byte; no terminator or newline is added.
    Bytes(name, std::vector<uint8_t>(content.begin(), content.end()));
}

void ArtWriter::Bytes(const std::string& name, const std::vector<uint8_t>& bytes) { File(datDir_ + "/" + name, bytes); }

void ArtWriter::Preview(const std::string& label, const std::string& group, const Image& image) {
    // Only records the image for previews; no file is written and no counts change.
    if (keepImages) entries_.push_back({label, group, image});
}

void ArtWriter::File(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    // Success needs every byte written, and a failing fclose also counts, since buffered data can
    // fail at close; a null handle is never closed.
    bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok) {
        std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
        ++failures_;
        return;
    }
    ++written_;
}
