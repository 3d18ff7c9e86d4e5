/*
 * Runs the farm screen. Each Update moves every farm pet; each Draw paints the art set, the pets,
 * the status line, and the money and title while connected, then the selected pet's panel and
 * finally the screen buttons. Enter loads the art once, sets up the board and cursor, and shows at
 * most one tutorial tip. Buttons are immediate-mode, drawn and checked in the same call, so the
 * order of steps in draw decides which buttons exist in a frame.
 */
#include "client/farm_screen.h"

#include <cstdio>

#include "client/client_game.h"
#include "client/inventory_view.h"
#include "client/pet_statistics.h"
#include "client/pet_movement.h"
#include "client/pet_renderer.h"
#include "engine/draw_context.h"
#include "engine/picture.h"
#include "protocol/presence_messages.h"
#include "protocol/vizo_messages.h"

namespace {
constexpr int kPetsTutorialFlag = 0, kSelectTutorialFlag = 8, kPotionsTutorialFlag = 10;
}

FarmScreen::FarmScreen(ClientGame& game) : game_(game), artSet_(game.context()) {}

Routine* FarmScreen::run(RoutineEvent event) {
    switch (event) {
    case RoutineEvent::Enter: enter(); break;
    // Leaving only turns dialogs off.
    case RoutineEvent::Leave: game_.setDialogsEnabled(false); break;
    case RoutineEvent::Update:
        for (ClientPet& pet : game_.session().farmPets) MoveFarmPet(pet, game_.context().Random());
        break;
    case RoutineEvent::Draw: draw(); break;
    }
    return this;
}

void FarmScreen::enter() {
    game_.setCameFromFarm(true);
    if (!artLoaded_) {
        artSet_.load("dat\\farm-artset.dat");
        artLoaded_ = true;
    }
    game_.setDialogsEnabled(true);
    game_.inventory().boardVisible = true;
    game_.inventory().groundVisible = false;
    game_.setCursor("dat\\mouse.png", 30, 30);
    TutorialFlags& tutorial = game_.tutorial();
    // The select tip waits until the pets tip has been shown and a pet is on the farm. The potions
    // tip comes only on a later entry, once the select tip has been shown.
    if (tutorial.shown(kPetsTutorialFlag) && !game_.session().farmPets.empty()) {
        if (!tutorial.shown(kSelectTutorialFlag)) {
            game_.showTutorial(kSelectTutorialFlag,
                               "When there's a pet on your farm, you can click to select it.  You'll find out more "
                               "about it, and you can take it on adventures!");
        } else if (!tutorial.shown(kPotionsTutorialFlag)) {
            game_.showTutorial(kPotionsTutorialFlag,
                               "You've got a couple of potions!  Move them from slot to slot by dragging them.  "
                               "Potions help you customize the pets you create.");
        }
    }
    game_.clearHeldInput();
}

// Returns the id of the last pet in the list within 50 of the point, or -1 if there is none; where
// pets overlap, the later one wins.
int FarmScreen::petAt(int x, int y) const {
    int found = -1;
    for (const ClientPet& pet : game_.session().farmPets) {
        const float dx = static_cast<float>(x) - pet.x, dy = static_cast<float>(y) - pet.y;
        // Compares squared distances, so no square root is needed.
        if (dx * dx + dy * dy < 50.0f * 50.0f) found = pet.id;
    }
    return found;
}

