// Random bytes as a pinball table file: the shapes read must be few, whole and finite, with
// boxes around their corners, and placing the targets among them must end inside the table.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "base/debug_output.h"
#include "model/pinball_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (SetDebugOutput(DebugTarget::Off), true);
    (void)quiet;
    FILE* file = size > 0 ? fmemopen(const_cast<uint8_t*>(data), size, "rb") : nullptr;
    const std::vector<TableShape> shapes = ReadPinballTable(file);
    if (file) std::fclose(file);

    if (shapes.size() > static_cast<size_t>(kTableMaxShapes)) std::abort();
    for (const TableShape& s : shapes) {
        if (s.kind != kTableShapeBlocksTargets && s.kind != kTableShapeBumper) std::abort();
        if (s.corners.size() < static_cast<size_t>(kTableShapeMinCorners) ||
            s.corners.size() > static_cast<size_t>(kTableShapeMaxCorners)) {
            std::abort();
        }
        for (const Point2& c : s.corners) {
            if (!std::isfinite(c.x) || !std::isfinite(c.y)) std::abort();
            if (c.x < s.left || c.x > s.right || c.y < s.top || c.y > s.bottom) std::abort();
        }
    }
    // Placement is capped per target; few corners keep each run short.
    size_t corners = 0;
    for (const TableShape& s : shapes) corners += s.corners.size();
    if (corners <= 40) {
        const PinballTargets targets = PlacePinballTargets(static_cast<int32_t>(size), shapes);
        for (const PinballTarget& t : targets) {
            if (!PointInPolygon(kPinballOutlineCorners, kPinballOutline, t.x, t.y)) std::abort();
        }
    }
    return 0;
}
