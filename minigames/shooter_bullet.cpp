/*
 * Moves one bullet a step each update along its angle, x from the sine and y from the cosine, and
 * tests hits at both the new position and the step's midpoint. Player bullets run through the
 * enemy list, applying poison, freeze, stun and damage, and may explode. Enemy bullets test only
 * the player. A bullet is marked dead when spent or outside the field bounds, and the list owner
 * drops it.
 */
#include "minigames/shooter_bullet.h"

#include <cmath>

#include "engine/draw_context.h"
#include "minigames/shooter_enemy.h"
#include "minigames/shooter_player.h"

// Player bullets start blue and pointed up (pi), enemy bullets red and pointed down (0).
ShooterBullet::ShooterBullet(int bulletSide, float startX, float startY)
    : side(bulletSide),
      red(bulletSide == kPlayerSide ? 0 : 255),
      green(0),
      blue(bulletSide == kPlayerSide ? 255 : 0),
      x(startX),
      y(startY),
      angle(bulletSide == kPlayerSide ? kPi : 0.0f) {}

void ShooterBullet::update(ShooterField& field) {
    // Colours are reapplied every update; cyan wins when both flags are set.
    if (poison) red = 0, green = 255, blue = 0;
    if (cyan) red = 0, green = 255, blue = 255;
    const float stepX = std::sin(angle) * speed, stepY = std::cos(angle) * speed;
    // The midpoint is taken before the move.
    const float midX = x + stepX * 0.5f, midY = y + stepY * 0.5f;
    x += stepX;
    y += stepY;
    // A drifting bullet is nudged by 30% of the player's sideways move this frame.
    if (drifting) x += 0.3f * field.playerMoveX;
    // A cone grows 5% a frame: about 1.63 times after ten frames.
    if (cone) size *= 1.05f;
    // Curving pulls the angle 20% closer to straight up each frame: pi + 0.5 becomes pi + 0.4.
    if (curving) angle = kPi + 0.8f * WrapAnglePi(angle - kPi);

    if (side == kPlayerSide) {
        hitEnemies(field, midX, midY);
    } else {
        hitPlayer(field, midX, midY);
    }
    // Bounds are checked after the hit tests, so a bullet can still hit on the step that leaves
    // the field.
    if (y < shooter_field::kTop || y > shooter_field::kBottom || x < shooter_field::kLeft ||
        x > shooter_field::kRight) {
        dead = true;
    }
}

// The enemies in list order, until the bullet is spent or an enemy killed earlier this frame
// comes up; a cone passes on through everything it touches and reaches wider than it is high.
void ShooterBullet::hitEnemies(ShooterField& field, float midX, float midY) {
    // An explosive bullet in the top 100 pixels bursts this frame even without a hit.
    bool explodeNow = explosionRadius != 0 && y < 100.0f;
    for (size_t i = 0; i < field.enemies.size() && !dead; ++i) {
        ShooterEnemy& enemy = *field.enemies[i];
        if (enemy.dead) break;
        IntRect box = enemy.hitBox();
        if (cone) {
            // At size 1 a cone's box widens by 30 pixels each side and 5 above and below.
            const int across = static_cast<int>(size * 30.0f), up = static_cast<int>(size * 5.0f);
            box = {box.left - across, box.top - up, box.right + across, box.bottom + up};
        }
        if (!InsideBox(box, x, y) && !InsideBox(box, midX, midY)) continue;
        hitEnemy(field, enemy, explodeNow);
        // Other bullets are spent by the first hit, which also ends the loop.
        if (!cone) dead = true;
    }
    if (explodeNow) explode(field);
}

void ShooterBullet::hitEnemy(ShooterField& field, ShooterEnemy& enemy, bool& explodeNow) {
    // Set through the reference so hitEnemies explodes after the loop.
    if (explosionRadius != 0) explodeNow = true;
    if (poison) {
        enemy.poisonTimer = ShooterEnemy::kPoisonFrames;
        enemy.poisonDamage = damage;
    }
    if (freeze) {
        // The roll r lies in 0 to level + 9; damage 3 on a level-5 enemy freezes when r is at most
        // 4, 5 in 15. A running freeze is not renewed.
        const int r = field.random.Next() % (enemy.level + 10);
        if (damage + 1.0f >= static_cast<float>(r) && enemy.frozenTimer <= 0) {
            enemy.frozenTimer = ShooterEnemy::kEffectFrames;
        }
    }
    if (stun) {
        const int r = field.random.Next() % (enemy.level + 10);
        if (damage + 1.0f >= static_cast<float>(r) && enemy.stunTimer <= 0) enemy.stunTimer = ShooterEnemy::kEffectFrames;
    }
    // A frozen enemy takes no direct damage, including one frozen just above by this hit.
    if (enemy.frozenTimer == 0) enemy.health -= damage;
    if (enemy.health > 0.0f) {
        // Cone hits burst 5 sparks instead of 50.
        field.hitBurst(enemy.x, enemy.y, cone ? 5 : 50, 255, 50, 255, 255);
    } else {
        enemy.die(field, true);
    }
}

void ShooterBullet::explode(ShooterField& field) {
    field.events.glow(x, y, 50, 0, 255, 255, 255);
    dead = true;
    // Squared radius, compared with squared distances: radius 40 reaches enemies under 1600.
    const float reach = static_cast<float>(explosionRadius) * static_cast<float>(explosionRadius);
    for (const auto& enemy : field.enemies) {
        if (enemy->dead) continue;
        const float dx = enemy->x - x, dy = enemy->y - y;
        if (dx * dx + dy * dy >= reach) continue;
        // Half damage to each living enemy in reach; sparks only for survivors.
        if (!enemy->takeDamage(field, damage * 0.5f, true)) field.hitBurst(enemy->x, enemy->y, 15, 255, 50, 255, 255);
    }
}

void ShooterBullet::hitPlayer(ShooterField& field, float midX, float midY) {
    ShooterPlayer* player = field.player();
    if (!player) return;
    const IntRect box = player->hitBox();
    if (!InsideBox(box, x, y) && !InsideBox(box, midX, midY)) return;
    // Spent on contact even while the player is protected.
    dead = true;
    // Lives drop only when hitTimer is not above zero; each hit restarts the protection.
    if (player->hitTimer > 0) return;
    --player->lives;
    player->hitTimer = ShooterPlayer::kProtectedFrames;
    field.blastBurst(player->x, player->y, 150, 255, 255, 255, 255);
    field.events.playSound("dat\\ricochet.wav");
}

void ShooterBullet::draw(DrawContext& context) const {
    // Picture by priority big, flare, cone, plain; only a pure cone draws at its grown size, the
    // rest at half scale, all at alpha 155.
    const char* file = big ? "dat\\bulletBig.png" : flare ? "dat\\bulletFlare.png" : cone ? "dat\\cone.png" : "dat\\bullet.png";
    const float scale = !big && !flare && cone ? size : 0.5f;
    if (Picture* picture = context.GetPicture(file)) picture->DrawRotated(x, y, angle, scale, red, green, blue, 155);
}
