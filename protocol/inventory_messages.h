#pragma once
// Inventory and money.
//
//   "invMove"         int32 from slot, int32 to slot
//   "convertinstore"  no fields (merge the potions on the ground)
//   "inventoryChange" int32 replace (1 = the whole inventory follows), then entries of
//                     int32 slot, byte kind, int32 value A, int32 value B, ended by int32 -1
//   "inventoryAlert"  int32 slot (a prize has landed there)
//   "money"           int32 the player's money

#include <cstdint>
#include <vector>

#include "model/item_slot.h"
#include "protocol/protocol_message.h"

using ConvertinstoreMessage = EmptyMessage<kMsgConvertinstore>;

struct InvMoveMessage {
    static constexpr MessageId kId = kMsgInvMove;
    int32_t from = 0;
    int32_t to = 0;
    int32_t Size() const { return 8; }
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};

struct InventoryEntry {
    int32_t slot = 0;  // a receiver ignores entries outside 0-34
    ItemSlot item;
};

struct InventoryChangeMessage {
    static constexpr MessageId kId = kMsgInventoryChange;
    // A list longer than this fails to read.
    static constexpr int32_t kMaxEntries = kInventorySlotCount;
    int32_t replace = 0;
    std::vector<InventoryEntry> entries;
    int32_t Size() const { return 8 + 13 * static_cast<int32_t>(entries.size()); }
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};

struct InventoryAlertMessage {
    static constexpr MessageId kId = kMsgInventoryAlert;
    int32_t slot = 0;
    int32_t Size() const { return 4; }
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};

struct MoneyMessage {
    static constexpr MessageId kId = kMsgMoney;
    int32_t money = 0;
    int32_t Size() const { return 4; }
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};
