/*
 * The full Gazette screen. Entering loads its art once, enables dialogs, hides the inventory board
 * and ground, closes any open dialog, offers the tutorial tip and asks the server for every entry.
 * The answer fills the shared Gazette entries, which draw() lays out each frame. Leaving disables
 * dialogs again. For administrators, Edit opens the article dialog for one position and Post opens
 * it for a new article.
 */
#include "client/gazette_screen.h"

#include "client/client_game.h"
#include "client/dialogs.h"
#include "engine/draw_context.h"
#include "engine/picture.h"
#include "protocol/gazette_messages.h"

namespace {
// The tutorial number under which the tip below is offered.
constexpr int kGazetteTutorialFlag = 12;
constexpr const char* kGazetteTip =
    "Here's the full version of the Wenlow Gazette.  The administrators will post here about changes to Wenlow, "
    "events, and all kinds of fun stuff, so check the Gazette often!";
}  // namespace

GazetteScreen::GazetteScreen(ClientGame& game) : game_(game), artSet_(game.context()) {}

Routine* GazetteScreen::run(RoutineEvent event) {
    switch (event) {
    case RoutineEvent::Enter: enter(); break;
    case RoutineEvent::Leave: game_.setDialogsEnabled(false); break;
    case RoutineEvent::Update: break;
    case RoutineEvent::Draw: draw(); break;
    }
    return this;
}

void GazetteScreen::enter() {
    // The art set is loaded on the first entry only; later entries reuse it.
    if (!artLoaded_) {
        artSet_.load("dat\\gazette-artset.dat");
        artLoaded_ = true;
    }
    game_.setDialogsEnabled(true);
    game_.inventory().boardVisible = false;
    game_.inventory().groundVisible = false;
    // Closes a dialog left open by the previous screen so none stays up here.
    if (game_.dialogs().isOpen()) game_.dialogs().close();
    game_.showTutorial(kGazetteTutorialFlag, kGazetteTip);
    game_.clearHeldInput();
    RequestGazetteMessage request;
    // all = 1 asks for the whole page; the page handler opens the summary dialog only when all is
    // 0, so this request does not pop it up.
    request.all = 1;
    game_.connection().send(request);
}

bool GazetteScreen::draw() {
    DrawContext& context = game_.context();
    Widgets& widgets = game_.widgets();
    // Only admin level 1 counts here; any other level gets no Edit or Post buttons.
    const bool administrator = game_.session().adminLevel == 1;
    artSet_.draw();
    const GazetteEntries& entries = game_.gazette();
    for (int k = 0; k < kGazetteEntryCount; ++k) {
        const GazetteEntry& entry = entries[static_cast<size_t>(k)];
        // An absent entry leaves its row blank but keeps the spacing, since y comes from k: entry
        // 2 sits at 80 + 80*2 = 240.
        if (!entry.present()) continue;
        const int y = kEntryTop + kEntryStep * k;
        if (Picture* icon = context.GetPicture(GazetteIconFile(entry.icon))) {
            icon->DrawCentered(30, static_cast<float>(y + 5), true);
        }
        widgets.drawWrappedText(entry.date, 1, 100, y, 800);
        widgets.drawWrappedText(entry.author, 1, 200, y, 800);
        widgets.drawWrappedText(entry.body, 1, 20, y + 15, 780);
        if (administrator) {
            widgets.layout().set(750, y, 800, y + 20);
            // Edit ids run 13 to 18, one for each entry.
            if (widgets.textButton(kFirstEditId + k, "Edit", 1, true)) {
                game_.playClick();
                game_.openArticle(k);
            }
        }
    }
    if (widgets.imageButton(kReturnId, context.GetPicture("dat\\ButtReturnToFarm.png"), 740, 573, 1.0f,
                            !game_.dialogs().isOpen())) {
        game_.playClick();
        // Returning false right after the switch skips the Post button for the rest of this frame.
        game_.switchTo(game_.cameFromFarm() ? ScreenId::Farm : ScreenId::World);
        return false;
    }
    if (administrator) {
        widgets.layout().set(400, 10, 600, 40);
        if (widgets.textButton(kPostId, "Post New Message", 2, true)) {
            game_.playClick();
            game_.openArticle(-1);
        }
    }
    return true;
}
