#pragma once
// The mouse position in screen pixels, as the last mouse move left it.

struct PointerPosition {
    int x = -100;  // before the first move
    int y = -100;
};
