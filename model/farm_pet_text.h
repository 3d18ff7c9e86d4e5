#pragma once
// The text block of a live pet in the user file: its design block, then the pet lines.

#include <cstdio>

#include "model/farm_pet.h"

bool WriteFarmPetText(FILE* file, const FarmPet& pet);

// Reads a block written under the given file version (line 3 without the lifespan below
// version 0.15; a lifespan read as 0 becomes 30). The pet is first cleared to an empty
// slot; a block cut short or holding an unreadable line leaves the fields not yet read as
// an empty slot has them (so a pet whose age line is missing stays empty) and returns false.
bool ReadFarmPetText(FILE* file, FarmPet& pet, float version);
