/*
 * Builds a pinball level's table: it reads the level's shape file into TableShapes with bounding
 * boxes, writes shapes back in the same text form, and scatters the 25 targets. ReadPinballTable
 * stops at the list's end or at damage that leaves the rest unreadable. A shape it read in full
 * but cannot use is skipped, and reading continues. PlacePinballTargets seeds a fresh generator
 * from the level and tests each drawn place with TargetPlaceAllowed. The same seed and shapes
 * therefore always give the same targets.
 */
#include "model/pinball_table.h"

#include <algorithm>
#include <cmath>

#include "base/c_random.h"
#include "base/debug_output.h"

const Point2 kPinballOutline[kPinballOutlineCorners] = {
    {14, 100}, {31, 60},   {71, 20},   {111, 3},   {411, 3},   {451, 20},  {491, 60},
    {508, 100}, {508, 400}, {341, 560}, {341, 598}, {181, 598}, {181, 560}, {14, 400}};

namespace {
constexpr int32_t kLevelSeeds[10] = {7, 9, 26, 32, 47, 49, 52, 76, 100, 169};
}

// Example: level 0 takes seed 7 and level 15 takes seed 169.
int32_t PinballLevelSeed(int32_t level) { return kLevelSeeds[std::clamp(level, 1, 10) - 1]; }

// The level is not clamped here: level 12 names "dat\l12.tab" though its seed is level 10's.
std::string PinballTableName(int32_t level) { return "dat\\l" + std::to_string(level) + ".tab"; }

void ComputeShapeBox(TableShape& shape) {
    if (shape.corners.empty()) return;
    // Starting from the first corner keeps the origin out of the box.
    shape.left = shape.right = shape.corners[0].x;
    shape.top = shape.bottom = shape.corners[0].y;
    for (const Point2& c : shape.corners) {
        shape.left = std::min(shape.left, c.x);
        shape.right = std::max(shape.right, c.x);
        shape.top = std::min(shape.top, c.y);
        shape.bottom = std::max(shape.bottom, c.y);
    }
}

std::vector<TableShape> ReadPinballTable(std::FILE* file) {
    std::vector<TableShape> shapes;
    if (!file) return shapes;
    for (;;) {
        int kind = 0, count = 0;
        // A kind of 0 or less, a non-number or the file's end stops reading without a log line.
        if (std::fscanf(file, "%d", &kind) != 1 || kind <= 0) break;
        if (std::fscanf(file, "%d", &count) != 1) {
            DebugPrintLine("Client Error: pinball table shape %zu has no corner count", shapes.size());
            break;
        }
        // The corners are still unread, so reading on would take them for kinds; hence this breaks
        // rather than skips.
        if (count < kTableShapeMinCorners || count > kTableShapeMaxCorners) {
            DebugPrintLine("Client Error: pinball table shape %zu has %d corners, not %d-%d; the rest is not read",
                           shapes.size(), count, kTableShapeMinCorners, kTableShapeMaxCorners);
            break;
        }
        if (shapes.size() >= static_cast<size_t>(kTableMaxShapes)) {
            DebugPrintLine("Client Error: pinball table has more than %d shapes; the rest is not read",
                           kTableMaxShapes);
            break;
        }
        TableShape shape;
        shape.kind = kind;
        bool complete = true, finite = true;
        for (int i = 0; i < count; ++i) {
            float x = 0.0f, y = 0.0f;
            if (std::fscanf(file, "%f %f", &x, &y) != 2) {
                complete = false;
                break;
            }
            // The remaining corners are still read after a bad one, so the file stays positioned
            // at the next shape and continue is sound.
            finite = finite && std::isfinite(x) && std::isfinite(y);
            shape.corners.push_back({x, y});
        }
        if (!complete) {
            DebugPrintLine("Client Error: pinball table shape %zu is cut short and dropped", shapes.size());
            break;
        }
        if (!finite) {
            DebugPrintLine("Client Error: pinball table shape %zu has a corner that is not a number; dropped",
                           shapes.size());
            continue;
        }
        // A whole shape of an unknown kind is skipped, but the next shape is still read.
        if (kind != kTableShapeBlocksTargets && kind != kTableShapeBumper) {
            DebugPrintLine("Client Error: pinball table shape %zu is of kind %d, not 3 or 4; dropped", shapes.size(),
                           kind);
            continue;
        }
        ComputeShapeBox(shape);
        shapes.push_back(std::move(shape));
    }
    return shapes;
}

std::vector<TableShape> ReadPinballTableFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file) return {};
    std::vector<TableShape> shapes = ReadPinballTable(file);
    std::fclose(file);
    return shapes;
}

std::string PinballTableText(const std::vector<TableShape>& shapes) {
    std::string text;
    char line[64];
    for (const TableShape& shape : shapes) {
        std::snprintf(line, sizeof line, "%d %zu\n", shape.kind, shape.corners.size());
        text += line;
        for (const Point2& c : shape.corners) {
            // Two decimals are written, so a corner at 1.234 reads back as 1.23.
            std::snprintf(line, sizeof line, "%.2f %.2f\n", static_cast<double>(c.x), static_cast<double>(c.y));
            text += line;
        }
    }
    // The closing kind 0 makes the reader stop here rather than at the file's end.
    text += "0\n";
    return text;
}

bool TargetPlaceAllowed(const std::vector<TableShape>& shapes, float x, float y) {
    if (!PointInPolygon(kPinballOutlineCorners, kPinballOutline, x, y)) return false;
    for (const TableShape& shape : shapes) {
        // Bumpers (kind 4) do not keep targets out.
        if (shape.kind != kTableShapeBlocksTargets) continue;
        if (PointInPolygon(static_cast<int>(shape.corners.size()), shape.corners.data(), x, y)) return false;
    }
    return true;
}

PinballTargets PlacePinballTargets(int32_t seed, const std::vector<TableShape>& shapes) {
    // A new generator each call makes the layout depend only on the seed and the shapes.
    CRandom random(static_cast<uint32_t>(seed));
    PinballTargets targets{};
    for (int i = 0; i < kPinballTargets; ++i) {
        bool placed = false;
        PinballTarget inOutline{261.0f, 300.0f, false};  // the table's middle if no draw lands inside
        for (int attempt = 0; attempt < kTargetTries && !placed; ++attempt) {
            // Each attempt takes x before y; changing the order or count of Next calls changes
            // every level's layout.
            const float x = static_cast<float>(random.Next()) * 0.0244148f;
            const float y = static_cast<float>(random.Next()) * 0.0152593f;
            if (TargetPlaceAllowed(shapes, x, y)) {
                targets[i] = {x, y, false};
                placed = true;
            } else if (PointInPolygon(kPinballOutlineCorners, kPinballOutline, x, y)) {
                inOutline = {x, y, false};
            }
        }
        if (!placed) {
            DebugPrintLine("Client Error: pinball target %d found no free place in %d tries; put at (%.0f, %.0f)", i,
                           kTargetTries, static_cast<double>(inOutline.x), static_cast<double>(inOutline.y));
            targets[i] = inOutline;
        }
    }
    return targets;
}

// There are 16 one-point, 7 five-point and 2 twenty-point targets, 91 points in all.
int32_t PinballTargetPoints(int index) { return index < 16 ? 1 : index < 23 ? 5 : 20; }
