#pragma once
// A live pet: a design brought to life with a colour, a pattern, three qualities and an
// age counted in minigames played. Five per player. The layout is part of the protocol
// and of the user files.

#include <cstddef>
#include <cstdint>

#include "model/pet_design.h"
#include "model/stored_time.h"
#include "net/net_message.h"

constexpr int kFarmPetSlotCount = 5;
constexpr float kEmptyPetAge = -1.0f;
constexpr float kNewPetLifespan = 30.0f;

struct FarmPet {
    PetDesign design_;
    float quality1_ = 0.0f;  // raised by cordials
    float quality2_ = 0.0f;  // raised by elixirs
    float quality3_ = 0.0f;  // raised by philters
    float fourthValue_ = 0.0f;
    float age_ = kEmptyPetAge;  // minigames played; -1 marks an empty slot
    float lifespan_ = kNewPetLifespan;
    float storedFloat1_ = 0.0f;
    float storedFloat2_ = 0.0f;
    int32_t red_ = 0;  // colour, 0-255 each
    int32_t green_ = 0;
    int32_t blue_ = 0;
    int32_t pattern_ = 0;  // 0-3
    int32_t storedNumbers_[3] = {};
    StoredTime storedTimes_[3] = {};

    bool IsOccupied() const { return age_ >= 0.0f; }
    // Too old for minigames once the age reaches the lifespan.
    bool IsTooOld() const { return age_ >= lifespan_; }
};

static_assert(sizeof(FarmPet) == 2168);
static_assert(offsetof(FarmPet, quality1_) == 2060);
static_assert(offsetof(FarmPet, quality2_) == 2064);
static_assert(offsetof(FarmPet, quality3_) == 2068);
static_assert(offsetof(FarmPet, fourthValue_) == 2072);
static_assert(offsetof(FarmPet, age_) == 2076);
static_assert(offsetof(FarmPet, lifespan_) == 2080);
static_assert(offsetof(FarmPet, storedFloat1_) == 2084);
static_assert(offsetof(FarmPet, storedFloat2_) == 2088);
static_assert(offsetof(FarmPet, red_) == 2092);
static_assert(offsetof(FarmPet, green_) == 2096);
static_assert(offsetof(FarmPet, blue_) == 2100);
static_assert(offsetof(FarmPet, pattern_) == 2104);
static_assert(offsetof(FarmPet, storedNumbers_) == 2108);
static_assert(offsetof(FarmPet, storedTimes_) == 2120);

// An empty slot as a new player has it: cleared design named "EMPTY", age -1, lifespan
// 30 (so the slot reads back unchanged from a file), all else 0.
void ClearFarmPet(FarmPet& pet);

// A pet just made from a design: age 0, lifespan 30, colour (128, 128, 128), pattern 0,
// qualities and the fourth value 0, the stored times set to now; other fields 0.
void StartNewPet(FarmPet& pet, const PetDesign& design, const StoredTime& now);

// The pet's fields as "getFarmPet" and "playerArrives" carry them: the 2060-byte design;
// int32 red, green, blue, pattern; float quality 1, 2, 3, fourth value, age, lifespan.
void WriteFarmPetFields(NetMessage& message, const FarmPet& pet);
// Sets only the carried fields; a short message fails and leaves pet unchanged.
bool ReadFarmPetFields(NetMessage& message, FarmPet& pet);

// "getFarmPet": int32 slot, then the pet's fields.
void WriteFarmPetMessage(NetMessage& message, int32_t slot, const FarmPet& pet);
bool ReadFarmPetMessage(NetMessage& message, int32_t& slot, FarmPet& pet);
