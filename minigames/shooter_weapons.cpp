// The player's weapon step: the eight weapons, the modifiers every player bullet carries, the
// side pods, and the two continuous weapons (the laser and the lightning) with their pictures.
#include <cmath>
#include <memory>

#include "engine/draw_context.h"
#include "engine/picture.h"
#include "minigames/shooter_bullet.h"
#include "minigames/shooter_enemy.h"
#include "minigames/shooter_player.h"

namespace {
// The speed of most shots; the big and flare shots use 5.
constexpr float kBulletSpeed = 10.0f;
constexpr int kPodFrames = 5;
// Firing a beam weapon sets the cooldown to 100, and fire() runs the beam only while it is above
// 50. The beam therefore works for 50 frames, including the frame it starts, and then rests for
// 50.
constexpr int kBeamFrames = 100, kBeamWorks = 50;
// Each bend becomes (target + 10 × old) / 11. Example: a bend at 400 with its target at 510 moves
// to 410.
constexpr float kBendKeep = 0.09090909f;  // 1 / 11: a bend moves a tenth of the way a frame
}  // namespace

// The value is 0 unless the modifier is wobble. Otherwise it swings ±0.9 radians over about 63
// frames, against wobble2's ±0.4 over about 157.
float ShooterPlayer::wobble1() const {
    return modifier == shooter_modifiers::kWobble ? std::sin(static_cast<float>(frameCounter) * 0.1f) * 0.9f : 0.0f;
}

float ShooterPlayer::wobble2() const {
    return modifier == shooter_modifiers::kWobble ? std::sin(static_cast<float>(frameCounter) * 0.04f) * 0.4f : 0.0f;
}

// The cooldowns count down before the check. A cooldown of 5 therefore gives one shot every fifth
// frame while fire is held.
void ShooterPlayer::fire(ShooterField& field) {
    if (fireCooldown > 0) --fireCooldown;
    if (podCooldown > 0) --podCooldown;
    if (fireCooldown < 1 && field.input.fire) fireWeapon(field);
    // The beam checks come after fireWeapon, so a beam deals damage on the frame it starts.
    if (weapon == shooter_weapons::kLaser && fireCooldown > kBeamWorks) laser(field);
    if (weapon == shooter_weapons::kLightning && fireCooldown > kBeamWorks) lightning(field);
    // The pods keep their own five-frame cooldown apart from the weapon's. They add power / 2
    // shots, so power 1 gives none.
    if (modifier == shooter_modifiers::kPods && podCooldown < 1 && field.input.fire) {
        podCooldown = kPodFrames;
        for (int i = 0; i < power / 2; ++i) {
            const float shift = i % 2 == 0 ? -(33.0f + 17.0f * static_cast<float>(i)) : 16.0f + 17.0f * static_cast<float>(i);
            // The bullet is made at the pet's x and then shifted. The reference stays valid
            // because the bullet is owned through the unique_ptr in field.bullets.
            fireBullet(field, kBulletSpeed, kPi, 0.4f).x += shift;
        }
    }
}

