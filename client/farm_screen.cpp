#include "client/farm_screen.h"

#include <cstdio>

#include "client/client_game.h"
#include "engine/draw_context.h"
#include "engine/picture.h"

FarmScreen::FarmScreen(ClientGame& game) : game_(game), artSet_(game.context()) {}

Routine* FarmScreen::run(RoutineEvent event) {
    switch (event) {
    case RoutineEvent::Enter:
        if (!artLoaded_) {
            artSet_.load("dat\\farm-artset.dat");
            artLoaded_ = true;
        }
        game_.setDialogsEnabled(true);
        break;
    case RoutineEvent::Leave: game_.setDialogsEnabled(false); break;
    case RoutineEvent::Update: break;
    case RoutineEvent::Draw: draw(); break;
    }
    return this;
}

void FarmScreen::draw() {
    DrawContext& context = game_.context();
    Widgets& widgets = game_.widgets();
    const bool connected = game_.connection().connected();
    const int width = context.ScreenWidth();

    artSet_.draw();
    if (!connected) {
        if (Picture* logo = context.GetPicture("dat\\logo.png")) {
            logo->DrawCentered(static_cast<float>(width / 2), static_cast<float>(context.ScreenHeight() / 3), true);
        }
    }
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
            std::snprintf(money, sizeof money, "%d", session.money);
            context.DrawText(money, 3, 55, 55, 55, 255, 96, 44, 798, 200, false, false);
        }
        const std::string title = game_.nameField().text + "'s farm";
        context.DrawText(title.c_str(), 4, 55, 55, 55, 155, 5, 103, 601, 150, true, false);
        context.DrawText(title.c_str(), 4, 255, 255, 255, 255, 2, 100, 598, 150, true, false);
    }

    if (game_.dialogs().isOpen()) return;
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
    if (connected) game_.chatPanel().sizeButton(game_.chatExpanded(), true);
}
