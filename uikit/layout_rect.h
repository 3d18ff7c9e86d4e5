#pragma once
// The box text buttons, area buttons and text fields fill. Callers set it, draw a widget,
// step it on and draw the next one.

struct LayoutRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int gapX = 4, gapY = 4;

    void set(int newLeft, int newTop, int newRight, int newBottom);
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    // Moves by dx box widths plus gaps across and dy box heights plus gaps down.
    void step(int dx, int dy);
    // Moves by pixels.
    void offset(int dx, int dy);
};
