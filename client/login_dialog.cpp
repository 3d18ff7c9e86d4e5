/*
 * The log-in dialog: help text, name and password fields, and Log In and Cancel buttons. When a
 * field's widget reports true and both fields hold text, logOn plays the click, connects and
 * closes the dialogs. When the other field is still empty, keyboard focus moves to it instead. Log
 * In does nothing until both fields have text.
 */
#include "client/client_game.h"
#include "client/dialog_frame.h"
#include "client/dialogs.h"
#include "engine/draw_context.h"

namespace {
constexpr const char* kLogInText =
    "For returning pet owners, simply type\nin your username and password, then click on Log In.\n\nIf you've never "
    "played before, then choose a username and\npassword, and type them in.  Click the Log In button, and\nyour "
    "account will be automatically created, and you can\nstart breeding and training awesome new pets!";
}

void LogInDialog::logOn() {
    game_.playClick();
    game_.connect();
    game_.dialogs().close();
}

Routine* LogInDialog::run(RoutineEvent event) {
    if (event != RoutineEvent::Draw) return this;
    using namespace dialog_ids;
    DrawContext& context = game_.context();
    Widgets& widgets = game_.widgets();
    LayoutRect& layout = widgets.layout();
    TextField& name = game_.nameField();
    TextField& password = game_.passwordField();
    const auto bothFilled = [&] { return !name.text.empty() && !password.text.empty(); };

    DrawDialogBackground(context, 100, 100, 700, 500);
    DrawDialogText(context, kLogInText, 2, 2, 120, context.ScreenWidth() - 2, 350, true);

    layout.set(200, 310, 400, 338);
    DrawDialogText(context, "Name", 2, layout.left, layout.top, layout.right, layout.bottom, true);
    layout.step(0, 1);
    if (widgets.textFieldWidget(name, true)) {
        if (bothFilled()) {
            logOn();
            // Stops drawing the rest of the dialog once logging on has begun.
            return this;
        }
        // Focus moves to the password field so it can be typed next.
        widgets.state().keyboardFocus = password.id;
    }
    layout.step(1, -1);
    DrawDialogText(context, "Password", 2, layout.left, layout.top, layout.right, layout.bottom, true);
    layout.step(0, 1);
    if (widgets.textFieldWidget(password, true)) {
        if (bothFilled()) {
            logOn();
            return this;
        }
        // Focus moves back to the name field so the empty name can be filled in.
        widgets.state().keyboardFocus = name.id;
    }

    layout.set(175, 400, 325, 440);
    // Log In ignores clicks while either field is empty.
    if (widgets.textButton(kLogIn, "Log In", 2, true) && bothFilled()) {
        logOn();
        return this;
    }
    layout.set(483, 400, 633, 440);
    // Cancel closes only this dialog and does not connect.
    if (widgets.textButton(kCancelLogIn, "Cancel Log In", 2, true)) return close();
    return this;
}
