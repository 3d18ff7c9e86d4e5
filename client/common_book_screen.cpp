/*
 * Draws one page of the shared design book and turns a click on an entry into the design dialog.
 * The session holds the page's entries and its first position. Each Draw pass paints the art, then
 * the entries, and records which entry is under the mouse. It then paints the labels and, only
 * while no dialog is open, the paging and Cancel buttons. press() uses that recorded hover, so it
 * acts on the page as it was last drawn.
 */
#include "client/common_book_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "client/client_game.h"
#include "client/pet_renderer.h"
#include "engine/draw_context.h"
#include "engine/picture.h"
#include "protocol/vizo_messages.h"

namespace {
constexpr TutorialTip kBookTips[] = {
    {3, "Make a pet from one of these designs.  The pet's color, pattern, and stats are determined by the potions you "
        "placed in the five ground slots.  You have to pay money to use someone else's pet design."},
    {4, "Did you know?  When you buy a pet design from another player, they get some of that money!  If you make "
        "great looking pets that everyone wants to own, you could make lots of game money!"},
};
constexpr const char* kTitle = "The Rudoze Vizo of Pets";
constexpr const char* kInstructions =
    "Drag items down to\nthe creation slots, to\nchange your new pet's\ncolor and stats.\n\nThen click on the pet\n"
    "design you want to\nuse to make your pet.";
constexpr int kAdministrator = 1;
}  // namespace

CommonBookScreen::CommonBookScreen(ClientGame& game) : game_(game), artSet_(game.context()), dialog_(game) {}

std::string CommonBookScreen::EntryLabel(const PetDesign& design) {
    const std::string name(design.name_, strnlen(design.name_, sizeof design.name_));
    char label[sizeof design.name_ + 48];
    // The slot marker is widened before 1 is added, so a maximal marker cannot overflow. For the
    // name "ann", marker 2 and price 50 the label is "ann 3 ($50)". The buffer leaves 48 bytes
    // beyond the name field for the numbers and punctuation.
    std::snprintf(label, sizeof label, "%s %lld ($%ld)", name.c_str(), static_cast<long long>(design.slotMarker_) + 1,
                  static_cast<long>(design.price_));
    return label;
}

int32_t CommonBookScreen::PagedFirst(int32_t first, int delta) {
    const int64_t paged = static_cast<int64_t>(first) + delta;
    // Widened so the sum cannot overflow: a first position of 10 paged by -20 gives 0, and a first
    // position near INT32_MAX paged forward stays at INT32_MAX.
    return static_cast<int32_t>(std::clamp<int64_t>(paged, 0, INT32_MAX));
}

Routine* CommonBookScreen::run(RoutineEvent event) {
    switch (event) {
    case RoutineEvent::Enter: enter(); break;
    case RoutineEvent::Leave: leave(); break;
    case RoutineEvent::Update: break;
    case RoutineEvent::Draw: draw(); break;
    }
    // Every event keeps this screen current; Update does nothing because clicks arrive through
    // press().
    return this;
}

void CommonBookScreen::enter() {
    // The art set is loaded on the first entry only and kept for later visits.
    if (!artLoaded_) {
        artSet_.load("dat\\create-artset.dat");
        artLoaded_ = true;
    }
    game_.setDialogsEnabled(true);
    game_.inventory().boardVisible = true;
    game_.inventory().groundVisible = true;
    game_.setCursor("dat\\mouse.png", 30, 30);
    game_.showFirstNewTip(kBookTips);
    game_.clearHeldInput();
    hoveredEntry_ = -1;
}

void CommonBookScreen::leave() {
    game_.setDialogsEnabled(false);
    game_.inventory().groundVisible = false;
    // The dialog is closed only when the book's own dialog is the current one, so any other dialog
    // is left open.
    if (game_.dialogs().isCurrent(dialog_)) game_.dialogs().close();
    hoveredEntry_ = -1;
}

void CommonBookScreen::press() {
    if (hoveredEntry_ < 0) return;
    // hoveredEntry_ holds bookPage + i, so subtracting the page's first position gives the
    // position on the page: with bookPage 40 and hovered entry 43 the position is 3. If the page
    // changed since the last draw, the result can fall outside 0..24, and then nothing opens.
    const int position = hoveredEntry_ - game_.session().bookPage;
    if (position < 0 || position >= ClientSession::kBookPageEntries) return;
    dialog_.setEntry(position);
    game_.dialogs().open(dialog_);
}

