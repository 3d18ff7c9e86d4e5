/*
 * Plane geometry helpers in screen coordinates: distances, angle wrapping and steering, clamps,
 * rectangle ordering, a Catmull-Rom spline point and an even-odd polygon test. Angle inputs go
 * through Reduce first, so the wrapping loops run only a few times.
 */
#include "base/geometry.h"

#include <cmath>
#include <utility>

namespace {
// Angles from the network or files may be huge or not numbers at all; the wrapping loops
// below would then never end. Such angles are first brought near the range with fmod.
constexpr float kLoopLimit = 1000.0f;

float Reduce(float angle) {
    if (!std::isfinite(angle)) return 0.0f;
    // fmod keeps the sign and leaves the angle within (-2pi, 2pi); a non-finite angle becomes 0.
    if (std::fabs(angle) > kLoopLimit) angle = std::fmod(angle, kTwoPi);
    return angle;
}
}  // namespace

float Distance(float x1, float y1, float x2, float y2) {
    const float dx = x1 - x2;
    const float dy = y1 - y2;
    return std::sqrt(dx * dx + dy * dy);
}

bool WithinRadius(float r, float x1, float y1, float x2, float y2) {
    const float dx = x1 - x2;
    const float dy = y1 - y2;
    // Strict: a point exactly at distance r is outside.
    return r * r > dx * dx + dy * dy;
}

float WrapAngle2Pi(float angle) {
    angle = Reduce(angle);
    while (angle < 0.0f) angle += kTwoPi;
    while (angle >= kTwoPi) angle -= kTwoPi;
    return angle;
}

float WrapAnglePi(float angle) {
    angle = Reduce(angle);
    while (angle > kPi) angle -= kTwoPi;
    while (angle <= -kPi) angle += kTwoPi;
    return angle;
}

float TurnToward(float x1, float y1, float x2, float y2, float current, float step) {
    current = Reduce(current);
    // atan2(dx, -dy) matches the heading convention: a target straight up gives 0, one to the
    // right gives pi/2.
    float target = std::atan2(x2 - x1, y1 - y2);
    if (!std::isfinite(target)) target = 0.0f;
    // Target is first given the same sign as current, then kept within 2pi of it.
    if (target < 0.0f && current >= 0.0f) {
        while (target < 0.0f) target += kTwoPi;
    } else if (target >= 0.0f && current < 0.0f) {
        while (target >= 0.0f) target -= kTwoPi;
    }
    while (current - target > kTwoPi) target += kTwoPi;
    while (target - current > kTwoPi) target -= kTwoPi;
    float d = target - current;
    // Takes the shorter way: current 3.0 with target 3.28 (from -3.0) gives d = 0.28, not a turn
    // of almost 2pi.
    if (d > kPi) {
        target -= kTwoPi;
    } else if (d < -kPi) {
        target += kTwoPi;
    }
    d = target - current;
    // With a positive step the result is a turn relative to current; otherwise it is an absolute
    // heading.
    if (step > 0.0f) {
        if (d > step) return step;
        if (d < -step) return -step;
        return d;
    }
    return target;
}

int ClampInt(int value, int low, int high) {
    if (value < low) value = low;
    if (value > high) value = high;
    return value;
}

float ClampFloat(float value, float low, float high) {
    if (value < low) value = low;
    if (value > high) value = high;
    return value;
}

void NormalizeRect(IntRect& rect) {
    if (rect.left > rect.right) std::swap(rect.left, rect.right);
    if (rect.top > rect.bottom) std::swap(rect.top, rect.bottom);
}

Point2 CatmullRomPoint(float t, Point2 p0, Point2 p1, Point2 p2, Point2 p3) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    auto coordinate = [&](float c0, float c1, float c2, float c3) {
        // At t = 0 this gives c1 and at t = 1 it gives c2, so the segment passes through p1 and
        // p2.
        return 0.5f * (2.0f * c1 + (c2 - c0) * t + (2.0f * c0 - 5.0f * c1 + 4.0f * c2 - c3) * t2 +
                       (-c0 + 3.0f * c1 - 3.0f * c2 + c3) * t3);
    };
    return Point2{coordinate(p0.x, p1.x, p2.x, p3.x), coordinate(p0.y, p1.y, p2.y, p3.y)};
}

bool PointInPolygon(int count, const Point2* points, float px, float py) {
    bool inside = false;
    // j trails i, so every edge is visited, including the one from the last point to the first; a
    // count of 0 gives false.
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const Point2& a = points[i];
        const Point2& b = points[j];
        // The half-open test counts a crossing at a vertex once and skips horizontal edges, so b.y
        // − a.y is never zero in the division.
        if (((a.y <= py && py < b.y) || (b.y <= py && py < a.y)) &&
            px < a.x + (py - a.y) * (b.x - a.x) / (b.y - a.y)) {
            inside = !inside;
        }
    }
    return inside;
}
