#pragma once
// The world-to-screen view of the screens and minigames that scroll or zoom.

inline constexpr int kScreenWidth = 800;
inline constexpr int kScreenHeight = 600;

struct ScreenView {
    float centreX = 400.0f;
    float centreY = 300.0f;
    float zoom = 1.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;

    // World coordinates to screen pixels.
    float ScreenX(float x) const;
    float ScreenY(float y) const;
};
