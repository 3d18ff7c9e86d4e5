#pragma once
// Inventory: the item messages, moves between slots, the conversion shop and the clearing
// of the ground slots.

#include <cstdint>

#include "net/net_message.h"
#include "server/area_interfaces.h"

class ServerContext;
class ServerHandlers;
class ServerPlayer;

class InventoryArea final : public InventoryControl {
public:
    InventoryArea(ServerContext& context, TradeControl& trade);
    void Register(ServerHandlers& handlers);

    void SendInventory(ServerPlayer& player, int32_t slot) override;
    void ClearGround(ServerPlayer& player, GroundReason reason) override;

private:
    void OnInvMove(ServerPlayer& player, NetMessage& message);
    void OnConvertInStore(ServerPlayer& player, NetMessage& message);

    ServerContext& ctx_;
    TradeControl& trade_;
};
