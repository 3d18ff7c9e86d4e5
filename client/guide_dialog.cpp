/*
 * Shows the guide's current message. Continue marks the first queued message done and closes, and
 * retireDone drops it from the queue later.
 */
#include "client/client_game.h"
#include "client/dialog_frame.h"
#include "client/dialogs.h"

Routine* GuideDialog::run(RoutineEvent event) {
    if (event != RoutineEvent::Draw) return this;
    DrawDialogBackground(game_.context(), 100, 100, 700, 500);
    Widgets& widgets = game_.widgets();
    widgets.layout().set(275, 400, 525, 440);
    if (widgets.textButton(dialog_ids::kContinue, "Continue", 2, true)) {
        // first() is null on an empty queue, so Continue then only closes.
        if (GuideMessage* first = game_.guide().first()) first->done = true;
        return close();
    }
    return this;
}
