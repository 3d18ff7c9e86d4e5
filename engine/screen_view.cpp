#include "engine/screen_view.h"

ScreenView screenView;

float ScreenX(float x) {
    return static_cast<float>(kScreenWidth / 2) + (x - screenView.centreX) * screenView.zoom + screenView.offsetX;
}

float ScreenY(float y) {
    return static_cast<float>(kScreenHeight / 2) + (y - screenView.centreY) * screenView.zoom + screenView.offsetY;
}
