#pragma once
// One frame of a live pet's movement. Farm pets wander between random targets on the farm at
// one pixel a frame, facing the way they walk. In the world the player's own pet walks with
// the arrow keys, jumps with Up and lands on platforms; other players' pets walk, jump and
// sink toward the last position their player reported.

#include "client/client_pet.h"

class CRandom;
class ClientWorldMap;

// Where a world pet is before its first position: it neither moves nor reports from there.
inline constexpr float kNoWorldPosition = 5000.0f;

struct HeldArrows {
    bool left = false, right = false, up = false;
};

void MoveFarmPet(ClientPet& pet, CRandom& random);
// Moves the own pet; true when its position is to be reported ("worldPos" with x and y) now.
bool MoveOwnPet(ClientPet& pet, const ClientWorldMap& map, const HeldArrows& arrows);
void MoveOtherPlayersPet(ClientPet& pet, const ClientWorldMap& map);
// Whether the pet still waits for its first position.
bool HasNoWorldPosition(const ClientPet& pet);