void ShooterPlayer::fireWeapon(ShooterField& field) {
    switch (weapon) {
    // Power 3 fires one middle shot, swayed by wobble1, and a pair at ±5. Power 4 fires pairs at
    // ±5 and ±10 with no middle shot.
    case 0:  // straight: one in the middle for an odd power, pairs beside it
        fireCooldown = 5;
        if (power % 2 == 1) fireBullet(field, kBulletSpeed, kPi + wobble1(), 1.0f);
        for (int i = 0; i < power / 2; ++i) {
            const float shift = 5.0f * static_cast<float>(i) + 5.0f;
            fireBullet(field, kBulletSpeed, kPi, 1.0f).x += shift;
            fireBullet(field, kBulletSpeed, kPi, 1.0f).x -= shift;
        }
        break;
    case 1:  // fan
        // Power 3 fires pairs at ±0.1, ±0.2 and ±0.3 radians from straight, with nothing down the
        // middle.
        fireCooldown = 8;
        for (int i = 1; i <= power; ++i) {
            const float g = static_cast<float>(i) * 0.1f + wobble1();
            fireBullet(field, kBulletSpeed, kPi + g, 1.0f);
            fireBullet(field, kBulletSpeed, kPi - g, 1.0f);
        }
        break;
    case 2:  // big
    case 3: {  // flare, drifting with the pet
        // Power 5 waits 16 frames, and power 21 or more fires every frame. Damage is power / 3 +
        // 2, so power 3 deals 3 before the modifier.
        fireCooldown = 21 - power;
        ShooterBullet& bullet =
            fireBullet(field, 5.0f, kPi + wobble2(), static_cast<float>(power) * 0.33333334f + 2.0f);
        if (weapon == 2) {
            bullet.big = true;
        } else {
            bullet.flare = true;
            bullet.drifting = true;
        }
        break;
    }
    case 4:  // cone
        fireCooldown = 5;
        fireBullet(field, kBulletSpeed, kPi + wobble2(), static_cast<float>(power) * 0.01f + 0.04f).cone = true;
        break;
    case shooter_weapons::kLaser:
    // No bullet is made; starting the 100-frame cooldown is what lets fire() run the beam.
    case shooter_weapons::kLightning: fireCooldown = kBeamFrames; break;
    // Weapon 7 fires curving pairs. Their spread s alternates; for power 3, i = 0, 1 and 2 give
    // 0.9, 0.7 and 1.5 radians.
    default:  // curving pairs
        fireCooldown = 8;
        for (int i = 0; i < power; ++i) {
            const float s = i % 2 == 1 ? 0.9f - 0.2f * static_cast<float>(i) : 0.9f + 0.3f * static_cast<float>(i);
            fireBullet(field, kBulletSpeed, kPi + wobble2() + s, 1.0f).curving = true;
            fireBullet(field, kBulletSpeed, kPi + wobble2() - s, 1.0f).curving = true;
        }
        break;
    }
}

ShooterBullet& ShooterPlayer::fireBullet(ShooterField& field, float speed, float angle, float damage) {
    // Every shot starts at the pet. The reference is taken before the unique_ptr moves into
    // field.bullets, and the object itself stays where it is.
    auto made = std::make_unique<ShooterBullet>(ShooterBullet::kPlayerSide, x, y);
    ShooterBullet& bullet = *made;
    bullet.speed = speed;
    bullet.angle = angle;
    bullet.damage = damage;
    // Freeze and stun halve the damage, while poison and cyan cut it to a tenth. Explosive gives
    // one chance in seven of a blast of radius power × 20 + 30, so 70 at power 2. The play's
    // random is used, not the cosmetic one. Wobble, pods and plain leave the bullet as it is.
    switch (modifier) {
    case shooter_modifiers::kFreeze:
        bullet.damage *= 0.5f;
        bullet.freeze = true;
        break;
    case shooter_modifiers::kPoison:
        bullet.damage *= 0.1f;
        bullet.poison = true;
        bullet.red = 0, bullet.green = 255, bullet.blue = 0;
        break;
    case shooter_modifiers::kStun:
        bullet.damage *= 0.5f;
        bullet.stun = true;
        break;
    case shooter_modifiers::kExplosive:
        if (field.random.Next() % 7 == 2) bullet.explosionRadius = power * 20 + 30;
        break;
    case shooter_modifiers::kCyan:
        bullet.damage *= 0.1f;
        bullet.cyan = true;
        bullet.red = 0, bullet.green = 255, bullet.blue = 255;
        break;
    default: break;
    }
    field.bullets.push_back(std::move(made));
    // The sound plays once per bullet, so a power-3 fan plays it six times in one frame.
    field.events.playSound("dat\\boww.wav");
    return bullet;
}

