/*
 * Drawing helpers the dialogs share: a stretched background picture, text in the dialog colour,
 * and the close step through which dialog routines end.
 */
#include "client/dialog_frame.h"

#include "client/client_game.h"
#include "client/dialogs.h"
#include "engine/draw_context.h"

void DrawDialogBackground(DrawContext& context, int left, int top, int right, int bottom) {
    // Nothing is drawn if the background picture does not load.
    if (Picture* background = context.GetPicture("dat\\dialogue.png")) {
        context.DrawStretched(background, static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
                              static_cast<float>(bottom), 0xFFFFFFFFu, true);
    }
}

void DrawDialogText(DrawContext& context, const char* text, int fontSlot, int left, int top, int right, int bottom,
                    bool centre) {
    context.DrawText(text, fontSlot, kDialogTextRed, kDialogTextGreen, kDialogTextBlue, 255, static_cast<float>(left),
                     static_cast<float>(top), static_cast<float>(right), static_cast<float>(bottom), centre, false);
}

// Returns this so that a run handler can end with return close();.
Routine* DialogRoutine::close() {
    game_.dialogs().close();
    return this;
}
