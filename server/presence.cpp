// Presence: moves between farm and world, positions, the heartbeat, and what each world
// player is told about the others once a second.

#include <cmath>

#include "model/world_map_file.h"
#include "base/debug_output.h"
#include "base/geometry.h"
#include "net/message_names.h"
#include "server/flx_server.h"

namespace {
NetMessage MakeMessage(MessageId id, int32_t capacity) {
    NetMessage message(capacity);
    message.WriteInt(static_cast<int32_t>(id));
    return message;
}

float LimitCoordinate(float value, float high) {
    if (!(value >= 0.0f)) return 0.0f;  // NaN as well
    return value > high ? high : value;
}

bool IsVisibleTo(const ServerPlayer& seen, const ServerPlayer& viewer) {
    return &seen == &viewer || seen.minigameLocation_ < 0;
}
}  // namespace

void FLXServer::OnFarmWorldMove(int32_t sender, NetMessage& message) {
    int32_t direction = 0;
    message.ReadInt(direction);
    if (message.Failed()) {
        DebugPrintLine("Client Error: short farmWorldMove from %d", sender);
        return;
    }
    ServerPlayer* player = direction != 0 ? farm_.Find(sender) : world_.Find(sender);
    if (!player) return;

    const double online = world_.Count() + farm_.Count();
    RecordSample(statistics_, "playerFarmWorldTransition", 2, {online, 1.0});
    totals_.Add("player moves between world and farm", 1);

    if (direction != 0) {
        int32_t slot = 0;
        message.ReadInt(slot);
        if (message.Failed()) {
            DebugPrintLine("Client Error: farmWorldMove from %d names no pet", sender);
            return;
        }
        slot = ClampInt(slot, 0, kFarmPetSlotCount - 1);
        if (!player->pets_[slot].IsOccupied()) return;
        player->walkingPet_ = slot;
        SendTo(sender, MakeMessage(kMsgLeaveFarm, 8));
        std::unique_ptr<ServerPlayer> moving = farm_.Remove(player);
        moving->dododuzPending_ = true;
        moving->seen_.Clear();
        world_.Append(std::move(moving));
    } else {
        MoveToFarm(*player);
    }
}

void FLXServer::MoveToFarm(ServerPlayer& player) {
    if (player.tradePartnerId_ != 0) StopTrade(player);
    // A game is played in the world only: leaving it (or being sent home) ends the game.
    EndMinigame(player);
    SendTo(player.connectionId_, MakeMessage(kMsgLeaveWorld, 8));
    std::unique_ptr<ServerPlayer> moving = world_.Remove(&player);
    if (!moving) return;
    ServerPlayer& moved = *moving;
    farm_.Append(std::move(moving));
    ClearGround(moved, GroundReason::Destroyed);
}

void FLXServer::OnWorldPos(int32_t sender, NetMessage& message) {
    ServerPlayer* player = world_.Find(sender);
    if (!player) return;
    int32_t xBits = 0, yBits = 0;
    message.ReadInt(xBits).ReadInt(yBits);
    if (message.Failed()) {
        DebugPrintLine("Client Error: short worldPos from %d", sender);
        return;
    }
    player->x_ = LimitCoordinate(NetMessage::BitsToFloat(xBits), kWorldWidth);
    player->y_ = LimitCoordinate(NetMessage::BitsToFloat(yBits), kWorldHeight);
    if (!WithinRadius(200.0f, player->x_, player->y_, player->prizeX_, player->prizeY_)) {
        ClearGround(*player, GroundReason::Destroyed);
    }
}

void FLXServer::OnSHeartbeat(int32_t sender, NetMessage&) {
    ServerPlayer* player = FindAnywhere(sender);
    if (!player) {
        SendDisconnectOrder(sender, 1);
        return;
    }
    player->idleTimer_.Arm(kIdleSeconds);
}

void FLXServer::OnForceFromWorld(int32_t sender, NetMessage& message) {
    ServerPlayer* player = FindAnywhere(sender);
    if (!player) {
        SendDisconnectOrder(sender, 1);
        return;
    }
    if (player->level_ != 1) return;
    int32_t targetId = 0;
    message.ReadInt(targetId);
    if (message.Failed()) {
        DebugPrintLine("Client Error: short forceFromWorld from %d", sender);
        return;
    }
    ServerPlayer* target = world_.Find(targetId);
    if (!target) return;
    target->x_ = kHomeX;
    target->y_ = kHomeY;
    MoveToFarm(*target);
}

void FLXServer::OnIgnoredWorldMessage(int32_t sender, NetMessage&) {
    if (!world_.Find(sender)) SendDisconnectOrder(sender, 1);
}

void FLXServer::SendPlayerState(int32_t to, int32_t connectionId, float x, float y) {
    NetMessage state = MakeMessage(kMsgPlayerState, 16);
    state.WriteInt(connectionId).WriteInt(NetMessage::FloatBits(x)).WriteInt(NetMessage::FloatBits(y));
    SendTo(to, state);
}

namespace {
void WriteArrival(NetMessage& message, int32_t connectionId, const FarmPet& pet, int32_t level, const char* name) {
    message.WriteInt(connectionId);
    message.WriteBytes(&pet.design_, static_cast<int32_t>(sizeof pet.design_));
    message.WriteInt(pet.red_).WriteInt(pet.green_).WriteInt(pet.blue_).WriteInt(pet.pattern_);
    message.WriteInt(level);
    for (float value : {pet.quality1_, pet.quality2_, pet.quality3_, pet.fourthValue_, pet.age_, pet.lifespan_}) {
        message.WriteInt(NetMessage::FloatBits(value));
    }
    message.WriteString(name);
}
}  // namespace

void FLXServer::SendPlayerArrives(int32_t to, const ServerPlayer& player) {
    NetMessage arrives = MakeMessage(kMsgPlayerArrives, 2200);
    const int pet = ClampInt(player.walkingPet_, 0, kFarmPetSlotCount - 1);
    WriteArrival(arrives, player.connectionId_, player.pets_[pet], player.level_, player.ShownName());
    SendTo(to, arrives);
}

void FLXServer::UpdateVisibility(ServerPlayer& viewer) {
    const int32_t to = viewer.connectionId_;
    SeenTable& seen = viewer.seen_;
    if (seen.Used() > 0) {
        for (int i = 0; i < kSeenTableSize; ++i) {
            const SeenEntry& entry = seen[i];
            if (!entry.player_) continue;
            const ServerPlayer* current = world_.Find(entry.connectionId_);
            if (current && current == entry.player_ && IsVisibleTo(*current, viewer)) continue;
            NetMessage leaves = MakeMessage(kMsgPlayerLeaves, 8);
            leaves.WriteInt(entry.connectionId_);
            SendTo(to, leaves);
            seen.Free(i);
        }
    }
    for (const auto& other : world_) {
        ServerPlayer& shown = *other;
        if (!IsVisibleTo(shown, viewer)) continue;
        const int index = seen.Find(shown.connectionId_);
        if (index >= 0) {
            SeenEntry& entry = seen[index];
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
        NetMessage arrives = MakeMessage(kMsgPlayerArrives, 2200);
        WriteArrival(arrives, 0, dododuz_, 0, "Dododuz");
        SendTo(to, arrives);
        SendPlayerState(to, 0, kDododuzX, kDododuzY);
    }
}
