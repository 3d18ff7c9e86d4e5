#pragma once
// The player of Vidaze Vovovi: the own pet at the bottom of the field, moved left and right,
// with three lives and the weapon, modifier and power its qualities give it. The weapon step
// fires bullets (or works the laser or the lightning) every frame while fire is held.

#include "base/geometry.h"
#include "minigames/shooter_field.h"

class ShooterBullet;
struct MinigamePet;

// What a pet's qualities arm it with.
struct ShooterArms {
    int power = 1;     // 1 upwards
    int weapon = 0;    // 0-7
    int modifier = 0;  // 0-7
};
ShooterArms ArmsOfQualities(float quality1, float quality2, float quality3);

namespace shooter_weapons {
inline constexpr int kLaser = 5, kLightning = 6;
}
namespace shooter_modifiers {
inline constexpr int kFreeze = 0, kPoison = 1, kStun = 2, kWobble = 3, kExplosive = 4, kCyan = 5, kPods = 6, kPlain = 7;
}

class ShooterPlayer {
public:
    static constexpr float kStartX = 300.0f, kY = 490.0f;
    static constexpr float kStep = 13.0f;
    static constexpr int kProtectedFrames = 100;

    explicit ShooterPlayer(const ShooterArms& arms);

    void update(ShooterField& field);
    void draw(ShooterField& field, DrawContext& context, Picture* tileSet, CRandom& cosmetic) const;
    IntRect hitBox() const { return ShooterHitBox(x, y); }
    // Whether the laser or the lightning shows this frame.
    bool beamShown() const;

    bool dead = false;
    float x = kStartX, y = kY;
    int hitTimer = 0;
    int frameCounter = 0;
    int facing = 1;
    int lives = 3;
    float beamAngle = 0.0f;
    int power, weapon, modifier;
    int fireCooldown = 0;
    int podCooldown = 0;
    Point2 beamEnd{0.0f, 0.0f};
    Point2 bend1{400.0f, 400.0f}, bend2{400.0f, 300.0f}, boltEnd{400.0f, 200.0f};  // the lightning's points

private:
    // The weapon step, at the end of every update.
    void fire(ShooterField& field);
    void fireWeapon(ShooterField& field);
    // A player's bullet from here, changed by the modifier; it plays a shot.
    ShooterBullet& fireBullet(ShooterField& field, float speed, float angle, float damage);
    void laser(ShooterField& field);
    void lightning(ShooterField& field);
    // The beam's or the bolt's damage q to the enemy, with its poison and its bursts.
    void zap(ShooterField& field, ShooterEnemy& target, float q);
    float wobble1() const;
    float wobble2() const;

    void drawLaser(DrawContext& context, CRandom& cosmetic) const;
    void drawLightning(DrawContext& context, CRandom& cosmetic) const;
};
