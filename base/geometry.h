#pragma once
// 2D points, angles and shapes shared by server and client. Screen coordinates: x to the
// right, y downwards; angles in radians, 0 pointing up the screen, growing clockwise.

#include <cstdint>

inline constexpr float kPi = 3.1415927f;
inline constexpr float kTwoPi = 6.2831855f;

struct Point2 {
    float x = 0.0f;
    float y = 0.0f;
};

struct IntRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

float Distance(float x1, float y1, float x2, float y2);
// r * r > squared distance, strictly.
bool WithinRadius(float r, float x1, float y1, float x2, float y2);

// Result in [0, 2pi).
float WrapAngle2Pi(float angle);
// Result in (-pi, pi].
float WrapAnglePi(float angle);

// With step > 0: the signed turn, limited to [-step, step], that brings heading current
// toward the heading from (x1, y1) to (x2, y2) the shorter way. With step <= 0: that
// heading itself, expressed within pi of current.
float TurnToward(float x1, float y1, float x2, float y2, float current, float step);

// Raise to low, then lower to high (so when low > high the result is high).
int ClampInt(int value, int low, int high);
float ClampFloat(float value, float low, float high);

void NormalizeRect(IntRect& rect);

// The point at t in [0, 1] of the Catmull-Rom segment from p1 (t = 0) to p2 (t = 1).
Point2 CatmullRomPoint(float t, Point2 p0, Point2 p1, Point2 p2, Point2 p3);

// Even-odd rule; the last point connects back to the first.
bool PointInPolygon(int count, const Point2* points, float px, float py);