void CommonBookScreen::draw() {
    DrawContext& context = game_.context();
    artSet_.draw();
    // The title is drawn first in black, shifted down and right, then in white on top, which gives
    // it a shadow.
    context.DrawText(kTitle, 3, 0, 0, 0, 255, 4, 7, 600, 100, true, false);
    context.DrawText(kTitle, 3, 255, 255, 255, 255, 0, 3, 600, 100, true, false);
    context.DrawText(kInstructions, 2, 100, 100, 100, 255, 600, 330, 800, 600, false, false);
    const bool dialogOpen = game_.dialogs().isOpen();
    drawEntries(dialogOpen);
    drawLabels();
    if (!dialogOpen) drawButtons();
}

void CommonBookScreen::drawEntries(bool dialogOpen) {
    DrawContext& context = game_.context();
    ClientSession& session = game_.session();
    const PointerPosition& mouse = context.Mouse();
    Picture* star = context.GetPicture("dat\\StarBronze.png");
    // Cleared every frame, so an entry counts as hovered only while the mouse is within 50 pixels
    // of an entry drawn this frame, and never while a dialog is open.
    hoveredEntry_ = -1;
    for (int i = 0; i < ClientSession::kBookPageEntries; ++i) {
        ClientPet& entry = session.bookEntries[static_cast<size_t>(i)];
        // Written as a negation so that a scale that is not a number also counts as hidden.
        if (!(entry.scale > 0.0f)) continue;
        const float x = static_cast<float>(EntryX(i)), y = static_cast<float>(EntryY(i));
        const float dx = static_cast<float>(mouse.x) - x, dy = static_cast<float>(mouse.y) - y;
        if (!dialogOpen && dx * dx + dy * dy < 50.0f * 50.0f) {
            if (star) star->DrawRotated(x + 20, y + 20, 0.0f, 0.8f, 255, 255, 255, 255);
            hoveredEntry_ = session.bookPage + i;
        }
        game_.petRenderer().drawPet(entry, game_.frameCounter());
    }
}

void CommonBookScreen::drawLabels() {
    DrawContext& context = game_.context();
    ClientSession& session = game_.session();
    Picture* mark = context.GetPicture("dat\\xmark.png");
    for (int i = 0; i < ClientSession::kBookPageEntries; ++i) {
        const ClientPet& entry = session.bookEntries[static_cast<size_t>(i)];
        if (!(entry.scale > 0.0f)) continue;
        const int x = EntryX(i), y = EntryY(i);
        // The first entry of each row of five also shows its book position at the left margin.
        if (i % 5 == 0) {
            char number[16];
            std::snprintf(number, sizeof number, "%d", session.bookPage + i);
            context.DrawText(number, 2, 255, 255, 255, 255, 12, static_cast<float>(y - 47), 70,
                             static_cast<float>(y - 25), true, false);
        }
        // Neighbouring labels alternate in height, so that long ones do not run together.
        const int top = y + 20 + (i % 2 == 1 ? 12 : 0);
        context.DrawText(EntryLabel(entry.design).c_str(), 1, 255, 255, 255, 255, static_cast<float>(x - 300),
                         static_cast<float>(top), static_cast<float>(x + 300), static_cast<float>(y + 176), true,
                         false);
        if (entry.objectionable && mark) {
            // An administrator sees a large mark over the entry's centre; other players see a
            // smaller mark shifted toward its lower right.
            if (session.adminLevel == kAdministrator) {
                mark->DrawRotated(static_cast<float>(x), static_cast<float>(y), 0.0f, 0.8f, 255, 0, 0, 255);
            } else {
                mark->DrawRotated(static_cast<float>(x + 25), static_cast<float>(y + 25), 0.0f, 0.4f, 255, 0, 0, 255);
            }
        }
    }
}

void CommonBookScreen::drawButtons() {
    DrawContext& context = game_.context();
    Widgets& widgets = game_.widgets();
    ClientSession& session = game_.session();
    if (widgets.imageButton(kPageBackId, context.GetPicture("dat\\ButtDown.png"), 19, 35, 1.0f, true)) {
        // Paging moves the first position by 20 and asks the server for the page that starts
        // there.
        session.bookPage = PagedFirst(session.bookPage, -kPageStep);
        requestPage();
    }
    if (widgets.imageButton(kPageOnId, context.GetPicture("dat\\ButtUp.png"), 19, 578, 1.0f, true)) {
        session.bookPage = PagedFirst(session.bookPage, kPageStep);
        requestPage();
    }
    widgets.layout().set(630, 570, 778, 598);
    if (widgets.textButton(kCancelButtonId, "Cancel", 2, true)) game_.switchToFarm();
}

void CommonBookScreen::requestPage() {
    RequestPetLibMessage request;
    request.first = game_.session().bookPage;
    game_.connection().send(request);
}
