#pragma once
// Keyboard and text input in the form the game's input handlers take: Windows virtual-key
// codes for key events and single printable characters for typing.

#include <SDL2/SDL_keycode.h>

#include <cstdint>
#include <functional>

// The virtual-key code for an SDL key, or 0 for keys the game never sees (Alt and F10, which
// the window system keeps for itself). Keys without a code of their own get one above 255.
int VirtualKeyFromSdl(SDL_Keycode key);

// The character a key press also types (Backspace 8, Tab 9, Enter 13, Escape 27), or 0. The
// caller sends it after the key-down, repeats included.
int CharacterForKeyDown(SDL_Keycode key);

// Calls onChar once per character of a UTF-8 text-input event, passing only 32 .. 126; any
// other character (and its continuation bytes) is dropped.
void ForEachTypedCharacter(const char* utf8, const std::function<void(int)>& onChar);

// The ring of typed characters text fields take from: 1000 entries, holding at most 999.
class TypedCharRing {
public:
    static constexpr int kSize = 1000;
    bool Push(int32_t ch);  // false (dropped) when full
    bool Pop(int32_t& ch);
    int Count() const { return (head_ - tail_ + kSize) % kSize; }
    void Clear() { head_ = tail_ = 0; }

private:
    int32_t chars_[kSize] = {};
    int head_ = 0;
    int tail_ = 0;
};