void ShooterPlayer::zap(ShooterField& field, ShooterEnemy& target, float q) {
    // Poison scales q to 0.3 × q and uses that for both the direct hit and the poison left behind.
    // Cyan scales only the direct hit to 0.3 × q and leaves no poison.
    if (modifier == shooter_modifiers::kPoison) {
        target.poisonTimer = ShooterEnemy::kPoisonFrames;
        q *= 0.3f;
        target.poisonDamage = q;
    }
    if (!target.takeDamage(field, modifier == shooter_modifiers::kCyan ? q * 0.3f : q, false)) {
        field.hitBurst(target.x, target.y, 5, 255, 50, 255, 255);
    }
}

// The beam runs from the pet to the screen's edge and stops at the nearest enemy on it. Enemies
// already killed this frame are gone for the beam and the bolt.
void ShooterPlayer::laser(ShooterField& field) {
    // The beam angle is 0, straight up, unless the modifier is wobble.
    const float a = wobble2();
    beamAngle = a;
    const float along = std::sin(a), up = -std::cos(a);
    float dx, dy;
    // The beam runs to the top or bottom edge of the 800 × 600 screen when it points more
    // vertically, and to a side edge otherwise. Example: at angle 0, dy = -y = -490 and dx = 0, so
    // the length is 490.
    if (std::fabs(std::cos(a)) >= std::fabs(std::sin(a))) {
        dy = up >= 0.0f ? 600.0f - y : -y;
        dx = dy / up * along;
    } else {
        dx = along >= 0.0f ? 800.0f - x : -x;
        dy = dx / along * up;
    }
    float length = std::sqrt(dx * dx + dy * dy);
    // This is the beam's bounding box widened by 16 pixels, so enemies far from the beam skip the
    // stepping loop.
    IntRect search{static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(x + dx),
                   static_cast<int32_t>(y + dy)};
    NormalizeRect(search);
    search = {search.left - 16, search.top - 16, search.right + 16, search.bottom + 16};
    ShooterEnemy* target = nullptr;
    for (const auto& enemy : field.enemies) {
        if (enemy->dead || !InsideBox(search, enemy->x, enemy->y)) continue;
        const IntRect box = enemy->hitBox();
        // The beam is sampled every 10 pixels. Since length shrinks to each hit, a later enemy
        // counts only if it is hit nearer the pet, so the nearest hit wins.
        for (float t = 0.0f; t <= length; t += 10.0f) {
            if (InsideBox(box, x + along * t, y + up * t)) {
                length = t;
                target = enemy.get();
                break;
            }
        }
    }
    // Damage per frame is (power + 1) × 0.1, so 0.2 at power 1.
    if (target) zap(field, *target, static_cast<float>(power + 1) * 0.1f);
    // beamEnd is kept for drawLaser: the first hit, or the screen edge when nothing is hit.
    beamEnd = {x + along * length, y + up * length};
}

// The bolt strikes the nearest enemy less than 100 pixels to either side; its bends follow it
// slowly. With nobody in reach it stays where it was.
void ShooterPlayer::lightning(ShooterField& field) {
    ShooterEnemy* target = nullptr;
    float nearest = 1000000.0f;
    for (const auto& enemy : field.enemies) {
        // Only the horizontal distance decides the reach. The nearest enemy is then picked by
        // squared distance.
        if (enemy->dead || std::fabs(x - enemy->x) >= 100.0f) continue;
        const float dx = enemy->x - x, dy = enemy->y - y;
        const float distance = dx * dx + dy * dy;
        if (distance < nearest) {
            nearest = distance;
            target = enemy.get();
        }
    }
    if (!target) return;
    boltEnd = {target->x, target->y};
    // bend2 eases toward the midpoint of bend1 and the target, and bend1 toward the midpoint of
    // the pet and bend2.
    bend2 = {((bend1.x + boltEnd.x) * 0.5f + bend2.x * 10.0f) * kBendKeep,
             ((bend1.y + boltEnd.y) * 0.5f + bend2.y * 10.0f) * kBendKeep};
    const float sway =
        modifier == shooter_modifiers::kWobble ? std::sin(static_cast<float>(frameCounter) * 0.04f) * 700.4f : 0.0f;
    // With wobble, the sway of up to about 700 pixels bends only bend1's update. It is taken off
    // bend2 again afterwards.
    bend2.x += sway;
    bend1 = {((x + bend2.x) * 0.5f + bend1.x * 10.0f) * kBendKeep, ((y + bend2.y) * 0.5f + bend1.y * 10.0f) * kBendKeep};
    bend2.x -= sway;
    float q = static_cast<float>(power + 1) * 0.1f;
    // Example: at power 1 with wobble, the bolt deals 0.2 × 1.4 = 0.28 per frame before zap's own
    // scaling.
    if (modifier == shooter_modifiers::kWobble) q *= 1.4f;
    zap(field, *target, q);
}

