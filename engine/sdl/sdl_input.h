#pragma once
// SDL events into the input router: key codes as virtual keys, the control characters that
// Backspace, Tab, Enter and Escape type (after their key-down, repeats included), text input,
// mouse positions out of the window's letterbox, and the left and right buttons.

#include <SDL2/SDL_events.h>

#include "engine/input_router.h"

// True when the event was input (handled or deliberately ignored), false for anything else.
bool RouteSdlEvent(const SDL_Event& event, InputRouter& router, const ViewportRect& viewport, int screenWidth,
                   int screenHeight);
