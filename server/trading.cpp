// Trading between two world players: starting and stopping a trade, the offered money, the
// agreements and the exchange of the two offers (slots 25-29 and the money).
//
// A trade only ever moves potions and money between the two players: every path that ends a
// trade puts the offers back on their owners' boards, and the exchange swaps the offers whole
// after checking both sides' room and money.

#include <cstdint>
#include <limits>
#include <utility>

#include "base/debug_output.h"
#include "net/message_names.h"
#include "server/server_context.h"
#include "server/trading.h"
#include "server/server_handlers.h"

namespace {
TradeStateMessage TradeState(TradeSide whose, int32_t agreement) { return {ToInt(whose), agreement}; }

TradeFailMessage TradeFail(TradeFailReason reason) { return {ToInt(reason)}; }

int OccupiedSlots(const ServerPlayer& player, int first, int count) {
    int occupied = 0;
    for (int slot = first; slot < first + count; ++slot) occupied += player.items_[slot].IsOccupied() ? 1 : 0;
    return occupied;
}

// The slots a potion coming out of a trade may go to: the board and the ground, or the board
// only while a minigame prize waits on the ground (walking away clears the ground, and with
// it anything put there).
int TradeRoomSlots(const ServerPlayer& player) { return player.groundPrize_ ? kBoardSlotCount : kOwnOfferFirstSlot; }

int FreeTradeRoom(const ServerPlayer& player) {
    const int slots = TradeRoomSlots(player);
    return slots - OccupiedSlots(player, 0, slots);
}

// The money a player has after giving `given` and receiving `received`, both already checked
// to lie in 0 .. the giver's money. False when it would not fit an int32.
bool NettedMoney(int32_t money, int32_t given, int32_t received, int32_t& result) {
    const int64_t netted = static_cast<int64_t>(money) - given + received;
    if (netted < 0 || netted > std::numeric_limits<int32_t>::max()) return false;
    result = static_cast<int32_t>(netted);
    return true;
}
}  // namespace

TradingArea::TradingArea(ServerContext& context, InventoryControl& inventory) : ctx_(context), inventory_(inventory) {}

ServerPlayer* TradingArea::PartnerOf(const ServerPlayer& player) const {
    if (player.tradePartnerId_ == 0) return nullptr;
    ServerPlayer* partner = ctx_.World().Find(player.tradePartnerId_);
    // Both must name each other: a record made anew under the partner's connection id, or a
    // partner since trading with someone else, is no partner of this trade.
    if (!partner || partner->tradePartnerId_ != player.connectionId_ || !partner->IsLoggedIn()) return nullptr;
    return partner;
}

void TradingArea::Register(ServerHandlers& handlers) {
    handlers.On<RequTradeStartMessage>([this](int32_t sender, const RequTradeStartMessage& request) {
        OnRequTradeStart(sender, request.targetId);
    });
    handlers.On<RequTradeStopMessage>(SenderIn::World, [this](ServerPlayer& player, const RequTradeStopMessage&) {
        if (player.IsLoggedIn()) StopTrade(player);
    }, IfUnknown::Ignore);
    handlers.On<TradeMoneyMessage>([this](int32_t sender, const TradeMoneyMessage& offer) {
        OnTradeMoney(sender, offer.money);
    });
    handlers.On<AgreeToTradeMessage>(SenderIn::World, [this](ServerPlayer& player, const AgreeToTradeMessage&) {
        OnAgreeToTrade(player);
    }, IfUnknown::Ignore);
}

void TradingArea::ResetTradeAgreement(ServerPlayer& player) {
    player.tradeAgreement_ = 0;
    ctx_.Send(player.connectionId_, TradeState(TradeSide::Own, 0));
    ServerPlayer* partner = PartnerOf(player);
    if (!partner) return;
    partner->tradeAgreement_ = 0;
    ctx_.Send(player.connectionId_, TradeState(TradeSide::Partner, partner->tradeAgreement_));
    ctx_.Send(partner->connectionId_, TradeState(TradeSide::Own, partner->tradeAgreement_));
    ctx_.Send(partner->connectionId_, TradeState(TradeSide::Partner, player.tradeAgreement_));
}