void ShooterPlayer::drawLaser(DrawContext& context, CRandom& cosmetic) const {
    Picture* beam = context.GetPicture("dat\\laser.png");
    if (!beam) return;
    // The beam is drawn power + 3 pixels to each side of its line, so 8 pixels wide at power 1. e
    // and f are that offset at a right angle to the beam.
    const float half = static_cast<float>(power + 3);
    const float e = std::sin(beamAngle + kPi / 2.0f) * half, f = -std::cos(beamAngle + kPi / 2.0f) * half;
    const QuadCorners corners{{x + e, x - e, beamEnd.x + e, beamEnd.x - e}, {y + f, y - f, beamEnd.y + f, beamEnd.y - f}};
    // The brightness starts at 130 and varies by chance each frame. It uses the cosmetic random,
    // so drawing never changes the play.
    const int v = static_cast<int>(static_cast<float>(cosmetic.Next()) * 0.0038148137f + 130.0f);
    // The tint follows the modifier: green for poison, the v, 0, v mix for cyan, and blue
    // otherwise.
    if (modifier == shooter_modifiers::kPoison) {
        beam->DrawQuad(corners, 0, v, 0, 255, true);
    } else if (modifier == shooter_modifiers::kCyan) {
        beam->DrawQuad(corners, v, 0, v, 255, true);
    } else {
        beam->DrawQuad(corners, 0, 0, v, 255, true);
    }
}

void ShooterPlayer::drawLightning(DrawContext& context, CRandom& cosmetic) const {
    const Point2 p{x, y};
    // Three Catmull-Rom pieces, with their end points repeated, give one curve from the pet
    // through bend1 and bend2 to boltEnd. Each piece is sampled 10 times.
    const Point2 pieces[3][4] = {{p, p, bend1, bend2}, {p, bend1, bend2, boltEnd}, {bend1, bend2, boltEnd, boltEnd}};
    Point2 points[30];
    for (int piece = 0; piece < 3; ++piece) {
        for (int k = 0; k < 10; ++k) {
            const auto& c = pieces[piece];
            points[piece * 10 + k] = CatmullRomPoint(static_cast<float>(k) * 0.1f, c[0], c[1], c[2], c[3]);
        }
    }
    // Only the inner points 1 to 28 are jittered, so the bolt stays joined to the pet and to its
    // end.
    for (int i = 1; i < 29; ++i) {
        points[i].x += static_cast<float>(cosmetic.Next()) * 0.0003051851f - 5.0f;
        points[i].y += static_cast<float>(cosmetic.Next()) * 0.0003051851f - 5.0f;
    }
    // The colour is chosen by modifier, in the same three cases as drawLaser.
    const uint32_t colour = modifier == shooter_modifiers::kPoison ? 0xFF14FF14u
                            : modifier == shooter_modifiers::kCyan ? 0xFFFF14FFu
                                                                   : 0xFF1414FFu;
    for (int i = 0; i < 29; ++i) context.DrawLine(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, colour);
}
