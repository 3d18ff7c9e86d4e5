#pragma once
// Trading between two world players: starting and stopping a trade, the offered money, the
// agreements and the exchange of the two offers.

#include <cstdint>

#include "server/area_interfaces.h"

class ServerContext;
class ServerHandlers;
class ServerPlayer;

class TradingArea final : public TradeControl {
public:
    TradingArea(ServerContext& context, InventoryControl& inventory);
    void Register(ServerHandlers& handlers);

    void StopTrade(ServerPlayer& player) override;
    void ResetTradeAgreement(ServerPlayer& player) override;

private:
    void OnRequTradeStart(int32_t sender, int32_t targetId);
    void OnTradeMoney(int32_t sender, int32_t money);
    void OnAgreeToTrade(ServerPlayer& player);
    void StartTrade(ServerPlayer& player, ServerPlayer& partner);
    void ExchangeOffers(ServerPlayer& player, ServerPlayer& partner);
    // The world player trading with player, when both name each other; else null.
    ServerPlayer* PartnerOf(const ServerPlayer& player) const;

    ServerContext& ctx_;
    InventoryControl& inventory_;
};
