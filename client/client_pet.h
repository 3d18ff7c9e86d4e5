#pragma once
// A pet as the client shows it: its design and colour, where and how large it is drawn, and
// what moves it. Farm pets, players' pets in the world, Rudoze Vizo entries, design slots and
// the design being edited are all ClientPets.

#include <cstdint>
#include <string>

#include "model/pet_design.h"

struct FarmPet;

inline constexpr float kUnsetPosition = -77777.0f;

struct ClientPet {
    PetDesign design;
    float x = 100.0f, y = 100.0f;  // screen pixels, or world units for players' pets
    float scale = 1.0f;
    int32_t facing = 1;  // -1 draws the mirror image
    int32_t objectionable = 0;
    int32_t red = 204, green = 255, blue = 255;
    int32_t pattern = 0;
    int32_t bookId = 0;
    float quality1 = 0.0f, quality2 = 0.0f, quality3 = 0.0f, fourthValue = 0.0f, age = 0.0f, lifespan = 0.0f;
    bool farmPet = false;    // wanders on the farm
    bool playersPet = false;  // drawn in world coordinates with a name plate
    int32_t id = 0;           // farm pets: the farm slot; world pets: the player id
    int32_t walkFramesLeft = 0;
    float vx = 0.0f, vy = 0.0f;
    float lastReportedX = kUnsetPosition, lastReportedY = kUnsetPosition;
    int32_t reportCountdown = 0;
    float targetX = kUnsetPosition, targetY = kUnsetPosition;
    std::string name;  // world pets: the player's name
    int32_t adminFlag = 0;
};

// The colour, pattern, qualities, age and lifespan a pet message carries; values that are not
// numbers become 0.
void CopyCarriedStats(ClientPet& pet, const FarmPet& stats);
