#pragma once
// Pet designs made from a seed: a body, a head, eyes and a mouth in their usual places, then
// further parts of any type, each with a legal picture number, place, scale, turn and shade.
// For looking at the renderer's output and for timing it.

#include "base/c_random.h"
#include "client/client_pet.h"

PetDesign MakeRandomDesign(CRandom& random, int partCount);
// A pet of such a design in a random colour.
ClientPet MakeRandomPet(CRandom& random, int partCount);
