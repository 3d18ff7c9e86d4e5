/*
 * Runs the world screen as a routine. Enter sets up the camera, cursor, dialogs and tips; Update
 * moves pets and reports the own pet's position; Draw paints the map, pets, money and buttons.
 * Draw recomputes each frame whether the own pet stands at the store and which flag's minigame can
 * start, so drawButtons relies on drawFlagsAtOwnPet having set minigameFlag_ and the store state
 * first. Leave turns dialogs and the store state off.
 */
#include "client/world_screen.h"

#include <cmath>
#include <cstdio>

#include "client/client_game.h"
#include "client/client_minigames.h"
#include "client/pet_movement.h"
#include "client/pet_renderer.h"
#include "client/pet_statistics.h"
#include "client/world_map.h"
#include "engine/draw_context.h"
#include "engine/picture.h"
#include "protocol/chat_messages.h"
#include "protocol/inventory_messages.h"
#include "protocol/presence_messages.h"
#include "protocol/trading_messages.h"

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr int kAdventureTutorialFlag = 1, kSelectPlayersTutorialFlag = 9, kWorldChatTutorialFlag = 7;

// Tips offered on entering the world, each paired with the tutorial flag that records it as shown.
constexpr TutorialTip kWorldTips[] = {
    {kAdventureTutorialFlag,
     "Now you're adventuring in the World, with your pet.  Use your arrow keys to move around.  Those flags are "
     "mini-games!  Win mini-games to get money and magic potions!"},
    {kSelectPlayersTutorialFlag,
     "Click to select other players' pets.  You'll find out more about the player, and you can add them to your "
     "friend or ignore lists."},
    {kWorldChatTutorialFlag,
     "Did you know?  Players in the world hear each other on the chat channel.  Players on their farms have a "
     "seperate chat channel.  Your world chat cannot be heard by players on their farm."},
};
}  // namespace

WorldScreen::WorldScreen(ClientGame& game) : game_(game), artSet_(game.context()) {}

Routine* WorldScreen::run(RoutineEvent event) {
    switch (event) {
    case RoutineEvent::Enter: enter(); break;
    case RoutineEvent::Leave:
        game_.setDialogsEnabled(false);
        game_.setAtStore(false);  // the chat panel's store form belongs to the world
        break;
    case RoutineEvent::Update: update(); break;
    case RoutineEvent::Draw: draw(); break;
    }
    // The routine never hands over to another; it returns itself for every event.
    return this;
}

void WorldScreen::enter() {
    game_.setCameFromFarm(false);
    // The art set is loaded on the first Enter only; later entries reuse it.
    if (!artLoaded_) {
        artSet_.load("dat\\world-artset.dat");
        artLoaded_ = true;
    }
    game_.setDialogsEnabled(true);
    game_.inventory().boardVisible = true;
    game_.inventory().groundVisible = false;
    game_.setCursor("dat\\mouse.png", 30, 30);
    ScreenView& view = game_.context().View();
    // The view starts centred at (500, 500), unzoomed, until Update follows the own pet.
    view.centreX = 500.0f;
    view.centreY = 500.0f;
    view.zoom = 1.0f;
    game_.showFirstNewTip(kWorldTips);
    game_.clearHeldInput();
}

void WorldScreen::update() {
    ClientSession& session = game_.session();
    const ClientWorldMap& map = game_.worldMap();
    for (ClientPet& pet : session.worldPets) {
        // Only the own pet is moved by the arrow keys, and a position message goes out only when
        // MoveOwnPet returns true.
        if (pet.id == session.ownPetId) {
            if (MoveOwnPet(pet, map, game_.heldArrows())) {
                WorldPosMessage report;
                report.x = pet.x;
                report.y = pet.y;
                game_.connection().send(report);
            }
            if (!HasNoWorldPosition(pet)) {
                ScreenView& view = game_.context().View();
                // The camera sits 100 units to the right of the pet, and follows it only while the
                // pet has a world position.
                view.centreX = pet.x + 100.0f;
                view.centreY = pet.y;
            }
        } else {
            MoveOtherPlayersPet(pet, map);
        }
    }
    // A selection for which SelectedWorldPet finds no pet is reset to -1.
    if (!session.SelectedWorldPet()) session.selectedWorldPet = -1;
    // The store's ground slots show only while the last Draw found the own pet at the store.
    game_.inventory().groundVisible = game_.atStore();
}

