/*
 * Turns the layered drawing of one pet part into two pictures: a grey base whose alpha is the
 * part's coverage, and a detail picture holding interior lines, gloss, free detail, the ink ring
 * and top detail. Finish first settles the coverage, either the silhouette layer's alpha or, with
 * the ring off, the combined alpha of silhouette, over and top. It then builds soft shadow and
 * light bands from shifted copies of that coverage and composites the other layers through masks
 * made from these fields. The tapered-stroke helpers only add closed outlines to the current path,
 * so callers fill them on whichever layer they like. Ellipse, Grey and InkLine set up the paths
 * and sources that the part drawings reuse.
 */
#include "tools/artgen/part_canvas.h"

#include <algorithm>
#include <cmath>

namespace {

// Builds an A8 mask from a coverage field. Each value is clamped to 0..1 and scaled to 0..255, so
// 0.5 becomes 128. The caller owns the returned surface and must destroy it.
cairo_surface_t* MaskSurface(const Field& f) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, f.width, f.height);
    // The surface is flushed before its pixels are written and marked dirty afterwards, so cairo
    // neither overwrites nor ignores the direct writes.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    // Rows are addressed through the stride, because cairo may pad each row beyond the width.
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            data[size_t(y) * stride + x] = uint8_t(std::lround(std::clamp(f.get(x, y), 0.0f, 1.0f) * 255));
    cairo_surface_mark_dirty(s);
    return s;
}

}  // namespace

PartCanvas::PartCanvas(int w, int h, double outlineWidth)
    : width(w), height(h), sil(w, h), tone(w, h), lines(w, h), over(w, h), top(w, h), outline(outlineWidth) {}

std::pair<Image, Image> PartCanvas::Finish() {
    // This coverage drives the base alpha, the rim shading, the lines mask, the gloss and the
    // ring.
    Field m = AlphaOf(sil.surface);
    // With the ring off, the silhouette layer is usually left empty (mouths and closed eyes draw
    // on over). The coverage is then the per-pixel maximum of silhouette, over and top, grown by
    // one pixel.
    if (!ring) {
        // the silhouette is what the detail covers, slightly grown
        Field d = AlphaOf(over.surface);
        Field t = AlphaOf(top.surface);
        for (size_t i = 0; i < d.v.size(); ++i) d.v[i] = std::max({d.v[i], t.v[i], m.v[i]});
        m = Dilate(d, 1.0);
    }
    // soft rim shading from the silhouette: shadow on the lower right, light on the upper left
    int s = std::max(2, width / 24);
    Field shadow(width, height), light(width, height);
    // Each band keeps the coverage that the copy shifted the other way does not match. This leaves
    // a strip about s pixels wide along one side of the edge: shadow uses the copy shifted by
    // (-s,-s), light the one shifted by (s,s).
    Field toBr = Shifted(m, -s, -s), toTl = Shifted(m, s, s);
    for (size_t i = 0; i < m.v.size(); ++i) {
        shadow.v[i] = m.v[i] * (1.0f - toBr.v[i]);
        light.v[i] = m.v[i] * (1.0f - toTl.v[i]);
    }
    // A blur radius of s/2+1 (3 when s is 5) turns the hard strips into a gradient.
    shadow = BoxBlur(shadow, s / 2 + 1);
    light = BoxBlur(light, s / 2 + 1);

    Image toneImg = tone.image();
    Image base(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* t = toneImg.at(x, y);
            double ta = t[3] / 255.0;
            // The tone layer blends over baseGrey by its own alpha, so unpainted texels keep
            // baseGrey (236 by default). Only the red channel is read, because tones are painted
            // in grey.
            double g = baseGrey * (1 - ta) + t[0] * ta;
            // Brightness factor: full shadow with rimShade 0.26 gives 0.74, so grey 236 drops to
            // about 175. Full light adds 12 percent, and the next line clamps the result to 255.
            double f = 1.0 - rimShade * shadow.get(x, y) + 0.12 * light.get(x, y);
            double v = std::clamp(g * f, 0.0, 255.0);
            uint8_t* o = base.at(x, y);
            o[0] = o[1] = o[2] = uint8_t(std::lround(v));
            // The base alpha comes from the coverage, not from the tone layer, so tone painted
            // outside the shape never shows.
            o[3] = uint8_t(std::lround(std::clamp(m.get(x, y), 0.0f, 1.0f) * 255));
        }
    }

    Canvas detail(width, height);
    cairo_t* cr = detail.cr;
    // Masking the lines layer with the coverage clips all interior detail to the part's shape.
    cairo_surface_t* mask = MaskSurface(m);
    cairo_set_source_surface(cr, lines.surface, 0, 0);
    cairo_mask_surface(cr, mask, 0, 0);
    cairo_surface_destroy(mask);
    if (gloss > 0) {
        // The light band is blurred again. Values below 0.18 are dropped and the rest stretched by
        // 3, so 0.18..0.51 maps to 0..1. The result is scaled by gloss and kept inside the
        // coverage.
        Field g = BoxBlur(light, s);
        for (size_t i = 0; i < g.v.size(); ++i) {
            float v = std::clamp((g.v[i] - 0.18f) * 3.0f, 0.0f, 1.0f);
            g.v[i] = v * float(gloss) * m.v[i];
        }
        cairo_surface_t* gm = MaskSurface(g);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_mask_surface(cr, gm, 0, 0);
        cairo_surface_destroy(gm);
    }
    // Over is painted unmasked so lashes and whiskers can leave the shape. It comes before the
    // ring so the ring covers their roots.
    cairo_set_source_surface(cr, over.surface, 0, 0);
    cairo_paint(cr);
    if (ring) {
        // The ring is the dilated minus the eroded coverage, so it straddles the edge: a 3.5 px
        // outline lies 1.75 px inside and 1.75 px outside.
        Field outer = Dilate(m, outline * 0.5);
        Field inner = Erode(m, outline * 0.5);
        Field r(width, height);
        for (size_t i = 0; i < r.v.size(); ++i) r.v[i] = std::clamp(outer.v[i] - inner.v[i], 0.0f, 1.0f);
        cairo_surface_t* rm = MaskSurface(r);
        SetColour(cr, kInk);
        cairo_mask_surface(cr, rm, 0, 0);
        cairo_surface_destroy(rm);
    }
    // Top detail is painted last, so it sits above the ring.
    cairo_set_source_surface(cr, top.surface, 0, 0);
    cairo_paint(cr);
    // The base is meant to be tinted by the pet colour; the detail is drawn as it stands.
    return {base, detail.image()};
}

