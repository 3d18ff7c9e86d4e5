#pragma once
// SDL key codes as the game's input handlers take them: Windows virtual-key codes, and the
// control character a key press also types.

#include <SDL2/SDL_keycode.h>

// The virtual-key code for an SDL key, or 0 for keys the game never sees (Alt and F10, which
// the window system keeps for itself). Keys without a code of their own get one above 255.
int VirtualKeyFromSdl(SDL_Keycode key);

// The character a key press also types (Backspace 8, Tab 9, Enter 13, Escape 27), or 0. The
// caller sends it after the key-down, repeats included.
int CharacterForKeyDown(SDL_Keycode key);
