#pragma once
// An enemy of Vidaze Vovovi: it flies a path of ten waypoints fixed by its level (after the
// tenth it circles over waypoints 4 to 9), fires at the player now and then, and can be
// poisoned, stunned or frozen by the player's bullets.

#include "base/geometry.h"
#include "minigames/shooter_field.h"

class ShooterEnemy {
public:
    static constexpr int kWaypoints = 10;
    static constexpr float kPathStep = 0.015f;
    // A stunned enemy flies at this part of its speed and fires less often.
    static constexpr float kStunSlowDown = 0.5f;
    static constexpr int kEffectFrames = 200;  // of a stun or a freeze
    static constexpr int kPoisonFrames = 255;

    // Health d * d / 3 + 0.1 and the path of level d; the shared generator is seeded with d + 2
    // for the path, so every enemy of a level flies the same one.
    ShooterEnemy(int level, CRandom& random);

    void update(ShooterField& field);
    void draw(Picture& tileSet);
    IntRect hitBox() const { return ShooterHitBox(x, y); }
    // Flagged dead with the blast and the glow at its place, and one of five sounds (not when
    // the laser or the lightning kills it).
    void die(ShooterField& field, bool withSound);
    // Takes damage from a beam, an explosion or poison; true when that killed it.
    bool takeDamage(ShooterField& field, float damage, bool withSound);

    // Where the path puts it at a progress (x before the mirror and the centre line).
    Point2 pathPoint(float at) const;
    static int PathIndex(int index);

    int level;
    bool dead = false;
    float x = 0.0f, y = 0.0f;
    int poisonTimer = 0;
    float poisonDamage = 0.0f;
    int stunTimer = 0;
    int frozenTimer = 0;
    float progress = 0.0f;
    float health;
    Point2 waypoints[kWaypoints];
    int mirror = 1;
    int animation = 0;  // counts draws
};
