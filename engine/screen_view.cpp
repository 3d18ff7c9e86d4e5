/*
 * Maps world coordinates to screen pixels: zoom about the view centre, then offset.
 */
#include "engine/screen_view.h"

float ScreenView::ScreenX(float x) const {
    return static_cast<float>(kScreenWidth / 2) + (x - centreX) * zoom + offsetX;
}

float ScreenView::ScreenY(float y) const {
    return static_cast<float>(kScreenHeight / 2) + (y - centreY) * zoom + offsetY;
}
