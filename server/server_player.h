#pragma once
// The server's record of one connection: the account, the pets and designs, the items, the
// position in the world and the timers that drive its update.

#include <cstdint>
#include <string>
#include <unordered_map>

#include "model/farm_pet.h"
#include "model/item_slot.h"
#include "model/pet_design.h"
#include "base/calendar_time.h"
#include "base/deadline_timer.h"
#include "server/chat_flood.h"

constexpr int kSeenTableSize = 100;
constexpr int kDesignSlotCount = 8;
constexpr int kPlayerListSize = 25;  // friend list and ignore list entries
constexpr int kAccountNameSize = 26;
constexpr int kPasswordSize = 9;
constexpr int kDisplayNameSize = 29;
constexpr float kUnseenPosition = -88888.0f;
constexpr float kHomeX = 0.0f;
constexpr float kHomeY = 1150.0f;

class ServerPlayer;

// One player that a world viewer has been told about.
struct SeenEntry {
    ServerPlayer* player_ = nullptr;  // null = free
    int32_t flag_ = 0;
    int32_t connectionId_ = 0;
    float lastX_ = kUnseenPosition;
    float lastY_ = kUnseenPosition;
};

// The table of announced players with a constant-time look-up by connection id beside it.
class SeenTable {
public:
    // The entry index for the connection, or -1.
    int Find(int32_t connectionId) const;
    // Fills the first free entry; -1 when all are used.
    int Add(ServerPlayer* player, int32_t connectionId);
    void Free(int index);
    void Clear();
    bool IsFull() const { return used_ >= kSeenTableSize; }
    int Used() const { return used_; }
    const SeenEntry& operator[](int index) const { return entries_[index]; }
    SeenEntry& operator[](int index) { return entries_[index]; }

private:
    SeenEntry entries_[kSeenTableSize];
    std::unordered_map<int32_t, int> byConnection_;
    int used_ = 0;
};

class ServerPlayer {
public:
    ServerPlayer(int32_t connectionId, const CalendarTime& now);

    bool IsLoggedIn() const { return accountName_[0] != '\0'; }
    // The name every message and log line shows: the display name unless it is "NONE".
    const char* ShownName() const;
    void ClearAccountName() { accountName_[0] = '\0'; }
    void SetAccountName(const char* name);
    void SetDisplayName(const char* name);
    void SetLastWhisperer(const char* name);

    int32_t OccupiedItemCount() const;

    SeenTable seen_;
    int32_t connectionId_ = 0;
    uint32_t userId_ = 0;
    char accountName_[kAccountNameSize] = {};
    char password_[kPasswordSize] = {};  // the password typed at login, first 8 characters
    // The password line of the user file: a salted one-way hash, or (in an old file that
    // has not been saved since) the plain password. Empty until the login has set it.
    std::string passwordLine_;
    char displayName_[kDisplayNameSize] = "NONE";
    int32_t level_ = 0;
    int32_t money_ = 0;
    int32_t minutesPlayed_ = 0;
    FarmPet pets_[kFarmPetSlotCount];
    int32_t walkingPet_ = 0;
    PetDesign designs_[kDesignSlotCount];
    int32_t bookIds_[kDesignSlotCount];
    DeadlineTimer visibilityTimer_;
    DeadlineTimer saveTimer_;
    DeadlineTimer heartbeatTimer_;
    DeadlineTimer idleTimer_;
    DeadlineTimer minigameTimer_;
    ItemSlot items_[kInventorySlotCount];
    float x_ = kHomeX;
    float y_ = kHomeY;
    int32_t minigameLocation_ = -1;
    uint32_t minigameStartedAt_ = 0;  // milliseconds of the server's clock
    bool groundPrize_ = false;  // a minigame prize may lie in the ground slots
    float prizeX_ = 0.0f;
    float prizeY_ = 0.0f;
    CalendarTime sessionStart_;
    CalendarTime banEnd_;
    int32_t banFlag_ = 0;
    CalendarTime objectionDay_;
    int32_t objections_ = 0;
    char lastWhisperer_[kDisplayNameSize] = {};
    int32_t tradePartnerId_ = 0;  // connection id of the trade partner; 0 = not trading
    int32_t tradeAgreement_ = 0;
    int32_t tradeMoney_ = 0;
    int32_t friends_[kPlayerListSize] = {};
    int32_t ignored_[kPlayerListSize] = {};
    bool dododuzPending_ = false;  // the non-player pet is still to be announced to this player
    ChatFloodGuard chatFlood_;

    // A login whose password check or hash runs on the worker: the name is kept here, not
    // in accountName_, so nothing treats the player as logged in before it has finished.
    bool loginPending_ = false;
    char pendingName_[kAccountNameSize] = {};
    uint64_t serial_ = 0;  // unique per record made in this process
    bool refusedEarlyMessage_ = false;  // a message sent before the login was dropped (logged once)
};

// Friend and ignore list operations.
bool ListContains(const int32_t (&list)[kPlayerListSize], int32_t id);
// Stores id in the first free entry; a full list stays unchanged.
void ListAdd(int32_t (&list)[kPlayerListSize], int32_t id);
// Clears every entry equal to id.
void ListRemove(int32_t (&list)[kPlayerListSize], int32_t id);
