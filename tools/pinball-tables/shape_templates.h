#pragma once
// The two pinball table shapes as their pictures show them, in the picture's own frame
// (origin at the picture's centre, y down), corners counter-clockwise on screen. The table
// tool places copies of them; artgen paints the pictures from the same corners, so every
// shape on a table lies exactly under its picture.
//
// The bumper (kind 4, pinballObj1.png, 64 x 64) is drawn unturned on the middle of its
// corners' bounding box, so a table holds shifted copies of it.
// The wedge (kind 3, pinballObj2.png, 128 x 128) is drawn turned and placed from its first
// two corners: corner 0 sits at (48, 61) of the picture and the side to corner 1 leaves it
// 0.69 radians from straight up, so a table holds turned and shifted copies of it.

#include <cmath>

namespace pinball_shapes {

inline constexpr int kBumperSize = 64;
inline constexpr int kBumperCorners = 8;
inline constexpr double kBumperRadius = 22.0;
// Corner k at angle (k + 0.5) * 45 degrees, going from straight down towards the right.
inline void BumperCorner(int k, double& x, double& y) {
    const double a = (k + 0.5) * 3.14159265358979 / 4.0;
    x = kBumperRadius * std::sin(a);
    y = kBumperRadius * std::cos(a);
}

inline constexpr int kWedgeSize = 128;
inline constexpr int kWedgeCorners = 4;
inline constexpr double kWedgeFirstSide = 20.0;
inline constexpr double kWedge[kWedgeCorners][2] = {
    {48.0, 61.0},
    {48.0 + 0.6365 * kWedgeFirstSide, 61.0 - 0.7712 * kWedgeFirstSide},
    {-2.0, -26.0},
    {-30.0, 38.0},
};

}  // namespace pinball_shapes
