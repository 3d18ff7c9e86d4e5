#pragma once
// Presence: moves between farm and world, positions, the heartbeat, players leaving the
// server, and what each world player is told about the others once a second.

#include <cstdint>

#include "net/net_message.h"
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
    void OnFarmWorldMove(int32_t sender, NetMessage& message);
    void OnWorldPos(ServerPlayer& player, NetMessage& message);
    void OnSHeartbeat(ServerPlayer& player, NetMessage& message);
    void OnForceFromWorld(ServerPlayer& player, NetMessage& message);
    void SendPlayerArrives(int32_t to, const ServerPlayer& player);
    void SendPlayerState(int32_t to, int32_t connectionId, float x, float y);

    ServerContext& ctx_;
    TradeControl& trade_;
    MinigameControl& minigames_;
    InventoryControl& inventory_;
    const DododuzArea& dododuz_;
};
