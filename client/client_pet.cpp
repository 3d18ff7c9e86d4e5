/*
 * Copies the colour, pattern and stats of a farm pet record into a shown pet. Colour and pattern
 * pass through unchanged, and any infinite or not-a-number stat becomes 0, so later arithmetic and
 * drawing only see finite values.
 */
#include "client/client_pet.h"

#include <cmath>

#include "model/farm_pet.h"

namespace {
float FiniteOrZero(float value) { return std::isfinite(value) ? value : 0.0f; }
}  // namespace

void CopyCarriedStats(ClientPet& pet, const FarmPet& stats) {
    pet.red = stats.red_;
    pet.green = stats.green_;
    pet.blue = stats.blue_;
    pet.pattern = stats.pattern_;
    pet.quality1 = FiniteOrZero(stats.quality1_);
    pet.quality2 = FiniteOrZero(stats.quality2_);
    pet.quality3 = FiniteOrZero(stats.quality3_);
    pet.fourthValue = FiniteOrZero(stats.fourthValue_);
    pet.age = FiniteOrZero(stats.age_);
    pet.lifespan = FiniteOrZero(stats.lifespan_);
}
