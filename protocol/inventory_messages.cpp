/*
 * Encodes and decodes the inventory and money messages. InventoryChangeMessage carries a list of
 * item entries ended by -1; the other messages are fixed int32 fields, read in the order they are
 * written, and each Read resets the struct first.
 */
#include "protocol/inventory_messages.h"

namespace {
// A slot value of -1 marks the end of the entry list in inventoryChange; Write always appends it
// after the entries.
constexpr int32_t kListEnd = -1;
}  // namespace

void InvMoveMessage::Write(NetMessage& message) const { message.WriteInt(from).WriteInt(to); }

bool InvMoveMessage::Read(NetMessage& message) {
    *this = {};
    message.ReadInt(from).ReadInt(to);
    return !message.Failed();
}

void InventoryChangeMessage::Write(NetMessage& message) const {
    message.WriteInt(replace);
    for (const InventoryEntry& entry : entries) WriteItemMessage(message, entry.slot, entry.item);
    message.WriteInt(kListEnd);
}

bool InventoryChangeMessage::Read(NetMessage& message) {
    *this = {};
    message.ReadInt(replace);
    for (int32_t count = 0; !message.Failed(); ++count) {
        // Each entry is probed by reading its slot, then the cursor is put back so ReadItemMessage
        // reads the whole entry, slot included.
        const int32_t at = message.Cursor();
        int32_t slot = 0;
        message.ReadInt(slot);
        if (message.Failed()) break;
        // Only the -1 marker makes the read succeed; running out of data before it ends the loop
        // and returns false.
        if (slot == kListEnd) return true;
        // A further entry after kMaxEntries have been read fails the whole read, so at most
        // kMaxEntries entries are ever kept.
        if (count == kMaxEntries) return false;
        InventoryEntry entry;
        message.Seek(at);
        if (!ReadItemMessage(message, entry.slot, entry.item)) return false;
        entries.push_back(entry);
    }
    return false;
}

void InventoryAlertMessage::Write(NetMessage& message) const { message.WriteInt(slot); }

bool InventoryAlertMessage::Read(NetMessage& message) {
    *this = {};
    message.ReadInt(slot);
    return !message.Failed();
}

void MoneyMessage::Write(NetMessage& message) const { message.WriteInt(money); }

bool MoneyMessage::Read(NetMessage& message) {
    *this = {};
    message.ReadInt(money);
    return !message.Failed();
}