int WorldScreen::petAt(int x, int y) const {
    const ScreenView& view = game_.context().View();
    int found = -1;
    for (const ClientPet& pet : game_.session().worldPets) {
        const float dx = static_cast<float>(x) - view.ScreenX(pet.x), dy = static_cast<float>(y) - view.ScreenY(pet.y);
        // There is no break, so a later pet in the list overwrites an earlier hit and the last pet
        // within 50 pixels wins; the squared distance is compared against 2500.
        if (dx * dx + dy * dy < 50.0f * 50.0f) found = pet.id;
    }
    return found;
}

void WorldScreen::draw() {
    DrawContext& context = game_.context();
    artSet_.draw();
    game_.worldMap().draw(context);
    for (ClientPet& pet : game_.session().worldPets) drawPet(pet);

    // Both values are reset here before drawFlagsAtOwnPet recomputes them for this frame; without
    // an own pet they stay off.
    game_.setAtStore(false);
    minigameFlag_ = -1;
    if (game_.session().OwnPet()) {
        if (Picture* border = context.GetPicture("dat\\moneyBorder.png")) {
            border->DrawRotated(90, 50, 0.0f, 0.7f, 255, 255, 255, 255);
        }
        // The amount is drawn only when it differs from kMoneyUnknown.
        if (game_.session().money != ClientSession::kMoneyUnknown) {
            char money[16];
            std::snprintf(money, sizeof money, "%d", game_.session().money);
            context.DrawText(money, 3, 55, 55, 55, 255, 96, 44, 798, 200, false, false);
        }
        drawFlagsAtOwnPet();
    }
    // When Back To Farm was pressed, the rest of this frame is skipped.
    if (!drawButtons()) return;
    if (game_.connection().connected()) {
        if (Picture* icon = context.GetPicture("dat\\connectionIcon.png")) icon->DrawCentered(100, 35, true);
        Widgets& widgets = game_.widgets();
        // At the store, the chat panel's size button gives way to Convert.
        if (!game_.atStore()) {
            game_.chatPanel().sizeButton(game_.chatExpanded(), true);
        } else {
            widgets.layout().set(586, 310, 786, 345);
            if (widgets.textButton(kConvertId, "Convert", 2, true)) game_.connection().send(ConvertinstoreMessage{});
        }
    }
}

void WorldScreen::drawPet(ClientPet& pet) {
    if (HasNoWorldPosition(pet)) return;
    const ScreenView& view = game_.context().View();
    const float sx = view.ScreenX(pet.x), sy = view.ScreenY(pet.y);
    // A pet outside the 800 × 600 screen gets an edge pointer instead of its sprite and
    // statistics.
    if (sx < 0.0f || sx > 800.0f || sy < 0.0f || sy > 600.0f) {
        drawPointer(pet, sx, sy);
        return;
    }
    game_.petRenderer().drawPet(pet, game_.frameCounter(), PetRenderer::kNoOverride, 0, 1, 1.0f, true);
    if (pet.id == game_.session().selectedWorldPet) drawStatistics(pet);
}

void WorldScreen::drawPointer(const ClientPet& pet, float sx, float sy) {
    DrawContext& context = game_.context();
    // The angle is measured from (300, 300) toward the pet, with x passed first to atan2. A pet
    // straight below, at sx 300 and sy 900, gives a = -π/2, which puts the plate at (300, 460) and
    // the pointer at (300, 500).
    const float a = std::atan2(sx - 300.0f, sy - 300.0f) - kPi / 2.0f;
    const float plateX = 300.0f + 160.0f * std::cos(a), plateY = 300.0f - 160.0f * std::sin(a);
    if (Picture* plate = context.GetPicture("dat\\nameplate.png")) plate->DrawCentered(plateX + 16, plateY, false);
    context.DrawText(pet.name.c_str(), 1, 0, 0, 0, 255, plateX - 200, plateY - 8, plateX + 200, plateY + 15, true,
                     false);
    if (Picture* pointer = context.GetPicture("dat\\nebPointer.png")) {
        pointer->DrawRotated(300.0f + 200.0f * std::cos(a), 300.0f - 200.0f * std::sin(a), a, 0.5f, pet.red,
                             pet.green, pet.blue, 155);
    }
}

void WorldScreen::drawStatistics(const ClientPet& pet) {
    DrawContext& context = game_.context();
    const ScreenView& view = context.View();
    // The panel sits 47 units to the right of the pet and 100 units above it, converted to screen
    // pixels.
    const int p = static_cast<int>(view.ScreenX(pet.x + 47.0f));
    const int q = static_cast<int>(view.ScreenY(pet.y - 100.0f));
    if (Picture* back = context.GetPicture("dat\\petStatsBack.png")) {
        back->DrawCentered(static_cast<float>(p), static_cast<float>(q), true);
    }
    DrawPetStatistics(context, game_.widgets().layout(), pet, p, q);
}

