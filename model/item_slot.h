#pragma once
// Items: every item is a potion with a kind (its noun) and a grade (its adjective).
// The item slot record is part of the protocol and of the user files.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "net/net_message.h"

constexpr int kPotionKindCount = 7;   // 0 = nothing, 1-6 potions
constexpr int kPotionGradeCount = 8;  // 0-7
constexpr int kItemNameSize = 32;

enum PotionKind : int {
    kPotionNothing = 0,
    kPotionBrew = 1,
    kPotionTonic = 2,
    kPotionDraught = 3,
    kPotionCordial = 4,
    kPotionElixir = 5,
    kPotionPhilter = 6,
};

// A player's inventory: 35 slots.
constexpr int kInventorySlotCount = 35;
constexpr int kBoardFirstSlot = 0;  // 0-19: the board
constexpr int kBoardSlotCount = 20;
constexpr int kGroundFirstSlot = 20;  // 20-24: the ground slots
constexpr int kGroundSlotCount = 5;
constexpr int kOwnOfferFirstSlot = 25;  // 25-29: the player's trade offer
constexpr int kOfferSlotCount = 5;
constexpr int kPartnerOfferFirstSlot = 30;  // 30-34: the partner's offer as shown to a client
constexpr int kSlotsSentToOwner = 30;       // a player's own client is sent slots 0-29

struct ItemSlot {
    int8_t kind_ = 0;  // 0 = empty, 1-6 = potion kind
    uint8_t reserved_[3] = {};
    int32_t grade_ = 0;  // value A: 0-7
    int32_t extra_ = 0;  // value B: kept, saved, sent and traded unchanged

    bool IsOccupied() const { return kind_ > 0; }
};

static_assert(sizeof(ItemSlot) == 12);
static_assert(offsetof(ItemSlot, grade_) == 4);
static_assert(offsetof(ItemSlot, extra_) == 8);

// The name tables, 32-byte entries: kinds (index 0 "nothing") and grades.
extern const char kPotionKindNames[kPotionKindCount][kItemNameSize];
extern const char kPotionGradeNames[kPotionGradeCount][kItemNameSize];

// The noun of a kind; "nothing" for 0 and for a kind outside 0-6.
const char* PotionKindName(int kind);
// The adjective of a grade; "" for a grade outside 0-7.
const char* PotionGradeName(int grade);
// "%s %s": adjective, then noun ("strong elixir").
std::string ItemDisplayName(const ItemSlot& item);

struct BrewColour {
    int red_;
    int green_;
    int blue_;
};
// The colour a brew of the grade gives a new pet; the grade is limited to 0-7.
BrewColour BrewColourOfGrade(int grade);

// User file line "%d %d %d\n": kind, value A, value B.
bool WriteItemText(FILE* file, const ItemSlot& item);
// Reads one item line; value A is limited to 0-7. A missing or unreadable line leaves the
// slot empty and returns false.
bool ReadItemText(FILE* file, ItemSlot& item);

// Message form: int32 slot number, byte kind, int32 value A, int32 value B. A short
// message fails and leaves the outputs unchanged.
void WriteItemMessage(NetMessage& message, int32_t slot, const ItemSlot& item);
bool ReadItemMessage(NetMessage& message, int32_t& slot, ItemSlot& item);
