// Presence: moves between farm and world, positions, the heartbeat, and what each world
// player is told about the others once a second.

#include <cmath>
#include <cstdio>

#include "model/world_map_file.h"
#include "base/debug_output.h"
#include "base/geometry.h"
#include "net/message_names.h"
#include "server/accounts.h"
#include "server/dododuz.h"
#include "server/presence.h"
#include "server/server_context.h"
#include "server/server_handlers.h"

namespace {
float LimitCoordinate(float value, float high) {
    // Negative values and NaN both become 0, and values above high become high. Values in between
    // pass through unchanged.
    if (!(value >= 0.0f)) return 0.0f;  // NaN as well
    return value > high ? high : value;
}

bool IsVisibleTo(const ServerPlayer& seen, const ServerPlayer& viewer) {
    // A player in a minigame (location 0 or more) is hidden from everyone except themselves.
    return &seen == &viewer || seen.minigameLocation_ < 0;
}
}  // namespace

PresenceArea::PresenceArea(ServerContext& context, TradeControl& trade, MinigameControl& minigames,
                           InventoryControl& inventory, const DododuzArea& dododuz)
    : ctx_(context), trade_(trade), minigames_(minigames), inventory_(inventory), dododuz_(dododuz) {}

void PresenceArea::Register(ServerHandlers& handlers) {
    handlers.On<FarmWorldMoveMessage>([this](int32_t sender, const FarmWorldMoveMessage& move) {
        OnFarmWorldMove(sender, move);
    });
    handlers.On<WorldPosMessage>(SenderIn::World, [this](ServerPlayer& player, const WorldPosMessage& position) {
        OnWorldPos(player, position);
    }, IfUnknown::Ignore);
    handlers.On<SHeartbeatMessage>(SenderIn::Anywhere, [this](ServerPlayer& player, const SHeartbeatMessage&) {
        player.idleTimer_.Arm(kIdleSeconds, ctx_.Now());
    });
    handlers.On<ForceFromWorldMessage>(SenderIn::Anywhere, [this](ServerPlayer& player, const ForceFromWorldMessage& force) {
        OnForceFromWorld(player, force);
    });
    // Registered, and read by nothing: the sender must be in the world.
    for (const char* name : {"angleThrottle", "changeType", "fire"}) {
        handlers.Add(name, SenderIn::World, [](ServerPlayer&, NetMessage&) {});
    }
}

void PresenceArea::OnFarmWorldMove(int32_t sender, const FarmWorldMoveMessage& move) {
    // A move to the world must come from a player on the farm, and a move to the farm from a
    // player in the world. A sender found only in the other list gets nothing.
    ServerPlayer* player = move.ToWorld() ? ctx_.Farm().Find(sender) : ctx_.World().Find(sender);
    if (!player) return;

    const double online = ctx_.World().Count() + ctx_.Farm().Count();
    RecordSample(ctx_.Statistics(), "playerFarmWorldTransition", 2, {online, 1.0});
    ctx_.Totals().Add("player moves between world and farm", 1);

    if (move.ToWorld()) {
        // The slot is clamped rather than refused, so slot 99 means the last slot. An empty slot
        // cancels the move before any message is sent.
        const int32_t slot = ClampInt(move.petSlot, 0, kFarmPetSlotCount - 1);
        if (!player->pets_[slot].IsOccupied()) return;
        player->walkingPet_ = slot;
        ctx_.Send(sender, LeaveFarmMessage{});
        // Remove hands back ownership, and Append keeps the same object, so only the list changes.
        // Clearing seen_ makes the next UpdateVisibility announce everyone again. dododuzPending_
        // makes it announce Dododuz.
        std::unique_ptr<ServerPlayer> moving = ctx_.Farm().Remove(player);
        moving->dododuzPending_ = true;
        moving->seen_.Clear();
        ctx_.World().Append(std::move(moving));
    } else {
        MoveToFarm(*player);
    }
}

void PresenceArea::MoveToFarm(ServerPlayer& player) {
    if (player.tradePartnerId_ != 0) trade_.StopTrade(player);
    // A game is played in the world only: leaving it (or being sent home) ends the game.
    minigames_.EndMinigame(player);
    ctx_.Send(player.connectionId_, LeaveWorldMessage{});
    std::unique_ptr<ServerPlayer> moving = ctx_.World().Remove(&player);
    // Remove gives nullptr when the player is not in the world list. In that case the trade and
    // minigame have still been ended and the leave message has still been sent.
    if (!moving) return;
    ServerPlayer& moved = *moving;
    ctx_.Farm().Append(std::move(moving));
    // moved refers to the object, not to the unique_ptr. The object stays where it is after
    // ownership passes to the farm list, so the reference still names it.
    inventory_.ClearGround(moved, GroundReason::Destroyed);
}

void PresenceArea::OnWorldPos(ServerPlayer& player, const WorldPosMessage& position) {
    player.x_ = LimitCoordinate(position.x, kWorldWidth);
    player.y_ = LimitCoordinate(position.y, kWorldHeight);
    // Moving more than 200 units away from prizeX_, prizeY_ destroys the items on the ground.
    if (!WithinRadius(200.0f, player.x_, player.y_, player.prizeX_, player.prizeY_)) {
        inventory_.ClearGround(player, GroundReason::Destroyed);
    }
}

