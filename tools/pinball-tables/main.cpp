// pinball-tables: lays out the ten pinball tables, checks them and writes dat/l1.tab ...
// dat/l10.tab, with a preview picture of each table and its 25 targets.
//
//   pinball-tables [--dat DIR] [--preview DIR | --no-preview]
//
// Each level gets bumpers (kind 4) and wedges (kind 3), copies of the shapes their pictures
// show (shape_templates.h), placed by a search seeded with the level so the files come out
// the same on every run. A layout is kept only when every shape lies inside the table with
// room for the ball around it, clear of where the ball drops in and of the flippers' sweep,
// and when every one of the level's 25 targets (placed as the game places them) can be
// touched by a ball that rolls in from the entry point. The exit status is 0 only when all
// ten tables pass and were written.

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/c_random.h"
#include "base/geometry.h"
#include "model/pinball_table.h"
#include "model/spring_physics.h"
#include "tools/pinball-tables/shape_templates.h"

namespace {

constexpr double kBallRoom = 24.0;        // gap kept between a shape and a wall or another shape
constexpr double kEntryRoom = 60.0;       // kept free around the entry point (31, 400)
constexpr double kFlipperRoom = 66.0 + 34.0;  // kept free around each flipper pivot
constexpr double kLowestCorner = 430.0;   // shapes stay above the funnel to the flippers
constexpr double kBallRadius = 9.0;       // a squashed ball's reach to a wall
constexpr double kTouchReach = 16.0;      // a ball centre this near a target surely collects it
constexpr int kGrid = 2;
constexpr int kGridWidth = 524 / kGrid, kGridHeight = 600 / kGrid;
constexpr int kAttempts = 2000;

struct Pivot {
    double x, y;
};
constexpr Pivot kEntry{31, 400};
constexpr Pivot kPivots[2] = {{181, 570}, {341, 570}};

double SegmentDistance(double px, double py, Point2 a, Point2 b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

double PolygonEdgeDistance(double px, double py, const Point2* corners, int count) {
    double best = 1e9;
    for (int i = 0; i < count; ++i) {
        best = std::min(best, SegmentDistance(px, py, corners[i], corners[(i + 1) % count]));
    }
    return best;
}

double ShapeDistance(double px, double py, const TableShape& shape) {
    const int n = static_cast<int>(shape.corners.size());
    if (PointInPolygon(n, shape.corners.data(), static_cast<float>(px), static_cast<float>(py))) return 0.0;
    return PolygonEdgeDistance(px, py, shape.corners.data(), n);
}

double SignedArea2(const TableShape& shape) {
    double sum = 0.0;
    const size_t n = shape.corners.size();
    for (size_t i = 0; i < n; ++i) {
        const Point2 p = shape.corners[i], q = shape.corners[(i + 1) % n];
        sum += double(p.x) * q.y - double(q.x) * p.y;
    }
    return sum;
}

bool Convex(const TableShape& shape) {
    const size_t n = shape.corners.size();
    for (size_t i = 0; i < n; ++i) {
        const Point2 a = shape.corners[i], b = shape.corners[(i + 1) % n], c = shape.corners[(i + 2) % n];
        if ((double(b.x) - a.x) * (double(c.y) - b.y) - (double(b.y) - a.y) * (double(c.x) - b.x) >= 0) return false;
    }
    return true;
}

// Rounded to what the file keeps, so the checks see the shapes the game reads.
Point2 Rounded(double x, double y) {
    return {static_cast<float>(std::round(x * 100.0) / 100.0), static_cast<float>(std::round(y * 100.0) / 100.0)};
}

TableShape Bumper(double cx, double cy) {
    TableShape shape;
    shape.kind = kTableShapeBumper;
    for (int k = 0; k < pinball_shapes::kBumperCorners; ++k) {
        double x = 0, y = 0;
        pinball_shapes::BumperCorner(k, x, y);
        shape.corners.push_back(Rounded(cx + x, cy + y));
    }
    ComputeShapeBox(shape);
    return shape;
}

// The wedge with its corner 0 at (x0, y0), turned by the angle (positive turns it
// counter-clockwise on screen, as the picture is turned).
TableShape Wedge(double x0, double y0, double turn) {
    TableShape shape;
    shape.kind = kTableShapeBlocksTargets;
    const double c = std::cos(turn), s = std::sin(turn);
    for (const auto& corner : pinball_shapes::kWedge) {
        const double x = corner[0] - pinball_shapes::kWedge[0][0], y = corner[1] - pinball_shapes::kWedge[0][1];
        shape.corners.push_back(Rounded(x0 + x * c + y * s, y0 - x * s + y * c));
    }
    ComputeShapeBox(shape);
    return shape;
}

// Why a shape cannot stand on the table beside the others (empty when it can).
std::string PlacementFault(const TableShape& shape, const std::vector<TableShape>& others) {
    if (shape.kind != kTableShapeBlocksTargets && shape.kind != kTableShapeBumper) return "kind is not 3 or 4";
    if (!(SignedArea2(shape) < 0)) return "corners are not counter-clockwise on screen";
    if (!Convex(shape)) return "not convex";
    for (const Point2& c : shape.corners) {
        if (!PointInPolygon(kPinballOutlineCorners, kPinballOutline, c.x, c.y)) return "a corner is off the table";
        if (PolygonEdgeDistance(c.x, c.y, kPinballOutline, kPinballOutlineCorners) < kBallRoom) {
            return "no room for the ball between the shape and the wall";
        }
        if (c.y > kLowestCorner) return "too low: in the funnel to the flippers";
    }
    if (ShapeDistance(kEntry.x, kEntry.y, shape) < kEntryRoom) return "too near the entry point";
    for (const Pivot& p : kPivots) {
        if (ShapeDistance(p.x, p.y, shape) < kFlipperRoom) return "in the flippers' sweep";
    }
    for (const TableShape& other : others) {
        double gap = 1e9;
        for (const Point2& c : shape.corners) gap = std::min(gap, ShapeDistance(c.x, c.y, other));
        for (const Point2& c : other.corners) gap = std::min(gap, ShapeDistance(c.x, c.y, shape));
        if (gap < kBallRoom) return "no room for the ball between two shapes";
    }
    return {};
}

// Where a ball's centre can be, and which of those places a ball rolling in from the entry
// point can reach.
struct Reach {
    std::vector<char> free, reached;
    bool at(const std::vector<char>& grid, int gx, int gy) const {
        return gx >= 0 && gy >= 0 && gx < kGridWidth && gy < kGridHeight && grid[gy * kGridWidth + gx];
    }
};

Reach ReachOf(const std::vector<TableShape>& shapes) {
    Reach r;
    r.free.assign(kGridWidth * kGridHeight, 0);
    r.reached.assign(kGridWidth * kGridHeight, 0);
    for (int gy = 0; gy < kGridHeight; ++gy) {
        for (int gx = 0; gx < kGridWidth; ++gx) {
            const double x = gx * kGrid, y = gy * kGrid;
            if (!PointInPolygon(kPinballOutlineCorners, kPinballOutline, static_cast<float>(x), static_cast<float>(y)))
                continue;
            if (PolygonEdgeDistance(x, y, kPinballOutline, kPinballOutlineCorners) < kBallRadius) continue;
            bool clear = true;
            for (const TableShape& s : shapes) clear = clear && ShapeDistance(x, y, s) >= kBallRadius;
            r.free[gy * kGridWidth + gx] = clear;
        }
    }
    std::vector<int> stack;
    const int start = static_cast<int>(kEntry.y) / kGrid * kGridWidth + static_cast<int>(kEntry.x + 2) / kGrid;
    if (!r.free[start]) return r;
    stack.push_back(start);
    r.reached[start] = 1;
    while (!stack.empty()) {
        const int cell = stack.back();
        stack.pop_back();
        const int gx = cell % kGridWidth, gy = cell / kGridWidth;
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& d : steps) {
            const int nx = gx + d[0], ny = gy + d[1];
            if (!r.at(r.free, nx, ny) || r.reached[ny * kGridWidth + nx]) continue;
            r.reached[ny * kGridWidth + nx] = 1;
            stack.push_back(ny * kGridWidth + nx);
        }
    }
    return r;
}

bool Touchable(const Reach& reach, const PinballTarget& t) {
    const int span = static_cast<int>(kTouchReach) / kGrid + 1;
    const int cx = static_cast<int>(t.x) / kGrid, cy = static_cast<int>(t.y) / kGrid;
    for (int gy = cy - span; gy <= cy + span; ++gy) {
        for (int gx = cx - span; gx <= cx + span; ++gx) {
            if (!reach.at(reach.reached, gx, gy)) continue;
            if (std::hypot(gx * kGrid - t.x, gy * kGrid - t.y) < kTouchReach) return true;
        }
    }
    return false;
}

struct Table {
    int level = 0;
    std::vector<TableShape> shapes;
    PinballTargets targets{};
    Reach reach;
};

double Uniform(CRandom& random, double low, double high) {
    return low + (high - low) * random.Next() / static_cast<double>(kCRandomMax);
}

// More shapes on higher levels: 2 to 5 bumpers and 1 to 3 wedges.
bool LayOut(int level, Table& table) {
    const int bumpers = 2 + (level - 1) / 3, wedges = 1 + level / 4;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        CRandom random(static_cast<uint32_t>(level * 7919 + attempt));
        std::vector<TableShape> shapes;
        for (int tries = 0; tries < 4000 && static_cast<int>(shapes.size()) < bumpers + wedges; ++tries) {
            const bool wedge = static_cast<int>(shapes.size()) >= bumpers;
            TableShape shape = wedge ? Wedge(Uniform(random, 60, 480), Uniform(random, 80, 420),
                                             Uniform(random, -3.14159, 3.14159))
                                     : Bumper(Uniform(random, 50, 470), Uniform(random, 40, 400));
            if (PlacementFault(shape, shapes).empty()) shapes.push_back(std::move(shape));
        }
        if (static_cast<int>(shapes.size()) < bumpers + wedges) continue;
        const PinballTargets targets = PlacePinballTargets(PinballLevelSeed(level), shapes);
        Reach reach = ReachOf(shapes);
        bool all = true;
        for (const PinballTarget& t : targets) all = all && Touchable(reach, t);
        if (!all) continue;
        table = {level, std::move(shapes), targets, std::move(reach)};
        return true;
    }
    return false;
}

