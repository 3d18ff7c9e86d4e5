/*
 * Keeps the per-connection record's bookkeeping: a fixed table of announced players with a
 * connection-id index kept beside it, name setters that bound and filter their input, and friend
 * and ignore list helpers in which 0 marks a free entry. SeenTable::Add and Free change the
 * entries, the index and used_ together, so IsFull and Find stay exact.
 */
#include "server/server_player.h"

#include <atomic>
#include <cstring>

#include "base/text_helpers.h"
#include "base/word_filter.h"

namespace {
// Starts at 1, so a constructed record never carries the default serial 0; fetch_add hands each
// record the old value, even across threads.
std::atomic<uint64_t> gNextSerial{1};
}

int SeenTable::Find(int32_t connectionId) const {
    const auto found = byConnection_.find(connectionId);
    return found == byConnection_.end() ? -1 : found->second;
}

int SeenTable::Add(ServerPlayer* player, int32_t connectionId) {
    if (IsFull()) return -1;
    for (int i = 0; i < kSeenTableSize; ++i) {
        if (entries_[i].player_) continue;
        entries_[i] = SeenEntry{player, 1, connectionId, kUnseenPosition, kUnseenPosition};
        // A connection id already in the index is pointed at this new entry; Free only erases the
        // mapping while it still names the entry being freed.
        byConnection_[connectionId] = i;
        ++used_;
        return i;
    }
    return -1;
}

void SeenTable::Free(int index) {
    if (index < 0 || index >= kSeenTableSize || !entries_[index].player_) return;
    const auto found = byConnection_.find(entries_[index].connectionId_);
    if (found != byConnection_.end() && found->second == index) byConnection_.erase(found);
    entries_[index] = SeenEntry{};
    --used_;
}

void SeenTable::Clear() {
    for (SeenEntry& entry : entries_) entry = SeenEntry{};
    byConnection_.clear();
    used_ = 0;
}

ServerPlayer::ServerPlayer(int32_t connectionId, const CalendarTime& now)
    : connectionId_(connectionId), sessionStart_(now), banEnd_(now), objectionDay_(now),
      serial_(gNextSerial.fetch_add(1)) {
    for (FarmPet& pet : pets_) ClearFarmPet(pet);
    for (int i = 0; i < kDesignSlotCount; ++i) {
        ClearDesign(designs_[i]);
        designs_[i].slotMarker_ = -1;
        bookIds_[i] = -1;
    }
}

const char* ServerPlayer::ShownName() const {
    return SameName(displayName_, "NONE") ? accountName_ : displayName_;
}

void ServerPlayer::SetAccountName(const char* name) {
    CopyBounded(name, kAccountNameSize, accountName_, kAccountNameSize);
}

void ServerPlayer::SetDisplayName(const char* name) {
    // The name is a line of the user file: a line break in it, or an empty line (which the
    // reader skips), would shift every later field when the file is read again. Control
    // characters are dropped, and a name left empty or blank becomes "NONE" (no display name).
    size_t length = 0;
    bool blank = true;
    // A null name counts as empty; at most 28 characters are kept, which leaves room for the
    // terminator.
    for (const char* p = name ? name : ""; *p && length + 1 < sizeof displayName_; ++p) {
        // The unsigned cast keeps bytes 128 and above, and only bytes below a space are dropped.
        // Example: "\n  " keeps two spaces, stays blank and becomes "NONE".
        if (static_cast<unsigned char>(*p) < ' ') continue;
        blank = blank && *p == ' ';
        displayName_[length++] = *p;
    }
    displayName_[length] = '\0';
    if (blank) CopyBounded("NONE", kDisplayNameSize, displayName_, kDisplayNameSize);
}

void ServerPlayer::SetLastWhisperer(const char* name) {
    CopyBounded(name, kDisplayNameSize, lastWhisperer_, kDisplayNameSize);
}

int32_t ServerPlayer::OccupiedItemCount() const {
    int32_t count = 0;
    // A kind of zero or below counts as an empty slot.
    for (const ItemSlot& item : items_) count += item.kind_ > 0 ? 1 : 0;
    return count;
}

bool ListContains(const int32_t (&list)[kPlayerListSize], int32_t id) {
    for (int32_t entry : list) {
        if (entry == id) return true;
    }
    return false;
}

void ListAdd(int32_t (&list)[kPlayerListSize], int32_t id) {
    for (int32_t& entry : list) {
        // A zero entry is free, so the id goes into the first gap, which may lie before entries
        // that are still in use.
        if (entry == 0) {
            entry = id;
            return;
        }
    }
}

void ListRemove(int32_t (&list)[kPlayerListSize], int32_t id) {
    for (int32_t& entry : list) {
        if (entry == id) entry = 0;
    }
}
