/*
 * Builds an enemy from its level. Health grows with the square of the level, and the waypoints
 * come from the shared generator reseeded with level + 2, which also sets that generator's later
 * rolls. update moves it along a Catmull-Rom curve through the waypoints, mirrored about the
 * field's centre line by its mirror sign. It also fires at the player at random and runs down the
 * poison and stun timers; a freeze halts all of this. die and takeDamage share the death effects.
 */
#include "minigames/shooter_enemy.h"

#include <cmath>

#include "minigames/shooter_bullet.h"
#include "minigames/shooter_player.h"

namespace {
constexpr const char* kDeathSounds[5] = {"dat\\bell1.wav", "dat\\bell2.wav", "dat\\wadow.wav", "dat\\boww.wav",
                                         "dat\\bell-down.wav"};
}  // namespace

ShooterEnemy::ShooterEnemy(int enemyLevel, CRandom& random)
    : level(enemyLevel), health(static_cast<float>(enemyLevel * enemyLevel) * 0.33333334f + 0.1f) {
    random.Seed(static_cast<uint32_t>(level + 2));
    // Lowest reach of the path: level 10 gives 390; level 40 would give 510 and is held at 500.
    const int deepest = ClampInt(4 * level + 350, 100, 500);
    for (int i = 0; i < kWaypoints; ++i) {
        waypoints[i].x = static_cast<float>(random.Next()) * 0.013855403f - 227.0f;
        // The first waypoint sits at y -30, above the field; the rest lie from 28 down towards
        // deepest.
        waypoints[i].y =
            i == 0 ? -30.0f : static_cast<float>(random.Next() * (deepest - 28)) * 0.00003051851f + 28.0f;
    }
}

int ShooterEnemy::PathIndex(int index) {
    // Past the ten waypoints the path loops over 4 to 9: index 10 maps to 4, 15 to 9, 16 to 4
    // again.
    if (index < 0) return 0;
    if (index < kWaypoints) return index;
    return (index - 4) % 6 + 4;
}

Point2 ShooterEnemy::pathPoint(float at) const {
    // Negative progress, as in staggered waves, holds at the first waypoint.
    if (at < 0.0f) return waypoints[0];
    const int i = static_cast<int>(at);
    return CatmullRomPoint(at - static_cast<float>(i), waypoints[PathIndex(i - 1)], waypoints[PathIndex(i)],
                           waypoints[PathIndex(i + 1)], waypoints[PathIndex(i + 2)]);
}

void ShooterEnemy::update(ShooterField& field) {
    if (frozenTimer > 0) {
        --frozenTimer;
        return;
    }
    const bool stunned = stunTimer > 0;
    // Stunned, it advances 0.0075 a frame instead of 0.015.
    progress += stunned ? kStunSlowDown * kPathStep : kPathStep;
    const Point2 point = pathPoint(progress);
    // mirror of -1 reflects x about kPathCentreX.
    x = static_cast<float>(mirror) * point.x + shooter_field::kPathCentreX;
    y = point.y;

    // Fires only once past the first segment and while there is a player.
    if (const ShooterPlayer* player = field.player(); player && progress >= 1.0f) {
        // One chance in modulus: level 5 gives 175, and stunned adds 20 for 195.
        const int modulus = 185 - 2 * level + (stunned ? static_cast<int>(10.0f / kStunSlowDown) : 0);
        if (field.random.Next() % modulus == 12) {
            auto bullet = std::make_unique<ShooterBullet>(ShooterBullet::kEnemySide, x, y);
            // Integer division: level 12 gives speed 6.
            bullet->speed = static_cast<float>(level / 10 + 5);
            // Aimed at the player's position now, not where it will be.
            bullet->angle = std::atan2(player->x - x, player->y - y);
            bullet->damage = 1.0f;
            field.bullets.push_back(std::move(bullet));
        }
    }
    if (poisonTimer > 0) {
        --poisonTimer;
        // 5% of the poison damage a frame; a full 255 frames take 12.75 times that.
        health -= poisonDamage * 0.05f;
        if (health <= 0.0f) die(field, true);
    }
    if (stunTimer > 0) --stunTimer;
}

void ShooterEnemy::die(ShooterField& field, bool withSound) {
    // Only flags it; the list owner removes it.
    dead = true;
    field.blastBurst(x, y, 50, 255, 50, 50, 255);
    field.events.glow(x, y, 50, 255, 255, 50, 255);
    if (withSound) field.events.playSound(kDeathSounds[field.random.Next() % 5]);
}

bool ShooterEnemy::takeDamage(ShooterField& field, float damage, bool withSound) {
    health -= damage;
    if (health > 0.0f) return false;
    die(field, withSound);
    return true;
}

void ShooterEnemy::draw(Picture& tileSet) {
    ++animation;
    // Four animation frames from tile 144 + 4 * level, each shown for 5 draws.
    const int first = 144 + 4 * level;
    if (frozenTimer > 0) {
        // Frozen shows the first frame tinted blue.
        DrawShooterTile(tileSet, first, x - 16.0f, y - 16.0f, x + 16.0f, y + 16.0f, 155, 155, 255, 255);
        return;
    }
    // Fresh poison strips red and blue, fading as the timer runs down.
    const int p = poisonTimer;
    DrawShooterTile(tileSet, first + (animation / 5) % 4, x - 16.0f, y - 16.0f, x + 16.0f, y + 16.0f, 255 - p, 255,
                    255 - p, 255);
}