void WorldScreen::drawFlagsAtOwnPet() {
    ClientPet* own = game_.session().OwnPet();
    if (!own) return;
    DrawContext& context = game_.context();
    const ScreenView& view = context.View();
    // ForEachFlagAt reports each flag at the pet's position; a store flag only marks the pet as at
    // the store and draws no title.
    game_.worldMap().flags().ForEachFlagAt(own->x, own->y, [&](int index, const MinigameFlag& flag) {
        if (flag.IsStore()) {
            game_.setAtStore(true);
            return;
        }
        // The server starts the last flag in table order that the pet is at: so does the client.
        if (ClientMinigames::HasGame(flag)) minigameFlag_ = index;
        // The title is drawn twice: a faint dark copy shifted 2 pixels right and down serves as a
        // shadow under the light one.
        const float sx = view.ScreenX(static_cast<float>(flag.x_)), sy = view.ScreenY(static_cast<float>(flag.y_));
        context.DrawText(flag.title_, 2, 0, 0, 0, 155, sx - 198, sy + 12, sx + 202, sy + 32, true, false);
        context.DrawText(flag.title_, 2, 255, 235, 255, 255, sx - 200, sy + 10, sx + 200, sy + 30, true, false);
    });
}

// The two rows of text buttons; false when "Back To Farm" ended this Draw.
bool WorldScreen::drawButtons() {
    Widgets& widgets = game_.widgets();
    ClientSession& session = game_.session();
    LayoutRect& layout = widgets.layout();
    // The bottom row starts with the rectangle from (2, 567) to (140, 598).
    layout.set(2, 567, 140, 598);
    if (widgets.textButton(kBackToFarmId, "Back To Farm", 2, true)) {
        FarmWorldMoveMessage move;
        move.direction = 0;
        game_.connection().send(move);
        // Returning false stops the caller's Draw from drawing anything else this frame.
        return false;
    }
    layout.step(1, 0);
    if (widgets.textButton(kHelpId, "Help", 2, true)) game_.openHelp(1);
    layout.step(1, 0);
    if (widgets.textButton(kOptionsId, "Options", 2, true)) game_.openMainMenu();
    if (minigameFlag_ >= 0) {
        layout.step(1, 0);
        if (widgets.textButton(kPlayMinigameId, "Play Minigame", 2, true)) {
            // The press is ignored while a dialog is open or a minigame is running, but the frame
            // still ends.
            if (!game_.dialogs().isOpen() && !game_.minigameRunning()) {
                game_.minigames().startAt(game_.worldMap().flags()[minigameFlag_]);
            }
            return false;
        }
    }

    // A second row just above holds either the trade buttons or the actions on the selected pet.
    layout.set(2, 532, 140, 563);
    // While a trade is shown, the actions on the selected pet are not drawn.
    if (session.trade.visible) {
        if (widgets.textButton(kAgreeId, "Agree To Trade", 2, true)) game_.connection().send(AgreeToTradeMessage{});
        layout.step(1, 0);
        if (widgets.textButton(kCancelTradeId, "Cancel Trading", 2, true)) {
            game_.connection().send(RequTradeStopMessage{});
        }
        return true;
    }
    const ClientPet* selected = session.SelectedWorldPet();
    // No actions are offered for an empty selection or for the player's own pet.
    if (!selected || selected->id == session.ownPetId) return true;
    const int32_t id = selected->id;
    if (widgets.textButton(kFriendId, "Toggle Friend", 2, true)) {
        game_.connection().send(ListToggleMessage{ListToggleMessage::kFriends, id});
    }
    layout.step(1, 0);
    if (widgets.textButton(kIgnoreId, "Toggle Ignore", 2, true)) {
        game_.connection().send(ListToggleMessage{ListToggleMessage::kIgnore, id});
    }
    layout.step(1, 0);
    if (widgets.textButton(kTradeWithId, "Trade With", 2, true)) {
        RequTradeStartMessage request;
        request.targetId = id;
        game_.connection().send(request);
    }
    // Only adminLevel 1 gets the removal button.
    if (session.adminLevel == 1) {
        layout.step(1, 0);
        if (widgets.textButton(kForceId, "Force From World", 2, true)) {
            ForceFromWorldMessage force;
            force.targetId = id;
            game_.connection().send(force);
        }
    }
    return true;
}
