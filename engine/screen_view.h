#pragma once
// The world-to-screen view shared by the screens and minigames that scroll or zoom.

struct ScreenView {
    float centreX = 400.0f;
    float centreY = 300.0f;
    float zoom = 1.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
};

extern ScreenView screenView;

inline constexpr int kScreenWidth = 800;
inline constexpr int kScreenHeight = 600;

// World coordinates to screen pixels through screenView.
float ScreenX(float x);
float ScreenY(float y);
