/*
 * Turns a pet's three qualities into its arms and runs the player each frame. update counts down
 * the protection after a hit, moves the pet by the held keys within the field, records the move in
 * field.playerMoveX and ends with the weapon step. draw shows the pet, blinking while protected,
 * then the side pods and the laser or lightning while beamShown holds.
 */
#include "minigames/shooter_player.h"

#include <cmath>

#include "engine/picture.h"
#include "minigames/shooter_enemy.h"

// Example: qualities 2, 4, 3 give power int(3) = 3, weapon int(22 + 3) % 8 = 1 (the fan) and
// modifier int(2 + 33) % 8 = 3 (wobble).
ShooterArms ArmsOfQualities(float quality1, float quality2, float quality3) {
    ShooterArms arms;
    arms.power = static_cast<int>(quality2 * 0.5f + 1.0f);
    arms.weapon = static_cast<int>(quality1 * 11.0f + quality3) % 8;
    arms.modifier = static_cast<int>(quality1 + quality3 * 11.0f) % 8;
    return arms;
}

ShooterPlayer::ShooterPlayer(const ShooterArms& arms) : power(arms.power), weapon(arms.weapon), modifier(arms.modifier) {}

void ShooterPlayer::update(ShooterField& field) {
    if (hitTimer > 0) --hitTimer;
    ++frameCounter;
    // With no lives left the timers still run, but the pet neither moves nor fires.
    if (lives < 1) return;
    const float before = x;
    if (field.input.left) {
        x = ClampFloat(x - kStep, shooter_field::kLeft, shooter_field::kRight);
        facing = 1;
    }
    if (field.input.right) {
        x = ClampFloat(x + kStep, shooter_field::kLeft, shooter_field::kRight);
        facing = -1;
    }
    // Holding both keys moves left and then right, so the net move is zero unless an edge clamps
    // one of the steps.
    field.playerMoveX = x - before;
    fire(field);
}

bool ShooterPlayer::beamShown() const {
    if (weapon != shooter_weapons::kLaser && weapon != shooter_weapons::kLightning) return false;
    // fireWeapon sets fireCooldown to 100, so a beam shows for the frames it stays above 50, or
    // above 20 with the explosive modifier.
    return fireCooldown > (modifier == shooter_modifiers::kExplosive ? 20 : 50);
}

// The pet blinks while it is protected after a hit; the pods and the beams show regardless.
void ShooterPlayer::draw(ShooterField& field, DrawContext& context, Picture* tileSet, CRandom& cosmetic) const {
    // The pet is drawn while hitTimer is 0, or 3 to 5, 9 to 11 and so on, and hidden for 1, 2 and
    // 6 to 8.
    if (hitTimer < 1 || (hitTimer / 3) % 2 == 1) {
        field.events.drawPet(static_cast<float>(static_cast<int>(x)), static_cast<float>(static_cast<int>(y)), facing);
    }
    if (modifier == shooter_modifiers::kPods && tileSet) {
        for (int i = 0; i < power / 2; ++i) {
            const bool even = i % 2 == 0;
            // Same offsets as the pod shots in fire(): power 4 gives two pods, centred at x - 33
            // and x + 33.
            const float centre = even ? x - 33.0f - 17.0f * static_cast<float>(i) : x + 16.0f + 17.0f * static_cast<float>(i);
            DrawShooterTile(*tileSet, 32, centre - 16.0f, y - 16.0f, centre + 16.0f, y + 16.0f, 255, 255,
                            even ? 128 : 255, even ? 255 : 128);
        }
    }
    if (!beamShown()) return;
    if (weapon == shooter_weapons::kLaser) drawLaser(context, cosmetic);
    if (weapon == shooter_weapons::kLightning) drawLightning(context, cosmetic);
}