void PresenceArea::OnForceFromWorld(ServerPlayer& player, const ForceFromWorldMessage& force) {
    if (player.level_ != ToInt(AccountLevel::Administrator)) return;
    ServerPlayer* target = ctx_.World().Find(force.targetId);
    if (!target) return;
    // The target is put at the home point before the move. It keeps those coordinates while on the
    // farm until its next position message.
    target->x_ = kHomeX;
    target->y_ = kHomeY;
    MoveToFarm(*target);
}

void PresenceArea::Disconnect(int32_t connectionId) {
    char text[128];
    // The loop runs until RemoveKey finds no one, so every player under the id goes, duplicates
    // included. A player leaving the world is announced to both lists. A player leaving the farm,
    // handled below, is announced to the farm only.
    while (std::unique_ptr<ServerPlayer> player = ctx_.World().RemoveKey(connectionId)) {
        if (player->IsLoggedIn()) {
            if (player->tradePartnerId_ != 0) trade_.StopTrade(*player);
            std::snprintf(text, sizeof text, "** %s has left the game.", player->ShownName());
            ctx_.SendSystemTextToList(ctx_.Farm(), text);
            ctx_.SendSystemTextToList(ctx_.World(), text);
            ctx_.QueueEvent(static_cast<int32_t>(player->userId_), ServerEvent::kFriendLoggedOff, 0, 1,
                            player->ShownName());
        }
        // What changed since the last periodic save would otherwise be lost with the connection.
        if (player->IsLoggedIn()) ctx_.SaveUser(*player);
        // The save happens before DestroyPlayer takes ownership, so it still sees the player's
        // data.
        ctx_.DestroyPlayer(std::move(player));
    }
    while (std::unique_ptr<ServerPlayer> player = ctx_.Farm().RemoveKey(connectionId)) {
        if (player->IsLoggedIn()) {
            std::snprintf(text, sizeof text, "** %s has left the game.", player->ShownName());
            ctx_.SendSystemTextToList(ctx_.Farm(), text);
            ctx_.QueueEvent(static_cast<int32_t>(player->userId_), ServerEvent::kFriendLoggedOff, 0, 1,
                            player->ShownName());
        }
        if (player->IsLoggedIn()) ctx_.SaveUser(*player);
        ctx_.DestroyPlayer(std::move(player));
    }
}

void PresenceArea::SendPlayerState(int32_t to, int32_t connectionId, float x, float y) {
    ctx_.Send(to, PlayerStateMessage{connectionId, x, y});
}

void PresenceArea::SendPlayerArrives(int32_t to, const ServerPlayer& player) {
    const int pet = ClampInt(player.walkingPet_, 0, kFarmPetSlotCount - 1);
    ctx_.Send(to, PlayerArrivesMessage{player.connectionId_, player.pets_[pet], player.level_, player.ShownName()});
}

void PresenceArea::UpdateVisibility(ServerPlayer& viewer) {
    const int32_t to = viewer.connectionId_;
    SeenTable& seen = viewer.seen_;
    // The first pass removes entries for players who left the world, who are now another object
    // under the same id, or who became hidden. Each removal sends a leave message and frees the
    // entry.
    if (seen.Used() > 0) {
        for (int i = 0; i < kSeenTableSize; ++i) {
            const SeenEntry& entry = seen[i];
            if (!entry.player_) continue;
            const ServerPlayer* current = ctx_.World().Find(entry.connectionId_);
            if (current && current == entry.player_ && IsVisibleTo(*current, viewer)) continue;
            ctx_.Send(to, PlayerLeavesMessage{entry.connectionId_});
            seen.Free(i);
        }
    }
    for (const auto& other : ctx_.World()) {
        ServerPlayer& shown = *other;
        if (!IsVisibleTo(shown, viewer)) continue;
        const int index = seen.Find(shown.connectionId_);
        if (index >= 0) {
            SeenEntry& entry = seen[index];
            // The viewer has an entry for itself. After the first arrival and state messages, it
            // is never sent its own moves again.
            if (&shown != &viewer && (shown.x_ != entry.lastX_ || shown.y_ != entry.lastY_)) {
                SendPlayerState(to, shown.connectionId_, shown.x_, shown.y_);
                entry.lastX_ = shown.x_;
                entry.lastY_ = shown.y_;
            }
        } else if (!seen.IsFull()) {
            seen.Add(&shown, shown.connectionId_);
            SendPlayerArrives(to, shown);
            SendPlayerState(to, shown.connectionId_, shown.x_, shown.y_);
        }
    }
    if (viewer.dododuzPending_) {
        viewer.dododuzPending_ = false;
        // Dododuz is announced under connection id 0, at the fixed Dododuz point. The flag is
        // cleared first, so this happens once per arrival in the world.
        ctx_.Send(to, PlayerArrivesMessage{0, dododuz_.Pet(), ToInt(AccountLevel::Player), "Dododuz"});
        SendPlayerState(to, 0, kDododuzX, kDododuzY);
    }
}
