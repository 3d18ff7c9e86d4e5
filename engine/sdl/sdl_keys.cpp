/*
 * Maps SDL key codes onto the virtual-key numbers the game's handlers compare against. Named keys
 * come from a table, letters, digits and function keys from ranges, and every remaining key is
 * pushed above 255 so it cannot match a table code. A second table gives the control character
 * that a key press also types.
 */
#include "engine/sdl/sdl_keys.h"

int VirtualKeyFromSdl(SDL_Keycode key) {
    switch (key) {
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return 16;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return 17;
    case SDLK_LALT:
    case SDLK_RALT:
    // Both Alt keys and F10 give 0, so the game receives no code of its own for them.
    case SDLK_F10: return 0;
    case SDLK_PAUSE: return 19;
    case SDLK_CAPSLOCK: return 20;
    case SDLK_ESCAPE: return 27;
    case SDLK_SPACE: return 32;
    case SDLK_PAGEUP: return 33;
    case SDLK_PAGEDOWN: return 34;
    case SDLK_END: return 35;
    case SDLK_HOME: return 36;
    case SDLK_LEFT: return 37;
    case SDLK_UP: return 38;
    case SDLK_RIGHT: return 39;
    case SDLK_DOWN: return 40;
    case SDLK_INSERT: return 45;
    case SDLK_DELETE: return 46;
    case SDLK_KP_0: return 96;
    case SDLK_KP_1: return 97;
    case SDLK_KP_2: return 98;
    case SDLK_KP_3: return 99;
    case SDLK_KP_4: return 100;
    case SDLK_KP_5: return 101;
    case SDLK_KP_6: return 102;
    case SDLK_KP_7: return 103;
    case SDLK_KP_8: return 104;
    case SDLK_KP_9: return 105;
    case SDLK_KP_MULTIPLY: return 106;
    case SDLK_KP_PLUS: return 107;
    case SDLK_KP_MINUS: return 109;
    case SDLK_KP_PERIOD: return 110;
    case SDLK_KP_DIVIDE: return 111;
    case SDLK_SEMICOLON: return 186;
    case SDLK_EQUALS: return 187;
    case SDLK_COMMA: return 188;
    case SDLK_MINUS: return 189;
    case SDLK_PERIOD: return 190;
    case SDLK_SLASH: return 191;
    case SDLK_BACKQUOTE: return 192;
    case SDLK_LEFTBRACKET: return 219;
    case SDLK_BACKSLASH: return 220;
    case SDLK_RIGHTBRACKET: return 221;
    case SDLK_QUOTE: return 222;
    default: break;
    }
    // SDL letter codes are lower-case ASCII; the result is the upper-case letter, so SDLK_c gives
    // 'A' + 2, which is 'C'.
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    // F1 .. F9 are consecutive in SDL, so F3 gives 112 + 2 = 114; F10 has already returned from
    // the switch above.
    if (key >= SDLK_F1 && key <= SDLK_F9) return 112 + (key - SDLK_F1);
    if (key == SDLK_F11) return 122;
    if (key == SDLK_F12) return 123;
    if (key == SDLK_UNKNOWN) return 0x100;
    // Some other key: a code of its own, never one of the codes above.
    return 0x100 + static_cast<int>(key & 0xFFFF) + (key & SDLK_SCANCODE_MASK ? 0x10000 : 0);
}

// Only these keys type a character; every other key gives 0.
int CharacterForKeyDown(SDL_Keycode key) {
    switch (key) {
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    default: return 0;
    }
}
