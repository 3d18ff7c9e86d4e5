/*
 * Moves one pet by one frame. A farm pet walks a straight line of unit steps toward a random
 * target and picks a new target when its step count runs out. A world pet moves through
 * ClientWorldMap::landingStep with a horizontal speed of 3 and a jump speed of -9. The player's
 * own pet is steered by the held arrows and reports its position on a countdown. Other players'
 * pets steer toward targetX and targetY, which are set elsewhere. Both world paths fill unset
 * marks with the current position.
 */
#include "client/pet_movement.h"

#include <cmath>

#include "base/c_random.h"
#include "client/world_map.h"

void MoveFarmPet(ClientPet& pet, CRandom& random) {
    // The counter is decremented first. With walkFramesLeft at 1 it becomes 0, and a new target is
    // chosen on this frame.
    if (--pet.walkFramesLeft >= 1) {
        pet.x += pet.vx;
        pet.y += pet.vy;
        return;
    }
    const float targetX = 100.0f + static_cast<float>(random.Next()) * 0.012207404f;  // 100 .. 500
    const float targetY = 300.0f + static_cast<float>(random.Next()) * 0.006103702f;  // 300 .. 500
    const float dx = targetX - pet.x, dy = targetY - pet.y;
    // Each step has length 1 because sin² + cos² = 1, so the frame count equals the distance. For
    // example, dx 30 and dy 40 give 50 frames.
    pet.walkFramesLeft = static_cast<int>(std::sqrt(dx * dx + dy * dy));
    // The arguments are in (dx, dy) order, so sin(angle) is dx / distance and cos(angle) is dy /
    // distance. Moving right (sin > 0) gives facing -1.
    const float angle = std::atan2(dx, dy);
    pet.vx = std::sin(angle);
    pet.vy = std::cos(angle);
    pet.facing = std::sin(angle) > 0.0f ? -1 : 1;
}

namespace {
void FaceTheWayItWalks(ClientPet& pet) {
    if (pet.vx > 0.0f) pet.facing = -1;
    if (pet.vx < 0.0f) pet.facing = 1;
}

void FillUnsetMarks(ClientPet& pet) {
    if (pet.lastReportedX == kUnsetPosition) pet.lastReportedX = pet.x;
    if (pet.lastReportedY == kUnsetPosition) pet.lastReportedY = pet.y;
    if (pet.targetX == kUnsetPosition) pet.targetX = pet.x;
    if (pet.targetY == kUnsetPosition) pet.targetY = pet.y;
}
}  // namespace

bool HasNoWorldPosition(const ClientPet& pet) { return pet.x == kNoWorldPosition && pet.y == kNoWorldPosition; }

bool MoveOwnPet(ClientPet& pet, const ClientWorldMap& map, const HeldArrows& arrows) {
    if (HasNoWorldPosition(pet)) return false;
    pet.vx = arrows.left ? -3.0f : arrows.right ? 3.0f : 0.0f;
    FaceTheWayItWalks(pet);
    // A jump starts only while vy is exactly 0. A pet already moving vertically cannot jump again.
    if (pet.vy == 0.0f && arrows.up) pet.vy = -9.0f;
    map.landingStep(pet.x, pet.y, pet.vx, pet.vy);
    bool report = false;
    // After a report, the next check comes 100 frames later. If the pet has not moved, it checks
    // again after 10 frames.
    if (--pet.reportCountdown <= 0) {
        if (pet.x != pet.lastReportedX || pet.y != pet.lastReportedY) {
            report = true;
            pet.lastReportedX = pet.x;
            pet.lastReportedY = pet.y;
            pet.reportCountdown = 100;
        } else {
            pet.reportCountdown = 10;
        }
    }
    // This runs after the report check. An unset lastReported mark therefore never equals the real
    // position there, so the first check reports.
    FillUnsetMarks(pet);
    return report;
}

void MoveOtherPlayersPet(ClientPet& pet, const ClientWorldMap& map) {
    if (HasNoWorldPosition(pet)) return;
    FillUnsetMarks(pet);
    // There is a dead zone of 6 pixels on each side of the target. For example, with x 100 and
    // target 110, x is below 104, so vx is 3. At x 106 the pet stops.
    pet.vx = pet.x > pet.targetX + 6.0f ? -3.0f : pet.x < pet.targetX - 6.0f ? 3.0f : 0.0f;
    FaceTheWayItWalks(pet);
    // It jumps when the target is more than 6 pixels above, since smaller y is higher.
    if (pet.vy == 0.0f && pet.targetY + 6.0f < pet.y) pet.vy = -9.0f;
    // When the target is more than 6 pixels below, the pet skips landingStep and drops 3 pixels a
    // frame.
    if (pet.targetY - 6.0f > pet.y) {
        pet.vy = 0.0f;
        pet.y += 3.0f;  // sinks straight down through platforms
    } else {
        map.landingStep(pet.x, pet.y, pet.vx, pet.vy);
    }
}
