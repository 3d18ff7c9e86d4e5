#pragma once
// What receives the window's input: the game client (and tools) implement it.

class InputHandler {
public:
    virtual ~InputHandler() = default;
    // Windows virtual-key codes (Enter 13, Escape 27, arrows 37 .. 40, letters 65 .. 90, ...).
    virtual void onKey(int virtualKey, bool isDown) = 0;
    // One typed character: 32 .. 126, or 8, 9, 13, 27 typed by Backspace, Tab, Enter and Escape.
    virtual void onChar(int ch) = 0;
    // Screen pixels, within 0 .. 799 and 0 .. 599.
    virtual void onMouseMove(int x, int y) = 0;
    virtual void onMouseButton(bool isLeft, bool isDown) = 0;
};
