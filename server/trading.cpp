// The parts of trading that moves, inventory changes and disconnects rely on: resetting
// the agreement after an offer changes, and stopping a trade.

#include "net/message_names.h"
#include "server/flx_server.h"

namespace {
NetMessage TradeState(int32_t whose, int32_t agreement) {
    NetMessage message(16);
    message.WriteInt(static_cast<int32_t>(kMsgTradeState)).WriteInt(whose).WriteInt(agreement);
    return message;
}
}  // namespace

void FLXServer::ResetTradeAgreement(ServerPlayer& player) {
    player.tradeAgreement_ = 0;
    SendTo(player.connectionId_, TradeState(0, 0));
    ServerPlayer* partner = player.tradePartnerId_ != 0 ? world_.Find(player.tradePartnerId_) : nullptr;
    if (!partner) return;
    partner->tradeAgreement_ = 0;
    SendTo(player.connectionId_, TradeState(1, partner->tradeAgreement_));
    SendTo(partner->connectionId_, TradeState(0, partner->tradeAgreement_));
    SendTo(partner->connectionId_, TradeState(1, player.tradeAgreement_));
}

void FLXServer::StopTrade(ServerPlayer& player) {
    for (int offer = kOwnOfferFirstSlot; offer < kOwnOfferFirstSlot + kOfferSlotCount; ++offer) {
        if (!player.items_[offer].IsOccupied()) continue;
        for (int slot = 0; slot < kOwnOfferFirstSlot; ++slot) {
            if (player.items_[slot].IsOccupied()) continue;
            player.items_[slot] = player.items_[offer];
            player.items_[offer] = ItemSlot{};
            break;
        }
        // With no free slot the potion stays in the offer slot (and in the user file).
    }
    player.tradeAgreement_ = 0;
    player.tradeMoney_ = 0;
    if (player.tradePartnerId_ != 0) {
        const int32_t partnerId = player.tradePartnerId_;
        player.tradePartnerId_ = 0;
        // The partner's stop reaches back here once more with no partner left, so this
        // side is sent "tradeStop" and its inventory twice, as clients expect.
        if (ServerPlayer* partner = world_.Find(partnerId)) StopTrade(*partner);
    }
    NetMessage stop(8);
    stop.WriteInt(static_cast<int32_t>(kMsgTradeStop));
    SendTo(player.connectionId_, stop);
    SendInventory(player, -1);
    SaveUser(player);
}