void FarmScreen::draw() {
    DrawContext& context = game_.context();
    Widgets& widgets = game_.widgets();
    const bool connected = game_.connection().connected();
    const int width = context.ScreenWidth();

    artSet_.draw();
    // The logo shows only while not connected.
    if (!connected) {
        if (Picture* logo = context.GetPicture("dat\\logo.png")) {
            logo->DrawCentered(static_cast<float>(width / 2), static_cast<float>(context.ScreenHeight() / 3), true);
        }
    }
    for (ClientPet& pet : game_.session().farmPets) game_.petRenderer().drawPet(pet, game_.frameCounter());
    context.DrawText(game_.statusLine().c_str(), 1, 255, 255, 0, 255, 60, 5, static_cast<float>(width - 2), 450, false,
                     false);

    const ClientSession& session = game_.session();
    if (connected) {
        if (Picture* icon = context.GetPicture("dat\\connectionIcon.png")) icon->DrawCentered(100, 35, true);
        if (Picture* border = context.GetPicture("dat\\moneyBorder.png")) {
            border->DrawRotated(90, 50, 0.0f, 0.7f, 255, 255, 255, 255);
        }
        // Nothing is shown until the server has told the amount.
        if (session.money != ClientSession::kMoneyUnknown) {
            char money[16];
            // A 16-byte buffer holds any int, including its sign.
            std::snprintf(money, sizeof money, "%d", session.money);
            context.DrawText(money, 3, 55, 55, 55, 255, 96, 44, 798, 200, false, false);
        }
        const std::string title = game_.nameField().text + "'s farm";
        // The title is drawn twice: first a grey, partly transparent copy offset 3 right and 3
        // down as a shadow, then white on top.
        context.DrawText(title.c_str(), 4, 55, 55, 55, 155, 5, 103, 601, 150, true, false);
        context.DrawText(title.c_str(), 4, 255, 255, 255, 255, 2, 100, 598, 150, true, false);
    }

    // The selected pet's panel is drawn before the dialog check, so its buttons stay live under a
    // dialog.
    drawSelection();
    // While a dialog is open, the screen buttons are neither drawn nor clickable.
    if (game_.dialogs().isOpen()) return;
    // The designer and the Rudoze Vizo buttons appear with their screens.
    ScreenRegistry& screens = game_.screens();
    if (screens.find(ScreenId::Designer) &&
        widgets.imageButton(kDesignButtonId, context.GetPicture("dat\\ButtFarmDesign.png"), 350, 584, 1.0f, true)) {
        game_.switchTo(ScreenId::Designer);
    }
    if (connected && screens.find(ScreenId::CommonBook) &&
        widgets.imageButton(kCreateButtonId, context.GetPicture("dat\\ButtFarmCreate.png"), 515, 584, 1.0f, true)) {
        // Sends a request for the session's current book page instead of switching screens here.
        RequestPetLibMessage request;
        request.first = game_.session().bookPage;
        game_.connection().send(request);
    }
    if (!connected) {
        widgets.layout().set(390, 558, 548, 589);
        if (widgets.textButton(kLogOnButtonId, "Log On To Game", 2, true)) game_.openLogIn();
    }
    if (widgets.imageButton(kHelpButtonId, context.GetPicture("dat\\ButtFarmHelp.png"), 71, 580, 1.0f, true)) {
        game_.openHelp(0);
    }
    if (widgets.imageButton(kOptionsButtonId, context.GetPicture("dat\\ButtFarmOptions.png"), 167, 584, 1.0f, true)) {
        game_.openMainMenu();
    }
    // The chat size button appears only while connected.
    if (connected) game_.chatPanel().sizeButton(game_.chatExpanded(), true);
}

void FarmScreen::drawSelection() {
    ClientPet* pet = game_.session().SelectedFarmPet();
    if (!pet) return;
    DrawContext& context = game_.context();
    Widgets& widgets = game_.widgets();
    // The panel is centred 47 right of and 150 above the pet.
    const int d = static_cast<int>(pet->x + 47.0f);
    const int f = static_cast<int>(pet->y - 150.0f);
    if (Picture* back = context.GetPicture("dat\\petSelectionBack.png")) {
        back->DrawCentered(static_cast<float>(d), static_cast<float>(f), true);
    }
    DrawPetStatistics(context, widgets.layout(), *pet, d, f);
    // These two work even while a dialog is open.
    if (widgets.imageButton(kAdoptionButtonId, context.GetPicture("dat\\ButtFarmAdoption.png"),
                            static_cast<float>(d + 18), static_cast<float>(f + 60), 1.0f, true)) {
        // Because of the else, at most one of the two buttons acts in a frame.
        game_.openReleasePet();
    } else if (widgets.imageButton(kAdventureButtonId, context.GetPicture("dat\\ButtFarmAdventure.png"),
                                   static_cast<float>(d - 73), static_cast<float>(f + 60), 1.0f, true)) {
        FarmWorldMoveMessage move;
        move.direction = 1;
        move.petSlot = pet->id;
        game_.connection().send(move);
    }
}