// Checks a table as read back from its file: the shapes the game gets must pass as well.
bool Check(const Table& table) {
    bool ok = true;
    for (size_t i = 0; i < table.shapes.size(); ++i) {
        std::vector<TableShape> others(table.shapes.begin(), table.shapes.begin() + static_cast<long>(i));
        const std::string fault = PlacementFault(table.shapes[i], others);
        if (!fault.empty()) {
            std::fprintf(stderr, "pinball-tables: level %d shape %zu: %s\n", table.level, i, fault.c_str());
            ok = false;
        }
    }
    const Reach reach = ReachOf(table.shapes);
    for (int i = 0; i < kPinballTargets; ++i) {
        const PinballTarget& t = table.targets[i];
        if (!TargetPlaceAllowed(table.shapes, t.x, t.y)) {
            std::fprintf(stderr, "pinball-tables: level %d target %d stands where no target may\n", table.level, i);
            ok = false;
        }
        if (!Touchable(reach, t)) {
            std::fprintf(stderr, "pinball-tables: level %d target %d at (%.0f, %.0f) cannot be reached\n", table.level,
                         i, static_cast<double>(t.x), static_cast<double>(t.y));
            ok = false;
        }
    }
    return ok;
}

void Path(cairo_t* cr, const Point2* corners, size_t count) {
    cairo_new_path(cr);
    for (size_t i = 0; i < count; ++i) cairo_line_to(cr, corners[i].x, corners[i].y);
    cairo_close_path(cr);
}

