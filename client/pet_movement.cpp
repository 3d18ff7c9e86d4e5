#include "client/pet_movement.h"

#include <cmath>

#include "base/c_random.h"

void MoveFarmPet(ClientPet& pet, CRandom& random) {
    if (--pet.walkFramesLeft >= 1) {
        pet.x += pet.vx;
        pet.y += pet.vy;
        return;
    }
    const float targetX = 100.0f + static_cast<float>(random.Next()) * 0.012207404f;  // 100 .. 500
    const float targetY = 300.0f + static_cast<float>(random.Next()) * 0.006103702f;  // 300 .. 500
    const float dx = targetX - pet.x, dy = targetY - pet.y;
    pet.walkFramesLeft = static_cast<int>(std::sqrt(dx * dx + dy * dy));
    const float angle = std::atan2(dx, dy);
    pet.vx = std::sin(angle);
    pet.vy = std::cos(angle);
    pet.facing = std::sin(angle) > 0.0f ? -1 : 1;
}
