#pragma once
// Routes window input to the game in the order and form the game expects, whatever window
// system delivers it: key-downs before the characters they type, typed characters into the
// ring the text fields read, mouse positions in screen pixels clamped to the screen, and the
// mouse captured while a button is held. Input reaches the handler only while one is set.

#include <functional>

#include "engine/input_handler.h"
#include "engine/pointer_position.h"
#include "engine/typed_chars.h"

// Where the game's screen lies in the window (letterboxed in full screen), in window pixels.
struct ViewportRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// A window pixel as a screen pixel (the letterbox taken out), not yet clamped.
void ScreenFromWindow(const ViewportRect& viewport, int screenWidth, int screenHeight, int windowX, int windowY,
                      int& x, int& y);

class InputRouter {
public:
    InputRouter(TypedCharRing& typedChars, PointerPosition& pointer, int screenWidth = 800, int screenHeight = 600);

    // The game while it exists; null drops input (positions are still kept).
    void SetHandler(InputHandler* handler) { handler_ = handler; }
    InputHandler* Handler() const { return handler_; }
    // How the window captures the mouse (true) and lets it go (false).
    void SetCapture(std::function<void(bool)> capture) { capture_ = std::move(capture); }

    // A key went down (or repeats): onKey for a virtual key that is not 0, then the character
    // the key types (0 for none), into the ring and to onChar.
    void KeyDown(int virtualKey, int typedChar);
    void KeyUp(int virtualKey);
    // Text typed as UTF-8: each character 32 .. 126 into the ring and to onChar.
    void TextTyped(const char* utf8);
    // A character typed, as KeyDown and TextTyped deliver them.
    void CharTyped(int ch);
    // Screen pixels; clamped to the screen, kept as the pointer position, then onMouseMove.
    void MouseMoved(int x, int y);
    // Left or right button; the first button down captures the mouse, the last one up frees it.
    void MouseButton(bool isLeft, bool isDown);

    bool Captured() const { return leftHeld_ || rightHeld_; }

private:
    TypedCharRing& typedChars_;
    PointerPosition& pointer_;
    int screenWidth_;
    int screenHeight_;
    InputHandler* handler_ = nullptr;
    std::function<void(bool)> capture_;
    bool leftHeld_ = false;
    bool rightHeld_ = false;
};
