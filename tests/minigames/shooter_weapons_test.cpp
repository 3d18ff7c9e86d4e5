// What a pet fires in Vidaze Vovovi: the weapon, modifier and power its qualities give it,
// what each weapon fires and how each modifier changes it, how bullets hit, freeze, poison,
// stun and explode, and the laser and the lightning.

#include <gtest/gtest.h>

#include <cmath>

#include "minigames/shooter_bullet.h"
#include "minigames/shooter_enemy.h"
#include "minigames/shooter_game.h"
#include "minigames/shooter_player.h"
#include "tests/minigames/minigame_host.h"

namespace {
// A game in play with no enemies (the waves are held back by enemies parked far away, frozen),
// the pet steered by keys, and the weapon and modifier chosen directly.
class Weapons : public ::testing::Test {
protected:
    ShooterGame& Start(int weapon, int modifier, int power = 1) {
        MinigameSetup setup;
        setup.seed = 3;
        EXPECT_TRUE(host_.runner.start("shooter", setup, 0.0f, 0.0f));
        game_ = static_cast<ShooterGame*>(host_.runner.game());
        host_.runner.key(minigame_keys::kUp, true);
        host_.runner.key(minigame_keys::kUp, false);
        for (int i = 0; i < CommonPhases::kIntroFrames; ++i) host_.frame();
        Field().enemies.clear();
        for (int i = 0; i < 4; ++i) Park(AddEnemy(1, 2000.0f, -2000.0f));
        Player().weapon = weapon;
        Player().modifier = modifier;
        Player().power = power;
        host_.sounds.clear();
        host_.bursts.clear();
        return *game_;
    }
    ShooterField& Field() { return game_->field(); }
    ShooterPlayer& Player() { return *Field().player(); }
    ShooterEnemy& AddEnemy(int level, float x, float y) {
        Field().enemies.push_back(std::make_unique<ShooterEnemy>(level, Field().random));
        ShooterEnemy& enemy = *Field().enemies.back();
        enemy.x = x;
        enemy.y = y;
        return enemy;
    }
    // Keeps an enemy where it is: frozen enemies do not move.
    static void Park(ShooterEnemy& enemy) { enemy.frozenTimer = 1000000; }
    // The player's update alone, with fire held.
    void FireOnce() {
        Field().input.fire = true;
        Player().update(Field());
        Field().input.fire = false;
    }
    std::vector<ShooterBullet*> PlayerBullets() {
        std::vector<ShooterBullet*> list;
        for (auto& b : Field().bullets) {
            if (b->side == ShooterBullet::kPlayerSide) list.push_back(b.get());
        }
        return list;
    }

