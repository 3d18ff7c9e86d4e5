/*
 * Moves a box in whole box-plus-gap steps or in pixels; step reads the current size, so a box 20
 * wide steps 24 across.
 */
#include "uikit/layout_rect.h"

void LayoutRect::set(int newLeft, int newTop, int newRight, int newBottom) {
    left = newLeft;
    top = newTop;
    right = newRight;
    bottom = newBottom;
}

void LayoutRect::step(int dx, int dy) {
    offset(dx * (width() + gapX), dy * (height() + gapY));
}

void LayoutRect::offset(int dx, int dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
}
