/*
 * Shows either the credits or a help page. The text is read into text_ once on Enter and drawn on
 * each Draw with a Continue button that closes the page.
 */
#include <cstdio>

#include "client/client_game.h"
#include "client/dialog_frame.h"
#include "client/dialog_text.h"
#include "client/dialogs.h"
#include "engine/draw_context.h"

Routine* TextPageDialog::run(RoutineEvent event) {
    if (event == RoutineEvent::Enter) {
        if (kind_ == Kind::Credits) {
            ReadDialogText("dat\\credits.dat", text_);
        } else {
            char name[40];
            // For example, help page 3 is read from "dat\help3.txt".
            std::snprintf(name, sizeof name, "dat\\help%d.txt", helpPage_);
            ReadDialogText(name, text_);
        }
        return this;
    }
    if (event != RoutineEvent::Draw) return this;
    DrawContext& context = game_.context();
    DrawDialogBackground(context, 20, 20, 780, 630);
    // Credits get a slightly larger text area, 24 to 776, than help pages, 34 to 766.
    if (kind_ == Kind::Credits) {
        DrawDialogText(context, text_.c_str(), 1, 24, 24, 776, 576, false);
    } else {
        DrawDialogText(context, text_.c_str(), 1, 34, 34, 766, 566, false);
    }
    Widgets& widgets = game_.widgets();
    widgets.layout().set(300, 540, 500, 575);
    if (widgets.textButton(dialog_ids::kContinue, "Continue", 2, true)) return close();
    return this;
}
