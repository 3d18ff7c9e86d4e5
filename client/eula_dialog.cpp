/*
 * Shows the EULA: on Enter it rereads the text from file, and on each Draw it shows the text with
 * Yes and No buttons side by side.
 */
#include "client/client_game.h"
#include "client/client_texts.h"
#include "client/dialog_frame.h"
#include "client/dialog_text.h"
#include "client/dialogs.h"
#include "engine/draw_context.h"
#include "protocol/gazette_messages.h"

Routine* EulaDialog::run(RoutineEvent event) {
    if (event == RoutineEvent::Enter) {
        ReadDialogText("dat\\eula.dat", text_);
        return this;
    }
    if (event != RoutineEvent::Draw) return this;
    using namespace dialog_ids;
    DrawContext& context = game_.context();
    Widgets& widgets = game_.widgets();
    DrawDialogBackground(context, 20, 20, 780, 630);
    DrawDialogText(context, text_.c_str(), 1, 34, 34, 766, 566, false);
    LayoutRect& layout = widgets.layout();
    layout.set(200, 540, 399, 575);
    if (widgets.textButton(kYes, "Yes", 2, true)) {
        // Yes records the answer, sends a gazette request if one was held back until after the
        // EULA, clears that flag so it is sent once, and closes.
        game_.eulaAnswered();
        ClientSession& session = game_.session();
        if (session.requestGazetteAfterEula) {
            RequestGazetteMessage request;
            request.all = 0;
            game_.connection().send(request);
            session.requestGazetteAfterEula = false;
        }
        return close();
    }
    // Steps the layout to the next cell, where the No button goes.
    layout.step(1, 0);
    if (widgets.textButton(kNo, "No", 2, true)) {
        // No also records the answer, then disconnects, returns to the farm and sets the
        // disconnected status line.
        game_.eulaAnswered();
        game_.disconnect();
        game_.switchToFarm();
        game_.setStatus(kDisconnectedFromServerText);
        return close();
    }
    return this;
}
