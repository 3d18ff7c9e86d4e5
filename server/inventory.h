#pragma once
// Inventory: the item messages, moves between slots, the conversion shop and the clearing
// of the ground slots.

#include <cstdint>

#include "protocol/inventory_messages.h"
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
    void OnInvMove(ServerPlayer& player, const InvMoveMessage& move);
    void OnConvertInStore(ServerPlayer& player);

    ServerContext& ctx_;
    TradeControl& trade_;
};
