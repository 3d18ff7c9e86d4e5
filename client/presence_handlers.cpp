/*
 * Registers the handlers for players entering and leaving the world, their positions, and leaving
 * the farm or the world. An arrival adds a ClientPet to session.worldPets with no world position.
 * PlayerState then positions that pet. The own pet is placed directly and the camera follows it.
 * Other pets get a target that MoveOtherPlayersPet walks toward; they jump straight there on their
 * first position or when the target is kJumpDistance or more away.
 */
#include <algorithm>
#include <cmath>

#include "base/debug_output.h"
#include "client/client_game.h"
#include "client/client_minigames.h"
#include "client/client_handler_table.h"
#include "client/client_handlers.h"
#include "client/pet_movement.h"
#include "engine/draw_context.h"
#include "model/world_map_file.h"
#include "protocol/presence_messages.h"
#include "protocol/unsent_messages.h"

namespace {
// This is the distance at which another player's pet jumps straight to the reported position
// instead of walking there.
constexpr float kJumpDistance = 360.0f;

void PlayerArrives(ClientGame& game, const PlayerArrivesMessage& message) {
    ClientSession& session = game.session();
    // A pet announced again replaces the old one; a selection, kept by id, moves to the new one.
    std::erase_if(session.worldPets, [&](const ClientPet& pet) { return pet.id == message.connectionId; });
    // The limit is checked after the old entry is removed, so re-announcing a shown pet never hits
    // it. When the list is full, the arrival is logged and dropped.
    if (session.worldPets.size() >= ClientSession::kMaxWorldPets) {
        DebugPrintLine("Client: more than %zu players in the world, player %d not shown", ClientSession::kMaxWorldPets,
                       static_cast<int>(message.connectionId));
        return;
    }
    ClientPet pet;
    pet.design = message.pet.design_;
    // The received design is sanitised before the pet is stored.
    SanitiseReceivedDesign(pet.design);
    pet.id = message.connectionId;
    pet.playersPet = true;
    CopyCarriedStats(pet, message.pet);
    pet.adminFlag = message.level;
    // Both coordinates start at kNoWorldPosition, so the pet neither moves nor reports until its
    // first PlayerState.
    pet.x = pet.y = kNoWorldPosition;
    pet.vx = pet.vy = 0.0f;
    // World pets are drawn at scale 0.3.
    pet.scale = 0.3f;
    pet.name = message.name;
    session.worldPets.push_back(std::move(pet));
    // The own pet is recognised by the player id the connection holds.
    if (message.connectionId == game.connection().ownPlayerId()) session.ownPetId = message.connectionId;
}

void PlayerState(ClientGame& game, const PlayerStateMessage& message) {
    // States for ids that were never announced are ignored.
    ClientPet* pet = game.session().FindWorldPet(message.connectionId);
    if (!pet) return;
    if (!std::isfinite(message.x) || !std::isfinite(message.y)) {
        DebugPrintLine("Client: a position of player %d that is not a number, ignored",
                       static_cast<int>(message.connectionId));
        return;
    }
    // Non-finite positions are rejected above because clamping a NaN leaves it NaN. Values are
    // then limited to the world width and from -50 to 1650 in y.
    const float x = std::clamp(message.x, 0.0f, kWorldWidth);
    const float y = std::clamp(message.y, -50.0f, 1650.0f);
    // The own pet is placed directly and the camera is centred on it.
    if (message.connectionId == game.session().ownPetId) {
        pet->x = x;
        pet->y = y;
        ScreenView& view = game.context().View();
        view.centreX = x;
        view.centreY = y;
        return;
    }
    pet->targetX = x;
    pet->targetY = y;
    // For example, a pet at (100, 200) reported at (500, 200) is 400 away, so it jumps. Reported
    // at (300, 200), it is 200 away and walks.
    if (HasNoWorldPosition(*pet) || std::hypot(x - pet->x, y - pet->y) >= kJumpDistance) {
        pet->x = x;
        pet->y = y;
    }
}
}  // namespace

void RegisterPresenceHandlers(ClientHandlerTable& table, ClientGame& game) {
    table.On<LeaveFarmMessage>([&game](const LeaveFarmMessage&) {
        ClientSession& session = game.session();
        // Entering the world starts with an empty pet list and no selection. Arrivals fill the
        // list again.
        session.worldPets.clear();
        session.selectedWorldPet = -1;
        session.ownPetId = -1;
        game.switchTo(ScreenId::World);
    });
    table.On<LeaveWorldMessage>([&game](const LeaveWorldMessage&) {
        game.session().trade = TradeState{};  // a trade never outlives the world
        game.minigames().abandon();           // nor does a game, which the server has ended
        game.switchToFarm();
    });
    table.On<PlayerArrivesMessage>([&game](const PlayerArrivesMessage& message) { PlayerArrives(game, message); });
    table.On<PlayerStateMessage>([&game](const PlayerStateMessage& message) { PlayerState(game, message); });
    // The server forgets what this player saw; the pet list stays until the next arrivals.
    table.On<VisClearedMessage>([&game](const VisClearedMessage&) { game.session().ownPetId = -1; });
    table.On<PlayerLeavesMessage>(
        [&game](const PlayerLeavesMessage& message) { game.session().RemoveWorldPet(message.connectionId); });
}