void TradingArea::StopTrade(ServerPlayer& player) {
    for (int offer = kOwnOfferFirstSlot; offer < kOwnOfferFirstSlot + kOfferSlotCount; ++offer) {
        if (!player.items_[offer].IsOccupied()) continue;
        for (int slot = 0; slot < TradeRoomSlots(player); ++slot) {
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
        // A partner that names someone else by now is in another trade, which goes on.
        ServerPlayer* partner = ctx_.World().Find(partnerId);
        if (partner && (partner->tradePartnerId_ == player.connectionId_ || partner->tradePartnerId_ == 0)) {
            StopTrade(*partner);
        }
    }
    ctx_.Send(player.connectionId_, TradeStopMessage{});
    inventory_.SendInventory(player, -1);
    ctx_.SaveUser(player);
}

void TradingArea::OnRequTradeStart(int32_t sender, int32_t targetId) {
    ServerPlayer* player = ctx_.World().Find(sender);
    ServerPlayer* target = ctx_.World().Find(targetId);
    if (!player || !target || !player->IsLoggedIn() || !target->IsLoggedIn()) return;
    if (target == player) {
        DebugPrintLine("Client Error: %d asked to trade with itself", sender);
        return;
    }
    if (target->tradePartnerId_ != 0) {
        const ServerPlayer* targetPartner = PartnerOf(*target);
        if (targetPartner == player) {
            ctx_.Send(sender, TradeFail(TradeFailReason::AlreadyTrading));
            return;
        }
        if (targetPartner) {
            ctx_.Send(sender, TradeFail(TradeFailReason::PartnerBusy));
            return;
        }
        // A partner that has left the world, or no longer names the target, holds it no more.
        StopTrade(*target);
    }
    // One trade at a time: an asker who is still trading with someone else ends that trade
    // first, so both partners of every trade name each other.
    if (player->tradePartnerId_ != 0) StopTrade(*player);
    StartTrade(*player, *target);
}

void TradingArea::StartTrade(ServerPlayer& player, ServerPlayer& partner) {
    player.tradePartnerId_ = partner.connectionId_;
    partner.tradePartnerId_ = player.connectionId_;
    for (ServerPlayer* side : {&player, &partner}) {
        const ServerPlayer& other = side == &player ? partner : player;
        ctx_.Send(side->connectionId_, TradeStartMessage{other.ShownName()});
    }
    inventory_.SendInventory(player, -1);
    inventory_.SendInventory(partner, -1);
    player.tradeMoney_ = 0;
    partner.tradeMoney_ = 0;
    ResetTradeAgreement(player);
}

void TradingArea::OnTradeMoney(int32_t sender, int32_t money) {
    ServerPlayer* player = ctx_.World().Find(sender);
    if (!player || !player->IsLoggedIn()) return;
    // Any number is kept; the exchange checks it against the money the player has then.
    player->tradeMoney_ = money;
    ResetTradeAgreement(*player);
    ServerPlayer* partner = PartnerOf(*player);
    if (!partner) return;
    ctx_.Send(partner->connectionId_, TradeMoneyValMessage{money});
}

void TradingArea::OnAgreeToTrade(ServerPlayer& player) {
    if (!player.IsLoggedIn()) return;
    ServerPlayer* partner = PartnerOf(player);
    if (!partner) {
        if (player.tradePartnerId_ != 0) {
            DebugPrintLine("FLXServer: trade agreement of connection %d, whose partner %d no longer names it; trade ended",
                           player.connectionId_, player.tradePartnerId_);
        }
        StopTrade(player);
        return;
    }
    player.tradeAgreement_ = 1;
    if (partner->tradeAgreement_ == 0) {
        ctx_.Send(player.connectionId_, TradeState(TradeSide::Own, 1));
        ctx_.Send(partner->connectionId_, TradeState(TradeSide::Partner, 1));
        return;
    }
    ExchangeOffers(player, *partner);
}

void TradingArea::ExchangeOffers(ServerPlayer& player, ServerPlayer& partner) {
    using Reason = TradeFailReason;
    const auto fail = [&](Reason playerReason, Reason partnerReason) {
        ctx_.Send(player.connectionId_, TradeFail(playerReason));
        ctx_.Send(partner.connectionId_, TradeFail(partnerReason));
        StopTrade(player);
    };
    const int playerOffer = OccupiedSlots(player, kOwnOfferFirstSlot, kOfferSlotCount);
    const int partnerOffer = OccupiedSlots(partner, kOwnOfferFirstSlot, kOfferSlotCount);
    const int playerRoom = FreeTradeRoom(player);
    const int partnerRoom = FreeTradeRoom(partner);
    if (playerRoom < partnerOffer) return fail(Reason::NoRoomHere, Reason::NoRoomThere);
    if (partnerRoom < playerOffer) return fail(Reason::NoRoomThere, Reason::NoRoomHere);
    if (player.tradeMoney_ < 0 || player.tradeMoney_ > player.money_) return fail(Reason::OwnMoneyInvalid, Reason::PartnerMoneyInvalid);
    if (partner.tradeMoney_ < 0 || partner.tradeMoney_ > partner.money_) return fail(Reason::PartnerMoneyInvalid, Reason::OwnMoneyInvalid);
    int32_t playerMoney = 0, partnerMoney = 0;
    // A sum the receiver could not hold would wrap its money around: the amount offered to
    // it is refused as invalid instead.
    if (!NettedMoney(player.money_, player.tradeMoney_, partner.tradeMoney_, playerMoney)) return fail(Reason::PartnerMoneyInvalid, Reason::OwnMoneyInvalid);
    if (!NettedMoney(partner.money_, partner.tradeMoney_, player.tradeMoney_, partnerMoney)) return fail(Reason::OwnMoneyInvalid, Reason::PartnerMoneyInvalid);

    for (int slot = kOwnOfferFirstSlot; slot < kOwnOfferFirstSlot + kOfferSlotCount; ++slot) {
        std::swap(player.items_[slot], partner.items_[slot]);
    }
    player.money_ = playerMoney;
    partner.money_ = partnerMoney;
    ctx_.SendMoney(player);
    ctx_.SendMoney(partner);
    // Stopping moves the received potions out of the offer slots and writes both user files.
    StopTrade(player);
}
