#pragma once
// A bullet of Vidaze Vovovi, the player's or an enemy's: it flies at its angle (pi straight up,
// 0 straight down), hits by its new position or the midpoint of its step, and is spent by a
// hit or by leaving the play field. The player's bullets carry the modifier's effects.

#include "minigames/shooter_field.h"

class ShooterBullet {
public:
    static constexpr int kEnemySide = 0, kPlayerSide = 1;

    ShooterBullet(int side, float x, float y);

    void update(ShooterField& field);
    void draw(DrawContext& context) const;

    int side;
    bool dead = false;
    int red, green, blue;
    float x, y;
    float angle;
    float speed = 5.0f;
    float damage = 0.0f;
    bool curving = false, drifting = false, poison = false, flare = false, big = false, cone = false,
         cyan = false, freeze = false, stun = false;
    int explosionRadius = 0;
    float size = 1.0f;

private:
    void hitEnemies(ShooterField& field, float midX, float midY);
    void hitEnemy(ShooterField& field, ShooterEnemy& enemy, bool& explodeNow);
    void explode(ShooterField& field);
    void hitPlayer(ShooterField& field, float midX, float midY);
};