// Adds a closed outline around the polyline whose width varies linearly with arc length from w0 to
// w1. It neither fills nor strokes. Fewer than two points add nothing.
void TaperedPolyline(cairo_t* cr, const std::vector<std::pair<double, double>>& pts, double w0, double w1,
                     bool roundStart) {
    size_t n = pts.size();
    if (n < 2) return;
    std::vector<double> len(n, 0.0);
    // Cumulative arc length at each point, used to place the width along the line.
    for (size_t i = 1; i < n; ++i)
        len[i] = len[i - 1] + std::hypot(pts[i].first - pts[i - 1].first, pts[i].second - pts[i - 1].second);
    std::vector<std::pair<double, double>> left, right;
    for (size_t i = 0; i < n; ++i) {
        // The direction uses the neighbours on both sides, or one side at the ends, so each offset
        // point bisects the turn at that vertex.
        size_t a = i == 0 ? 0 : i - 1, b = i + 1 < n ? i + 1 : n - 1;
        double dx = pts[b].first - pts[a].first, dy = pts[b].second - pts[a].second;
        double l = std::hypot(dx, dy);
        // Repeated points would give a zero-length direction; dividing by 1 instead avoids a
        // division by zero.
        if (l < 1e-9) l = 1;
        double nx = -dy / l, ny = dx / l;
        // The fraction of the total length; the max keeps a zero-length line from dividing by
        // zero.
        double t = len[i] / std::max(len[n - 1], 1e-9);
        double w = (w0 + (w1 - w0) * t) / 2;
        left.push_back({pts[i].first + nx * w, pts[i].second + ny * w});
        right.push_back({pts[i].first - nx * w, pts[i].second - ny * w});
    }
    // Starting a new sub-path keeps the outline from joining a current point left by earlier
    // drawing.
    cairo_new_sub_path(cr);
    for (auto& p : left) cairo_line_to(cr, p.first, p.second);
    // round tip
    double endAngle = std::atan2(left.back().second - pts.back().second, left.back().first - pts.back().first);
    // A half circle of radius w1/2 around the last point joins the left side to the right. The
    // 0.01 floor keeps the arc defined when the end width is zero.
    cairo_arc_negative(cr, pts.back().first, pts.back().second, std::max(w1 / 2, 0.01), endAngle, endAngle - M_PI);
    for (size_t i = n; i-- > 0;) cairo_line_to(cr, right[i].first, right[i].second);
    // Without roundStart, close_path joins the right side straight back to the first left point,
    // giving a flat end.
    if (roundStart) {
        double a0 = std::atan2(right[0].second - pts[0].second, right[0].first - pts[0].first);
        cairo_arc_negative(cr, pts[0].first, pts[0].second, w0 / 2, a0, a0 - M_PI);
    }
    cairo_close_path(cr);
}

void TaperedCurve(cairo_t* cr, double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3,
                  double w0, double w1) {
    std::vector<std::pair<double, double>> pts;
    // Takes 49 samples of the cubic Bezier in Bernstein form; at t = 0.5 the point is (p0 + 3p1 +
    // 3p2 + p3)/8.
    for (int i = 0; i <= 48; ++i) {
        double t = i / 48.0, u = 1 - t;
        pts.push_back({u * u * u * x0 + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t * t * t * x3,
                       u * u * u * y0 + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t * t * t * y3});
    }
    TaperedPolyline(cr, pts, w0, w1);
}

// Draws a unit circle in a translated, rotated and scaled frame. The restore undoes the transform
// but keeps the path, so a later stroke uses the line width in the normal frame rather than a
// stretched one.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double turn) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, turn);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// v is on the 0..255 scale.
void Grey(cairo_t* cr, double v, double a) { cairo_set_source_rgba(cr, v / 255, v / 255, v / 255, a); }

// Round caps and joins suit the cartoon look; an alpha below 1 gives the faint interior lines used
// throughout the parts.
void InkLine(cairo_t* cr, double width, double alpha) {
    cairo_set_source_rgba(cr, kInk.r, kInk.g, kInk.b, alpha);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
}
