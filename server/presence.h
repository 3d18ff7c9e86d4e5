#pragma once
// Presence: moves between farm and world, positions, the heartbeat, players leaving the
// server, and what each world player is told about the others once a second.

#include <cstdint>

#include "protocol/presence_messages.h"
#include "server/area_interfaces.h"

class DododuzArea;
class ServerContext;
class ServerHandlers;
class ServerPlayer;

class PresenceArea final : public WorldPresence {
public:
    PresenceArea(ServerContext& context, TradeControl& trade, MinigameControl& minigames, InventoryControl& inventory,
                 const DododuzArea& dododuz);
    void Register(ServerHandlers& handlers);

    void MoveToFarm(ServerPlayer& player) override;
    void Disconnect(int32_t connectionId) override;
    void UpdateVisibility(ServerPlayer& viewer) override;

private:
    void OnFarmWorldMove(int32_t sender, const FarmWorldMoveMessage& move);
    void OnWorldPos(ServerPlayer& player, const WorldPosMessage& position);
    void OnForceFromWorld(ServerPlayer& player, const ForceFromWorldMessage& force);
    void SendPlayerArrives(int32_t to, const ServerPlayer& player);
    void SendPlayerState(int32_t to, int32_t connectionId, float x, float y);

    ServerContext& ctx_;
    TradeControl& trade_;
    MinigameControl& minigames_;
    InventoryControl& inventory_;
    const DododuzArea& dododuz_;
};
