// Inventory: the item and money messages, moves between slots, the conversion shop and the
// clearing of the ground slots.

#include <utility>

#include "base/debug_output.h"
#include "net/message_names.h"
#include "server/inventory.h"
#include "server/server_context.h"
#include "server/server_handlers.h"

namespace {
// "inventoryChange" for the slots first .. first + count - 1 of items, numbered from shownFirst.
InventoryChangeMessage Entries(int32_t replace, const ItemSlot* items, int first, int count, int shownFirst) {
    // Entry i carries items[first + i] under the number shownFirst + i, so the same slots can be
    // shown under other numbers, as the trade partner's view does.
    InventoryChangeMessage change;
    change.replace = replace;
    for (int i = 0; i < count; ++i) change.entries.push_back({shownFirst + i, items[first + i]});
    return change;
}

// Higher kind first, then higher grade.
bool RanksBelow(const ItemSlot& a, const ItemSlot& b) {
    // OnConvertInStore swaps a pair when this holds, so its sort ends with the highest kind first
    // and, among equal kinds, the highest grade first.
    return a.kind_ < b.kind_ || (a.kind_ == b.kind_ && a.grade_ < b.grade_);
}
}  // namespace

InventoryArea::InventoryArea(ServerContext& context, TradeControl& trade) : ctx_(context), trade_(trade) {}

void InventoryArea::Register(ServerHandlers& handlers) {
    handlers.On<InvMoveMessage>(SenderIn::Anywhere, [this](ServerPlayer& player, const InvMoveMessage& move) {
        OnInvMove(player, move);
    });
    handlers.On<ConvertinstoreMessage>(SenderIn::World, [this](ServerPlayer& player, const ConvertinstoreMessage&) {
        OnConvertInStore(player);
    });
}

void InventoryArea::SendInventory(ServerPlayer& player, int32_t slot) {
    // The owner is sent slots 0-29; a whole send replaces the panel.
    ctx_.Send(player.connectionId_, slot < 0 ? Entries(1, player.items_, 0, kSlotsSentToOwner, 0)
                                             : Entries(0, player.items_, slot, 1, slot));

    // Only a whole send or a change inside the own offer slots concerns the partner; other slot
    // changes stop here.
    const bool offerChanged = slot < 0 || (slot >= kOwnOfferFirstSlot && slot < kOwnOfferFirstSlot + kOfferSlotCount);
    if (player.tradePartnerId_ == 0 || !offerChanged) return;
    ServerPlayer* partner = ctx_.World().Find(player.tradePartnerId_);
    // A partner id that no longer finds a player in the world ends the trade instead of sending to
    // it.
    if (!partner) {
        trade_.StopTrade(player);
        return;
    }
    // The partner sees this player's offer (25-29) in its slots 30-34.
    ctx_.Send(partner->connectionId_,
              slot < 0 ? Entries(0, player.items_, kOwnOfferFirstSlot, kOfferSlotCount, kPartnerOfferFirstSlot)
                       : Entries(0, player.items_, slot, 1, slot + kOfferSlotCount));
}

void InventoryArea::ClearGround(ServerPlayer& player, GroundReason reason) {
    // Only a player holding a ground prize has the slots cleared; the flag is dropped before the
    // loop, so a second call does nothing.
    if (!player.groundPrize_) return;
    player.groundPrize_ = false;
    // Indexed by GroundReason's value, so these three names must stay in the enum's order.
    static const char* const kCounters[] = {"items destroyed", "items used to make pet", "items converted"};
    for (int i = kGroundFirstSlot; i < kGroundFirstSlot + kGroundSlotCount; ++i) {
        // Each occupied slot adds one to the counter of the reason; empty slots are reset without
        // counting.
        if (player.items_[i].IsOccupied()) ctx_.Totals().Add(kCounters[static_cast<int>(reason)], 1);
        player.items_[i] = ItemSlot{};
    }
    // A conversion refills the ground slots itself and then sends and saves, so it returns before
    // doing either here.
    if (reason == GroundReason::Converted) return;
    ctx_.Send(player.connectionId_, Entries(0, player.items_, kGroundFirstSlot, kGroundSlotCount, kGroundFirstSlot));
    ctx_.SaveUser(player);
}

void InventoryArea::OnInvMove(ServerPlayer& player, const InvMoveMessage& move) {
    const int32_t from = move.from;
    const int32_t to = move.to;
    // Both slots must lie in 0 .. kSlotsSentToOwner - 1, the slots the owner is shown; anything
    // else is ignored without an answer.
    if (from < 0 || from >= kSlotsSentToOwner || to < 0 || to >= kSlotsSentToOwner) return;
    // Slots from the own offer slots up are only usable while a trade is open.
    if (to >= kOwnOfferFirstSlot && player.tradePartnerId_ == 0) return;
    // Moves only from a full slot into an empty one; there is no swap.
    if (!player.items_[from].IsOccupied() || player.items_[to].IsOccupied()) return;
    player.items_[to] = player.items_[from];
    player.items_[from] = ItemSlot{};
    // Every move resets the trade agreement, even one between slots outside the offer.
    trade_.ResetTradeAgreement(player);
    // Two single-slot sends; if either slot is in the offer range the partner gets the same change
    // shifted into its view.
    SendInventory(player, from);
    SendInventory(player, to);
}

void InventoryArea::OnConvertInStore(ServerPlayer& player) {
    ItemSlot t[kGroundSlotCount];
    // Works on a copy, so the player's slots stay untouched until the result is written back.
    for (int i = 0; i < kGroundSlotCount; ++i) t[i] = player.items_[kGroundFirstSlot + i];
    // A bubble sort with one pass per slot, enough to put the whole copy in order.
    for (int pass = 0; pass < kGroundSlotCount; ++pass) {
        for (int i = 0; i + 1 < kGroundSlotCount; ++i) {
            if (RanksBelow(t[i], t[i + 1])) std::swap(t[i], t[i + 1]);
        }
    }
    const int8_t kind = t[0].kind_;
    const int32_t grade = t[0].grade_;
    // Needs at least two items of the top kind; an empty top slot or a lone item returns before
    // anything is cleared or sent.
    if (kind == 0 || t[1].kind_ != kind) return;
    const auto same = [&](int count) {
        for (int i = 0; i < count; ++i) {
            if (t[i].kind_ != kind || t[i].grade_ != grade) return false;
        }
        return true;
    };
    // Five items of one kind and grade below 6 become one item two grades higher, e.g. five
    // grade-3 items give one grade-5 item and four empty slots; otherwise three alike below grade
    // 7 become one a grade higher.
    if (same(5) && grade < 6) {
        for (int i = 1; i < 5; ++i) t[i] = ItemSlot{};
        t[0].grade_ = grade + 2;
    } else if (same(3) && grade < 7) {
        t[1] = ItemSlot{};
        t[2] = ItemSlot{};
        t[0].grade_ = grade + 1;
    }
    // With the Converted reason this counts and empties the originals, when groundPrize_ is set,
    // and returns without sending or saving.
    ClearGround(player, GroundReason::Converted);
    // The sorted copy is written back whether or not anything merged, so an unmerged set still
    // comes back in sorted order.
    for (int i = 0; i < kGroundSlotCount; ++i) player.items_[kGroundFirstSlot + i] = t[i];
    ctx_.Send(player.connectionId_, Entries(0, player.items_, kGroundFirstSlot, kGroundSlotCount, kGroundFirstSlot));
    ctx_.SaveUser(player);
}
