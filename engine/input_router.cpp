/*
 * Turns window events into calls on the InputHandler, keeping the shared typed-character ring and
 * the pointer position up to date; the pointer is kept even while no handler is set. Keys pass
 * through KeyDown and KeyUp, text goes through TextTyped into CharTyped, and two button flags
 * decide when the capture callback fires.
 */
#include "engine/input_router.h"

#include <algorithm>
#include <cstdint>

void ScreenFromWindow(const ViewportRect& viewport, int screenWidth, int screenHeight, int windowX, int windowY,
                      int& x, int& y) {
    // The 64-bit product keeps large coordinates from overflowing. E.g. a 600-pixel-wide viewport
    // at x 100 on an 800-pixel screen maps window x 400 to (400 − 100) × 800 ÷ 600 = 400. A
    // zero-sized viewport passes window coordinates through unchanged.
    x = viewport.width > 0
            ? static_cast<int>(static_cast<int64_t>(windowX - viewport.x) * screenWidth / viewport.width)
            : windowX;
    y = viewport.height > 0
            ? static_cast<int>(static_cast<int64_t>(windowY - viewport.y) * screenHeight / viewport.height)
            : windowY;
}

InputRouter::InputRouter(TypedCharRing& typedChars, PointerPosition& pointer, int screenWidth, int screenHeight)
    : typedChars_(typedChars), pointer_(pointer), screenWidth_(screenWidth), screenHeight_(screenHeight) {}

void InputRouter::KeyDown(int virtualKey, int typedChar) {
    if (!handler_) return;
    // The key-down comes first: Enter focuses the chat field before its 13 reaches the field.
    if (virtualKey != 0) handler_->onKey(virtualKey, true);
    if (typedChar != 0) CharTyped(typedChar);
}

void InputRouter::KeyUp(int virtualKey) {
    if (handler_ && virtualKey != 0) handler_->onKey(virtualKey, false);
}

void InputRouter::TextTyped(const char* utf8) {
    ForEachTypedCharacter(utf8, [this](int ch) { CharTyped(ch); });
}

void InputRouter::CharTyped(int ch) {
    if (!handler_) return;
    typedChars_.Push(ch);  // a full ring drops it; the handler still hears it
    handler_->onChar(ch);
}

void InputRouter::MouseMoved(int x, int y) {
    pointer_.x = std::clamp(x, 0, screenWidth_ - 1);
    pointer_.y = std::clamp(y, 0, screenHeight_ - 1);
    if (handler_) handler_->onMouseMove(pointer_.x, pointer_.y);
}

void InputRouter::MouseButton(bool isLeft, bool isDown) {
    bool& held = isLeft ? leftHeld_ : rightHeld_;
    if (isDown) {
        // This is tested before held is set, so only the first button of a pair captures. E.g.
        // left down captures, right down does not, left up keeps the capture, and right up frees
        // it.
        const bool first = !Captured();
        held = true;
        if (first && capture_) capture_(true);
        if (handler_) handler_->onMouseButton(isLeft, true);
    } else {
        if (!held) return;  // the press happened elsewhere (before the window had the mouse)
        held = false;
        if (handler_) handler_->onMouseButton(isLeft, false);
        if (!Captured() && capture_) capture_(false);
    }
}
