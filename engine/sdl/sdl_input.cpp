/*
 * Translates one SDL event into calls on the input router: key codes go through the key tables,
 * window mouse positions become screen coordinates through the letterbox viewport, and the return
 * value tells the caller whether the event counted as input.
 */
#include "engine/sdl/sdl_input.h"

#include "engine/sdl/sdl_keys.h"

bool RouteSdlEvent(const SDL_Event& event, InputRouter& router, const ViewportRect& viewport, int screenWidth,
                   int screenHeight) {
    switch (event.type) {
    case SDL_KEYDOWN:
        // The control character travels with the key-down itself, so the key-down events SDL sends
        // while a key is held type it again.
        router.KeyDown(VirtualKeyFromSdl(event.key.keysym.sym), CharacterForKeyDown(event.key.keysym.sym));
        return true;
    case SDL_KEYUP:
        router.KeyUp(VirtualKeyFromSdl(event.key.keysym.sym));
        return true;
    case SDL_TEXTINPUT:
        router.TextTyped(event.text.text);
        return true;
    case SDL_MOUSEMOTION: {
        int x = 0, y = 0;
        ScreenFromWindow(viewport, screenWidth, screenHeight, event.motion.x, event.motion.y, x, y);
        router.MouseMoved(x, y);
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // The middle button and the others are not the game's.
        if (event.button.button == SDL_BUTTON_LEFT || event.button.button == SDL_BUTTON_RIGHT) {
            // The first argument is true for the left button and false for the right; the second
            // is true on a press and false on a release.
            router.MouseButton(event.button.button == SDL_BUTTON_LEFT, event.type == SDL_MOUSEBUTTONDOWN);
        }
        return true;
    case SDL_MOUSEWHEEL:
    // Wheel and text-composition events count as input but reach no handler.
    case SDL_TEXTEDITING:
        return true;
    default:
        return false;
    }
}
