/*
 * Draws a question each frame about one entry of the book page held in the session: a grey preview
 * of its design and a column of buttons. Create This Pet asks the server for a new pet from the
 * entry's book id and switches to the farm. Mark as Objectionable, and for administrators Delete,
 * send their message and then ask for the current page again. Every button closes the dialog.
 */
#include "client/book_design_dialog.h"

#include "client/client_game.h"
#include "client/dialog_frame.h"
#include "client/pet_renderer.h"
#include "protocol/vizo_messages.h"

namespace {
constexpr int kAdministrator = 1;
}

Routine* BookDesignDialog::run(RoutineEvent event) {
    if (event != RoutineEvent::Draw) return this;
    ClientSession& session = game_.session();
    // An entry position outside the page closes the dialog instead of indexing the page.
    if (entry_ < 0 || entry_ >= ClientSession::kBookPageEntries) return close();
    const ClientPet& entry = session.bookEntries[static_cast<size_t>(entry_)];
    // The page was emptied under the dialog: there is nothing left to ask about.
    if (!(entry.scale > 0.0f)) return close();
    // Only adminLevel exactly 1 counts as an administrator.
    const bool administrator = session.adminLevel == kAdministrator;
    DrawContext& context = game_.context();
    Widgets& widgets = game_.widgets();
    DrawDialogBackground(context, 100, 100, 700, 550);
    DrawDialogText(context,
                   administrator ? "Options for this pet template"
                                 : "Do you really want to create and\nraise a brand new pet that looks like this?",
                   2, 100, 120, 700, 338, true);
    // Only the design is copied; the fixed colour 155 for red, green and blue replaces the entry's
    // own colour in the preview.
    ClientPet shown;
    shown.design = entry.design;
    shown.red = shown.green = shown.blue = 155;
    game_.petRenderer().drawPet(shown, game_.frameCounter(), 400, 240, 1, 0.5f);

    const int32_t bookId = entry.bookId;
    LayoutRect& layout = widgets.layout();
    layout.set(250, 360, 550, 392);
    if (widgets.textButton(kCreateId, "Create This Pet", 2, true)) {
        RequestNewPetMessage request;
        request.bookId = bookId;
        game_.connection().send(request);
        game_.switchToFarm();
        return close();
    }
    // Each step moves the layout down one row. Non-administrators get no Delete row, so Cancel
    // sits one row higher for them.
    layout.step(0, 1);
    if (widgets.textButton(kObjectId, "Mark as Objectionable", 2, true)) {
        ObjectToTemplateMessage objection;
        objection.bookId = bookId;
        game_.connection().send(objection);
        refreshPage();
        return close();
    }
    if (administrator) {
        layout.step(0, 1);
        if (widgets.textButton(kDeleteId, "Delete (Objectionable)", 2, true)) {
            DeleteTemplateMessage deletion;
            deletion.bookId = bookId;
            game_.connection().send(deletion);
            refreshPage();
            return close();
        }
    }
    layout.step(0, 1);
    if (widgets.textButton(kCancelId, "Cancel", 2, true)) return close();
    return this;
}

void BookDesignDialog::refreshPage() {
    RequestPetLibMessage request;
    request.first = game_.session().bookPage;
    game_.connection().send(request);
}