    MinigameHost host_;
    ShooterGame* game_ = nullptr;
};

TEST(ShooterArms, TheQualitiesChooseTheWeaponTheModifierAndThePower) {
    struct Case {
        float q1, q2, q3;
        int power, weapon, modifier;
    };
    for (const Case c : {Case{0, 0, 0, 1, 0, 0}, Case{1, 0, 0, 1, 3, 1}, Case{0, 0, 1, 1, 1, 3}, Case{0, 3, 0, 2, 0, 0},
                         Case{0, 40, 0, 21, 0, 0}, Case{2.5f, 7.9f, 3.3f, 4, (27 + 3) % 8, (2 + 36) % 8},
                         Case{40, 40, 40, 21, 480 % 8, 480 % 8}}) {
        const ShooterArms arms = ArmsOfQualities(c.q1, c.q2, c.q3);
        EXPECT_EQ(arms.power, c.power) << c.q1 << " " << c.q2 << " " << c.q3;
        EXPECT_EQ(arms.weapon, c.weapon) << c.q1 << " " << c.q2 << " " << c.q3;
        EXPECT_EQ(arms.modifier, c.modifier) << c.q1 << " " << c.q2 << " " << c.q3;
    }
    // Qualities beyond what the server gives are taken at its highest.
    MinigameHost host;
    MinigameSetup setup;
    setup.pet.quality2 = 1000.0f;
    ASSERT_TRUE(host.runner.start("shooter", setup, 0.0f, 0.0f));
    EXPECT_EQ(static_cast<ShooterGame*>(host.runner.game())->field().player()->power, 21);
}

// One press of fire with each weapon (power 3, no modifier): the bullets, their angles and
// shifts, speeds, damage and kinds, and how long until the next shot.
TEST_F(Weapons, EachWeaponFiresItsOwnBullets) {
    struct Shot {
        float dx, angle, speed, damage;
    };
    struct Case {
        int weapon;
        int cooldown;
        std::vector<Shot> shots;
        bool big, flare, drifting, cone, curving;
    };
    const float pi = kPi;
    const std::vector<Case> cases = {
        {0, 5, {{0, pi, 10, 1}, {5, pi, 10, 1}, {-5, pi, 10, 1}}, false, false, false, false, false},
        {1, 8,
         {{0, pi + 0.1f, 10, 1}, {0, pi - 0.1f, 10, 1}, {0, pi + 0.2f, 10, 1}, {0, pi - 0.2f, 10, 1},
          {0, pi + 0.3f, 10, 1}, {0, pi - 0.3f, 10, 1}},
         false, false, false, false, false},
        {2, 18, {{0, pi, 5, 3.0f}}, true, false, false, false, false},
        {3, 18, {{0, pi, 5, 3.0f}}, false, true, true, false, false},
        {4, 5, {{0, pi, 10, 0.07f}}, false, false, false, true, false},
        {5, 100, {}, false, false, false, false, false},
        {6, 100, {}, false, false, false, false, false},
        {7, 8,
         {{0, pi + 0.9f, 10, 1}, {0, pi - 0.9f, 10, 1}, {0, pi + 0.7f, 10, 1}, {0, pi - 0.7f, 10, 1},
          {0, pi + 1.5f, 10, 1}, {0, pi - 1.5f, 10, 1}},
         false, false, false, false, true},
    };
    for (const Case& c : cases) {
        MinigameHost host;
        host_.sounds.clear();
        Start(c.weapon, shooter_modifiers::kPlain, 3);
        Player().x = 250.0f;
        FireOnce();
        EXPECT_EQ(Player().fireCooldown, c.cooldown) << c.weapon;
        const auto bullets = PlayerBullets();
        ASSERT_EQ(bullets.size(), c.shots.size()) << c.weapon;
        EXPECT_EQ(host_.count("dat\\boww.wav"), static_cast<int>(c.shots.size())) << c.weapon;
        for (size_t i = 0; i < bullets.size(); ++i) {
            const ShooterBullet& b = *bullets[i];
            EXPECT_FLOAT_EQ(b.x, 250.0f + c.shots[i].dx) << c.weapon << " " << i;
            EXPECT_FLOAT_EQ(b.y, 490.0f);
            EXPECT_NEAR(b.angle, c.shots[i].angle, 1e-5f) << c.weapon << " " << i;
            EXPECT_FLOAT_EQ(b.speed, c.shots[i].speed) << c.weapon;
            EXPECT_FLOAT_EQ(b.damage, c.shots[i].damage) << c.weapon;
            EXPECT_EQ(b.big, c.big);
            EXPECT_EQ(b.flare, c.flare);
            EXPECT_EQ(b.drifting, c.drifting);
            EXPECT_EQ(b.cone, c.cone);
            EXPECT_EQ(b.curving, c.curving);
            EXPECT_EQ(b.blue, 255);
        }
        // Held fire shoots again once the cooldown has run out, not before.
        Field().bullets.clear();
        Field().input.fire = true;
        for (int f = 1; f < c.cooldown; ++f) Player().update(Field());
        EXPECT_TRUE(PlayerBullets().empty()) << c.weapon;
        Player().update(Field());
        EXPECT_EQ(PlayerBullets().size(), c.shots.size()) << c.weapon;
        Field().input.fire = false;
        game_ = nullptr;
        host_.runner.abandon();
    }
}

// Each modifier on weapon 0 at power 1: one bullet of damage 1.0 before the modifier.
TEST_F(Weapons, EachModifierChangesEveryBulletFired) {
    struct Case {
        int modifier;
        float damage;
        int red, green, blue;
        bool freeze, poison, stun, cyan;
    };
    for (const Case c : {Case{0, 0.5f, 0, 0, 255, true, false, false, false},
                         Case{1, 0.1f, 0, 255, 0, false, true, false, false},
                         Case{2, 0.5f, 0, 0, 255, false, false, true, false},
                         Case{3, 1.0f, 0, 0, 255, false, false, false, false},
                         Case{5, 0.1f, 0, 255, 255, false, false, false, true},
                         Case{7, 1.0f, 0, 0, 255, false, false, false, false}}) {
        Start(0, c.modifier, 1);
        FireOnce();
        const auto bullets = PlayerBullets();
        ASSERT_EQ(bullets.size(), 1u) << c.modifier;
        const ShooterBullet& b = *bullets[0];
        EXPECT_FLOAT_EQ(b.damage, c.damage) << c.modifier;
        EXPECT_EQ(b.red, c.red) << c.modifier;
        EXPECT_EQ(b.green, c.green) << c.modifier;
        EXPECT_EQ(b.blue, c.blue) << c.modifier;
        EXPECT_EQ(b.freeze, c.freeze);
        EXPECT_EQ(b.poison, c.poison);
        EXPECT_EQ(b.stun, c.stun);
        EXPECT_EQ(b.cyan, c.cyan);
        EXPECT_EQ(b.explosionRadius, 0);
        host_.runner.abandon();
    }
    // Explosive: about one bullet in seven explodes, with a radius from the power.
    Start(1, shooter_modifiers::kExplosive, 5);
    int exploding = 0, fired = 0;
    for (int i = 0; i < 100; ++i) {
        Field().bullets.clear();
        Player().fireCooldown = 0;
        FireOnce();
        for (ShooterBullet* b : PlayerBullets()) {
            ++fired;
            if (b->explosionRadius == 0) continue;
            ++exploding;
            EXPECT_EQ(b->explosionRadius, 130);
        }
    }
    EXPECT_GT(exploding, fired / 10);
    EXPECT_LT(exploding, fired / 4);
    host_.runner.abandon();
    // Side pods: power 4 gives two pods beside the pet, firing every 5 frames while fire is held.
    Start(5, shooter_modifiers::kPods, 4);
    Player().x = 250.0f;
    FireOnce();
    auto pods = PlayerBullets();
    ASSERT_EQ(pods.size(), 2u);
    EXPECT_EQ(pods[0]->x, 217.0f);
    EXPECT_EQ(pods[1]->x, 283.0f);
    EXPECT_FLOAT_EQ(pods[0]->damage, 0.4f);
    EXPECT_EQ(Player().podCooldown, 5);
    host_.frame();
    EXPECT_EQ(host_.drawing.device.DrawsOf("dat\\tileSet.png").size(), 4u + 2u);  // the parked enemies, two pods
}

// The wobble swings the angles with the pet's frame counter.
TEST_F(Weapons, TheWobbleSwingsTheAngles) {
    Start(4, shooter_modifiers::kWobble, 1);
    Player().frameCounter = 29;  // 30 after the update
    FireOnce();
    ASSERT_EQ(PlayerBullets().size(), 1u);
    EXPECT_FLOAT_EQ(PlayerBullets()[0]->angle, kPi + std::sin(30 * 0.04f) * 0.4f);
}

TEST_F(Weapons, ABulletHitsByItsPositionOrTheMiddleOfItsStepAndIsSpent) {
    Start(0, shooter_modifiers::kPlain, 1);
    ShooterEnemy& enemy = AddEnemy(3, 200.0f, 300.0f);  // health 3.1
    Park(enemy);
    enemy.frozenTimer = 0;
    // A bullet 22 below the box's bottom edge: the step's middle (y 311) lies inside, its end above it.
    auto bullet = std::make_unique<ShooterBullet>(ShooterBullet::kPlayerSide, 200.0f, 333.0f);
    bullet->speed = 40.0f;
    bullet->damage = 1.0f;
    Field().bullets.push_back(std::move(bullet));
    Field().bullets.back()->update(Field());
    EXPECT_TRUE(Field().bullets.back()->dead);
    EXPECT_FLOAT_EQ(enemy.health, 2.1f);
    ASSERT_FALSE(host_.bursts.empty() && Field().hitEmitter.AliveCount() == 0);
    EXPECT_EQ(Field().hitEmitter.AliveCount(), 50);
    // A bullet just outside the box misses.
    auto miss = std::make_unique<ShooterBullet>(ShooterBullet::kPlayerSide, 217.5f, 330.0f);
    miss->speed = 10.0f;
    Field().bullets.push_back(std::move(miss));
    Field().bullets.back()->update(Field());
    EXPECT_FALSE(Field().bullets.back()->dead);
}

TEST_F(Weapons, AFrozenEnemyTakesNoBulletDamageButExplosionsStillHurtIt) {
    Start(0, shooter_modifiers::kPlain, 1);
    ShooterEnemy& enemy = AddEnemy(2, 200.0f, 300.0f);  // health 1.43
    Park(enemy);
    auto fire = [&](int radius, float y) {
        auto bullet = std::make_unique<ShooterBullet>(ShooterBullet::kPlayerSide, 200.0f, y);
        bullet->speed = 10.0f;
        bullet->damage = 1.0f;
        bullet->explosionRadius = radius;
        Field().bullets.push_back(std::move(bullet));
        Field().bullets.back()->update(Field());
    };
    fire(0, 310.0f);
    EXPECT_FLOAT_EQ(enemy.health, 4.0f * 0.33333334f + 0.1f);
    EXPECT_FALSE(enemy.dead);
    // An explosive bullet explodes on the hit and hurts everyone in reach by half its damage.
    ShooterEnemy& near = AddEnemy(2, 250.0f, 300.0f);
    ShooterEnemy& far = AddEnemy(2, 320.0f, 300.0f);
    fire(100, 310.0f);
    EXPECT_FLOAT_EQ(enemy.health, 4.0f * 0.33333334f + 0.1f - 0.5f);
    EXPECT_FLOAT_EQ(near.health, 4.0f * 0.33333334f + 0.1f - 0.5f);
    EXPECT_FLOAT_EQ(far.health, 4.0f * 0.33333334f + 0.1f);
    ASSERT_FALSE(host_.bursts.empty());
    EXPECT_EQ(host_.bursts.back().kind, ParticleBurst::Glow);
    EXPECT_EQ(host_.bursts.back().colour[1], 255);
    // Above y 100 it explodes by itself.
    fire(300, 95.0f);
    EXPECT_FLOAT_EQ(far.health, 4.0f * 0.33333334f + 0.1f - 0.5f);
}

TEST_F(Weapons, KillingAnEnemyBurstsPlaysOneOfFiveSoundsAndStopsLaterBulletsAtIt) {
    Start(0, shooter_modifiers::kPlain, 1);
    ShooterEnemy& first = AddEnemy(1, 200.0f, 300.0f);
    ShooterEnemy& second = AddEnemy(1, 200.0f, 300.0f);
    Park(first);
    Park(second);
    first.frozenTimer = second.frozenTimer = 0;
    // The first kills the first enemy; the next bullet this frame stops at the dead one.
    for (int i = 0; i < 2; ++i) {
        auto bullet = std::make_unique<ShooterBullet>(ShooterBullet::kPlayerSide, 200.0f, 310.0f);
        bullet->speed = 10.0f;
        bullet->damage = 1.0f;
        Field().bullets.push_back(std::move(bullet));
    }
    const size_t n = Field().bullets.size();
    Field().bullets[n - 2]->update(Field());
    Field().bullets[n - 1]->update(Field());
    EXPECT_TRUE(first.dead);
    EXPECT_FALSE(second.dead);
    EXPECT_FALSE(Field().bullets[n - 1]->dead);
    EXPECT_EQ(Field().blastEmitter.AliveCount(), 50);
    ASSERT_EQ(host_.bursts.size(), 1u);
    EXPECT_EQ(host_.bursts[0].kind, ParticleBurst::Glow);
    ASSERT_EQ(host_.sounds.size(), 1u);
    const std::set<std::string> deathSounds{"dat\\bell1.wav", "dat\\bell2.wav", "dat\\wadow.wav", "dat\\boww.wav",
                                            "dat\\bell-down.wav"};
    EXPECT_TRUE(deathSounds.count(host_.sounds[0]));
}

TEST_F(Weapons, TheConePassesThroughEveryEnemyItTouchesAndGrows) {
    Start(4, shooter_modifiers::kPlain, 1);
    ShooterEnemy& left = AddEnemy(5, 160.0f, 300.0f);
    ShooterEnemy& right = AddEnemy(5, 240.0f, 300.0f);  // 40 to each side: inside the widened boxes
    Park(left);
    Park(right);
    left.frozenTimer = right.frozenTimer = 0;
    auto cone = std::make_unique<ShooterBullet>(ShooterBullet::kPlayerSide, 200.0f, 330.0f);
    cone->speed = 10.0f;
    cone->damage = 0.05f;
    cone->cone = true;
    Field().bullets.push_back(std::move(cone));
    ShooterBullet& bullet = *Field().bullets.back();
    bullet.update(Field());
    EXPECT_FALSE(bullet.dead);
    EXPECT_FLOAT_EQ(bullet.size, 1.05f);
    EXPECT_LT(left.health, 25.0f * 0.33333334f + 0.1f);
    EXPECT_LT(right.health, 25.0f * 0.33333334f + 0.1f);
    EXPECT_EQ(Field().hitEmitter.AliveCount(), 10);  // five sparks a touch
}

TEST_F(Weapons, FreezePoisonAndStunWorkOnTheEnemyTheyHit) {
    Start(0, shooter_modifiers::kPlain, 1);
    ShooterEnemy& enemy = AddEnemy(1, 200.0f, 300.0f);
    Park(enemy);
    enemy.frozenTimer = 0;
    enemy.health = 1000.0f;
    auto hit = [&](bool freeze, bool poison, bool stun, float damage) {
        auto bullet = std::make_unique<ShooterBullet>(ShooterBullet::kPlayerSide, 200.0f, 310.0f);
        bullet->speed = 10.0f;
        bullet->damage = damage;
        bullet->freeze = freeze;
        bullet->poison = poison;
        bullet->stun = stun;
        Field().bullets.push_back(std::move(bullet));
        Field().bullets.back()->update(Field());
    };
    // With damage 20 the test damage + 1 >= rand() mod 11 always passes: frozen at once, and
    // the freezing bullet itself does no damage.
    hit(true, false, false, 20.0f);
    EXPECT_EQ(enemy.frozenTimer, 200);
    EXPECT_FLOAT_EQ(enemy.health, 1000.0f);
    enemy.frozenTimer = 0;
    hit(false, false, true, 20.0f);
    EXPECT_EQ(enemy.stunTimer, 200);
    EXPECT_FLOAT_EQ(enemy.health, 980.0f);
    hit(false, true, false, 2.0f);
    EXPECT_EQ(enemy.poisonTimer, 255);
    EXPECT_FLOAT_EQ(enemy.poisonDamage, 2.0f);

    // Poison eats 5 % of its damage a frame; the stun halves the path step.
    const float health = enemy.health;
    enemy.progress = 2.0f;
    enemy.update(Field());
    EXPECT_FLOAT_EQ(enemy.health, health - 0.1f);
    EXPECT_EQ(enemy.poisonTimer, 254);
    EXPECT_EQ(enemy.stunTimer, 199);
    EXPECT_FLOAT_EQ(enemy.progress, 2.0f + 0.0075f);
    enemy.stunTimer = 0;
    enemy.update(Field());
    EXPECT_FLOAT_EQ(enemy.progress, 2.0f + 0.0075f + 0.015f);
    // A frozen enemy stands still; poison killing it plays a sound.
    enemy.frozenTimer = 2;
    enemy.update(Field());
    EXPECT_FLOAT_EQ(enemy.progress, 2.0f + 0.0075f + 0.015f);
    enemy.frozenTimer = 0;
    enemy.health = 0.05f;
    host_.sounds.clear();
    enemy.update(Field());
    EXPECT_TRUE(enemy.dead);
    EXPECT_EQ(host_.sounds.size(), 1u);
}

TEST_F(Weapons, TheLaserStopsAtTheNearestEnemyOnTheBeamFiftyFramesOfEveryHundred) {
    Start(5, shooter_modifiers::kPlain, 4);
    Player().x = 200.0f;
    ShooterEnemy& high = AddEnemy(3, 205.0f, 100.0f);
    ShooterEnemy& low = AddEnemy(3, 190.0f, 250.0f);
    ShooterEnemy& aside = AddEnemy(3, 260.0f, 300.0f);
    for (ShooterEnemy* e : {&high, &low, &aside}) Park(*e);
    FireOnce();
    EXPECT_FLOAT_EQ(low.health, 9.0f * 0.33333334f + 0.1f - 0.5f);
    EXPECT_FLOAT_EQ(high.health, 9.0f * 0.33333334f + 0.1f);
    EXPECT_FLOAT_EQ(aside.health, 9.0f * 0.33333334f + 0.1f);
    EXPECT_FLOAT_EQ(Player().beamEnd.x, 200.0f);
    EXPECT_FLOAT_EQ(Player().beamEnd.y, 260.0f);  // t = 230, the first step inside the box (234-266)
    EXPECT_TRUE(PlayerBullets().empty());
    host_.frame();
    ASSERT_EQ(host_.drawing.device.DrawsOf("dat\\laser.png").size(), 1u);
    // Held fire: the beam works on frames 1-50 of each 100 (the first was above).
    Field().input.fire = true;
    int working = 1;
    for (int f = 2; f <= 200; ++f) {
        const float before = low.health;
        low.health = 1000.0f;
        Player().update(Field());
        working += low.health < 1000.0f;
        low.health = before;
    }
    EXPECT_EQ(working, 100);
    // Without an enemy the beam runs to the top of the screen; the wobble tilts it.
    Field().enemies.resize(4);
    Player().modifier = shooter_modifiers::kWobble;
    Player().fireCooldown = 0;
    Player().frameCounter = 39;
    Player().update(Field());
    const float a = std::sin(40 * 0.04f) * 0.4f;
    EXPECT_FLOAT_EQ(Player().beamAngle, a);
    EXPECT_NEAR(Player().beamEnd.y, 0.0f, 1e-3f);
    EXPECT_NEAR(Player().beamEnd.x, 200.0f + 490.0f * std::tan(a), 1e-2f);
}

TEST_F(Weapons, TheLaserKillsWithoutASoundAndPoisonsOrWeakensByTheModifier) {
    struct Case {
        int modifier;
        float loss;
        int poisonTimer;
    };
    for (const Case c : {Case{7, 0.5f, 0}, Case{1, 0.15f, 255}, Case{5, 0.15f, 0}}) {
        Start(5, c.modifier, 4);
        Player().x = 200.0f;
        ShooterEnemy& target = AddEnemy(3, 200.0f, 200.0f);
        Park(target);
        FireOnce();
        EXPECT_FLOAT_EQ(target.health, 9.0f * 0.33333334f + 0.1f - c.loss) << c.modifier;
        EXPECT_EQ(target.poisonTimer, c.poisonTimer);
        target.health = 0.1f;
        Player().update(Field());
        EXPECT_TRUE(target.dead);
        EXPECT_TRUE(host_.sounds.empty());
        EXPECT_EQ(host_.bursts.size(), 1u);
        host_.runner.abandon();
    }
}

TEST_F(Weapons, TheLightningStrikesTheNearestEnemyWithinAHundredPixelsAcross) {
    Start(6, shooter_modifiers::kPlain, 4);
    Player().x = 200.0f;
    ShooterEnemy& outside = AddEnemy(3, 300.0f, 480.0f);  // 100 across: out of reach
    Park(outside);
    FireOnce();
    EXPECT_FLOAT_EQ(outside.health, 9.0f * 0.33333334f + 0.1f);
    EXPECT_EQ(Player().boltEnd.x, 400.0f);
    EXPECT_EQ(Player().boltEnd.y, 200.0f);
    EXPECT_EQ(Player().bend1.x, 400.0f);
    // Still drawn, to its last end point.
    host_.frame();
    EXPECT_EQ(host_.drawing.device.draws.size() > 0, true);
    int lines = 0;
    for (const RecordedDraw& d : host_.drawing.device.draws) lines += d.kind == PrimitiveKind::Lines ? 1 : 0;
    EXPECT_EQ(lines, 29);

    ShooterEnemy& farther = AddEnemy(3, 150.0f, 100.0f);
    ShooterEnemy& nearer = AddEnemy(3, 250.0f, 300.0f);
    Park(farther);
    Park(nearer);
    Player().update(Field());
    EXPECT_FLOAT_EQ(nearer.health, 9.0f * 0.33333334f + 0.1f - 0.5f);
    EXPECT_FLOAT_EQ(farther.health, 9.0f * 0.33333334f + 0.1f);
    EXPECT_EQ(Player().boltEnd.x, 250.0f);
    EXPECT_EQ(Player().boltEnd.y, 300.0f);
    // The bends follow a tenth of the way.
    const float bend2x = ((400.0f + 250.0f) * 0.5f + 400.0f * 10.0f) * 0.09090909f;
    EXPECT_FLOAT_EQ(Player().bend2.x, bend2x);
    EXPECT_FLOAT_EQ(Player().bend1.x, ((200.0f + bend2x) * 0.5f + 400.0f * 10.0f) * 0.09090909f);
}
}  // namespace
