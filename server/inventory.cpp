// Inventory: the item and money messages, moves between slots, the conversion shop and the
// clearing of the ground slots.

#include <utility>

#include "base/debug_output.h"
#include "net/message_names.h"
#include "server/inventory.h"
#include "server/server_context.h"
#include "server/server_handlers.h"

namespace {
NetMessage MakeMessage(MessageId id, int32_t capacity) {
    NetMessage message(capacity);
    message.WriteInt(static_cast<int32_t>(id));
    return message;
}

// Higher kind first, then higher grade.
bool RanksBelow(const ItemSlot& a, const ItemSlot& b) {
    return a.kind_ < b.kind_ || (a.kind_ == b.kind_ && a.grade_ < b.grade_);
}
}  // namespace

InventoryArea::InventoryArea(ServerContext& context, TradeControl& trade) : ctx_(context), trade_(trade) {}

void InventoryArea::Register(ServerHandlers& handlers) {
    handlers.Add("invMove", SenderIn::Anywhere, [this](ServerPlayer& player, NetMessage& message) {
        OnInvMove(player, message);
    });
    handlers.Add("convertinstore", SenderIn::World, [this](ServerPlayer& player, NetMessage& message) {
        OnConvertInStore(player, message);
    });
}

void InventoryArea::SendInventory(ServerPlayer& player, int32_t slot) {
    NetMessage change = MakeMessage(kMsgInventoryChange, 512);
    if (slot < 0) {
        change.WriteInt(1);
        for (int i = 0; i < kSlotsSentToOwner; ++i) WriteItemMessage(change, i, player.items_[i]);
    } else {
        change.WriteInt(0);
        WriteItemMessage(change, slot, player.items_[slot]);
    }
    change.WriteInt(-1);
    ctx_.SendTo(player.connectionId_, change);

    const bool offerChanged = slot < 0 || (slot >= kOwnOfferFirstSlot && slot < kOwnOfferFirstSlot + kOfferSlotCount);
    if (player.tradePartnerId_ == 0 || !offerChanged) return;
    ServerPlayer* partner = ctx_.World().Find(player.tradePartnerId_);
    if (!partner) {
        trade_.StopTrade(player);
        return;
    }
    NetMessage offer = MakeMessage(kMsgInventoryChange, 512);
    offer.WriteInt(0);
    if (slot < 0) {
        for (int i = 0; i < kOfferSlotCount; ++i) {
            WriteItemMessage(offer, kPartnerOfferFirstSlot + i, player.items_[kOwnOfferFirstSlot + i]);
        }
    } else {
        WriteItemMessage(offer, slot + kOfferSlotCount, player.items_[slot]);
    }
    offer.WriteInt(-1);
    ctx_.SendTo(partner->connectionId_, offer);
}

void InventoryArea::ClearGround(ServerPlayer& player, GroundReason reason) {
    if (!player.groundPrize_) return;
    player.groundPrize_ = false;
    static const char* const kCounters[] = {"items destroyed", "items used to make pet", "items converted"};
    for (int i = kGroundFirstSlot; i < kGroundFirstSlot + kGroundSlotCount; ++i) {
        if (player.items_[i].IsOccupied()) ctx_.Totals().Add(kCounters[static_cast<int>(reason)], 1);
        player.items_[i] = ItemSlot{};
    }
    if (reason == GroundReason::Converted) return;
    NetMessage change = MakeMessage(kMsgInventoryChange, 256);
    change.WriteInt(0);
    for (int i = kGroundFirstSlot; i < kGroundFirstSlot + kGroundSlotCount; ++i) {
        WriteItemMessage(change, i, player.items_[i]);
    }
    change.WriteInt(-1);
    ctx_.SendTo(player.connectionId_, change);
    ctx_.SaveUser(player);
}

void InventoryArea::OnInvMove(ServerPlayer& player, NetMessage& message) {
    const int32_t sender = player.connectionId_;
    (void)sender;
    int32_t from = -1, to = -1;
    message.ReadInt(from).ReadInt(to);
    if (message.Failed()) return;
    if (from < 0 || from >= kSlotsSentToOwner || to < 0 || to >= kSlotsSentToOwner) return;
    if (to >= kOwnOfferFirstSlot && player.tradePartnerId_ == 0) return;
    if (!player.items_[from].IsOccupied() || player.items_[to].IsOccupied()) return;
    player.items_[to] = player.items_[from];
    player.items_[from] = ItemSlot{};
    trade_.ResetTradeAgreement(player);
    SendInventory(player, from);
    SendInventory(player, to);
}

void InventoryArea::OnConvertInStore(ServerPlayer& player, NetMessage& message) {
    const int32_t sender = player.connectionId_;
    (void)sender;
    ItemSlot t[kGroundSlotCount];
    for (int i = 0; i < kGroundSlotCount; ++i) t[i] = player.items_[kGroundFirstSlot + i];
    for (int pass = 0; pass < kGroundSlotCount; ++pass) {
        for (int i = 0; i + 1 < kGroundSlotCount; ++i) {
            if (RanksBelow(t[i], t[i + 1])) std::swap(t[i], t[i + 1]);
        }
    }
    const int8_t kind = t[0].kind_;
    const int32_t grade = t[0].grade_;
    if (kind == 0 || t[1].kind_ != kind) return;
    const auto same = [&](int count) {
        for (int i = 0; i < count; ++i) {
            if (t[i].kind_ != kind || t[i].grade_ != grade) return false;
        }
        return true;
    };
    if (same(5) && grade < 6) {
        for (int i = 1; i < 5; ++i) t[i] = ItemSlot{};
        t[0].grade_ = grade + 2;
    } else if (same(3) && grade < 7) {
        t[1] = ItemSlot{};
        t[2] = ItemSlot{};
        t[0].grade_ = grade + 1;
    }
    ClearGround(player, GroundReason::Converted);
    NetMessage change = MakeMessage(kMsgInventoryChange, 256);
    change.WriteInt(0);
    for (int i = 0; i < kGroundSlotCount; ++i) {
        player.items_[kGroundFirstSlot + i] = t[i];
        WriteItemMessage(change, kGroundFirstSlot + i, t[i]);
    }
    change.WriteInt(-1);
    ctx_.SendTo(sender, change);
    ctx_.SaveUser(player);
}
