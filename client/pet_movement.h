#pragma once
// One frame of a live pet's movement. Farm pets wander between random targets on the farm at
// one pixel a frame, facing the way they walk.

#include "client/client_pet.h"

class CRandom;

void MoveFarmPet(ClientPet& pet, CRandom& random);