bool WritePreview(const Table& table, const std::string& path) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 524, 600);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.12, 0.11, 0.2);
    cairo_paint(cr);
    Path(cr, kPinballOutline, kPinballOutlineCorners);
    cairo_set_source_rgb(cr, 0.2, 0.27, 0.5);
    cairo_fill(cr);
    // where a ball's centre can go, from the entry point
    cairo_set_source_rgba(cr, 0.5, 0.9, 0.5, 0.18);
    for (int gy = 0; gy < kGridHeight; ++gy)
        for (int gx = 0; gx < kGridWidth; ++gx)
            if (table.reach.at(table.reach.reached, gx, gy)) {
                cairo_rectangle(cr, gx * kGrid - 1, gy * kGrid - 1, kGrid, kGrid);
            }
    cairo_fill(cr);
    Path(cr, kPinballOutline, kPinballOutlineCorners);
    cairo_set_source_rgb(cr, 0.85, 0.9, 1.0);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (const TableShape& s : table.shapes) {
        Path(cr, s.corners.data(), s.corners.size());
        if (s.kind == kTableShapeBumper) cairo_set_source_rgb(cr, 0.3, 0.6, 1.0);
        else cairo_set_source_rgb(cr, 1.0, 0.55, 0.25);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        cairo_arc(cr, s.corners[0].x, s.corners[0].y, 2.5, 0, 2 * M_PI);  // corner 0 anchors the picture
        cairo_fill(cr);
    }
    // the flippers at rest and raised
    for (int side = 0; side < 2; ++side) {
        for (int raised = 0; raised < 2; ++raised) {
            Flipper f;
            f.pivotX = static_cast<float>(kPivots[side].x);
            f.pivotY = static_cast<float>(kPivots[side].y);
            f.direction = side == 0 ? 1.0f : -1.0f;
            f.restAngle = side == 0 ? -0.1f : kPi + 0.1f;
            f.angle = f.restAngle + (raised ? f.direction * f.swing : 0.0f);
            Obstacle o;
            f.placeCorners(o);
            Path(cr, o.corners.data(), o.corners.size());
            cairo_set_source_rgba(cr, 1, 0.85, 0.3, raised ? 0.35 : 0.9);
            cairo_fill(cr);
        }
    }
    cairo_arc(cr, kEntry.x, kEntry.y, 10, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 10);
    for (int i = 0; i < kPinballTargets; ++i) {
        const PinballTarget& t = table.targets[i];
        const double colour[3][3] = {{0.85, 0.55, 0.3}, {0.85, 0.87, 0.95}, {1.0, 0.85, 0.2}};
        const double* c = colour[i < 16 ? 0 : i < 23 ? 1 : 2];
        cairo_arc(cr, t.x, t.y, 20, 0, 2 * M_PI);  // the catch radius
        cairo_set_source_rgba(cr, c[0], c[1], c[2], 0.2);
        cairo_fill(cr);
        cairo_arc(cr, t.x, t.y, i < 16 ? 5 : i < 23 ? 6.5 : 8, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, c[0], c[1], c[2]);
        cairo_fill(cr);
        char label[8];
        std::snprintf(label, sizeof label, "%d", i);
        cairo_move_to(cr, t.x + 7, t.y - 5);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_show_text(cr, label);
    }
    char title[48];
    std::snprintf(title, sizeof title, "level %d  seed %d  shapes %zu", table.level, PinballLevelSeed(table.level),
                  table.shapes.size());
    cairo_set_font_size(cr, 13);
    cairo_move_to(cr, 190, 40);
    cairo_show_text(cr, title);
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dat = std::string(PINBALL_TABLES_SOURCE_DIR) + "/dat";
    std::string preview = std::string(PINBALL_TABLES_SOURCE_DIR) + "/build/pinball-tables";
    bool wantPreview = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--dat" && i + 1 < argc) dat = argv[++i];
        else if (a == "--preview" && i + 1 < argc) preview = argv[++i];
        else if (a == "--no-preview") wantPreview = false;
        else {
            std::fprintf(stderr, "usage: pinball-tables [--dat DIR] [--preview DIR | --no-preview]\n");
            return 2;
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(dat, ec);
    if (wantPreview) std::filesystem::create_directories(preview, ec);
    bool ok = true;
    for (int level = 1; level <= 10; ++level) {
        Table table;
        if (!LayOut(level, table)) {
            std::fprintf(stderr, "pinball-tables: no layout for level %d passes the checks\n", level);
            ok = false;
            continue;
        }
        const std::string path = dat + "/l" + std::to_string(level) + ".tab";
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << PinballTableText(table.shapes);
            if (!out) {
                std::fprintf(stderr, "pinball-tables: cannot write %s\n", path.c_str());
                ok = false;
                continue;
            }
        }
        // What the game reads back must pass too.
        Table readBack = table;
        readBack.shapes = ReadPinballTableFile(path);
        readBack.targets = PlacePinballTargets(PinballLevelSeed(level), readBack.shapes);
        if (readBack.shapes.size() != table.shapes.size() || !Check(readBack)) {
            std::fprintf(stderr, "pinball-tables: %s does not read back as laid out\n", path.c_str());
            ok = false;
        }
        if (wantPreview) {
            const std::string picture = preview + "/l" + std::to_string(level) + ".png";
            if (!WritePreview(readBack, picture)) {
                std::fprintf(stderr, "pinball-tables: cannot write %s\n", picture.c_str());
                ok = false;
            }
        }
        std::printf("level %d: %zu shapes, 25 targets reachable -> %s\n", level, table.shapes.size(), path.c_str());
    }
    return ok ? 0 : 1;
}
