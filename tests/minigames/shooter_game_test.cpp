// Vidaze Vovovi played headless: the enemies' paths and waves, the pet's movement, enemy fire
// and lives, the score clock and every result, and what the screen shows.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "minigames/shooter_bullet.h"
#include "minigames/shooter_enemy.h"
#include "minigames/shooter_game.h"
#include "minigames/shooter_player.h"
#include "tests/minigames/minigame_host.h"

namespace {
using K = ShooterGame;

class Shooter : public ::testing::Test {
protected:
    // A game whose pet is steered by the keys (the pointer of a headless host is off the screen).
    ShooterGame& Start(int32_t level = 1, float quality1 = 0.0f, float quality2 = 0.0f, float quality3 = 0.0f) {
        game_ = &host_.startGame<ShooterGame>("shooter", level, quality1, quality2, quality3, 7);
        Key(minigame_keys::kUp, true);
        Key(minigame_keys::kUp, false);
        return *game_;
    }
    void Key(int key, bool down) { host_.runner.key(key, down); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) host_.frame();
    }
    // Past the intro: the next frame is the first of play (and brings the first wave).
    void ToPlay() { Frames(CommonPhases::kIntroFrames - 1); }
    ShooterPlayer& Player() { return *game_->field().player(); }
    ShooterField& Field() { return game_->field(); }
    void ClearEnemies() { Field().enemies.clear(); }

    MinigameHost host_;
    ShooterGame* game_ = nullptr;
};

TEST(ShooterEnemies, EachLevelFliesItsOwnPathAndTheSecondOfAPairIsItsMirrorImage) {
    CRandom random(99);
    const ShooterEnemy one(1, random);
    // Golden values of the level-1 path (the first wave of a level-1 game).
    const Point2 golden[ShooterEnemy::kWaypoints] = {
        {-226.334946f, -30.0f},       {-127.296516f, 120.466324f}, {-101.040527f, 97.9516602f},
        {99.6688538f, 204.117798f},   {98.6435547f, 298.782867f},  {-58.4074554f, 81.8143311f},
        {164.179596f, 48.1268959f},   {10.6478729f, 242.680252f},  {-193.760895f, 265.413818f},
        {-4.96716309f, 112.457352f}};
    for (int i = 0; i < ShooterEnemy::kWaypoints; ++i) {
        EXPECT_FLOAT_EQ(one.waypoints[i].x, golden[i].x) << i;
        EXPECT_FLOAT_EQ(one.waypoints[i].y, golden[i].y) << i;
    }
    EXPECT_FLOAT_EQ(one.health, 1.0f * 0.33333334f + 0.1f);
    // The generator is left where the path leaves it, whatever it was before.
    CRandom other(12345);
    const ShooterEnemy again(1, other);
    EXPECT_EQ(other.State(), random.State());
    for (int i = 0; i < ShooterEnemy::kWaypoints; ++i) EXPECT_EQ(again.waypoints[i].x, one.waypoints[i].x);

    struct Case {
        int level;
        float deepest;  // 4 d + 350 within 100-500
        float health;
    };
    for (const Case c : {Case{1, 354, 0.43333334f}, Case{11, 394, 40.433334f}, Case{40, 500, 533.43335f}}) {
        CRandom r(1);
        const ShooterEnemy enemy(c.level, r);
        EXPECT_FLOAT_EQ(enemy.health, c.health) << c.level;
        EXPECT_EQ(enemy.waypoints[0].y, -30.0f);
        for (const Point2& p : enemy.waypoints) {
            EXPECT_GE(p.x, -227.0f);
            EXPECT_LE(p.x, 227.0f);
            if (&p == &enemy.waypoints[0]) continue;
            EXPECT_GE(p.y, 28.0f);
            EXPECT_LE(p.y, c.deepest) << c.level;
        }
    }
    // After the tenth waypoint the path circles over waypoints 4 to 9.
    for (const auto& [index, mapped] : std::vector<std::pair<int, int>>{{-1, 0}, {0, 0}, {9, 9}, {10, 4}, {15, 9}, {16, 4}}) {
        EXPECT_EQ(ShooterEnemy::PathIndex(index), mapped) << index;
    }
}

TEST_F(Shooter, AWaveIsTwentyEnemiesInMirroredPairsTheFirstPairsOneLevelHarder) {
    ShooterGame& game = Start(4);
    ToPlay();
    host_.frame();
    EXPECT_EQ(game.waves(), 1);
    ASSERT_EQ(Field().enemies.size(), 20u);
    ClearEnemies();
    game.spawnWave(3);
    ASSERT_EQ(Field().enemies.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        const ShooterEnemy& enemy = *Field().enemies[i];
        EXPECT_EQ(enemy.level, i < 4 ? 5 : 4) << i;
        EXPECT_EQ(enemy.mirror, i % 2 == 0 ? 1 : -1) << i;
        EXPECT_FLOAT_EQ(enemy.progress, -0.4f * static_cast<float>(i / 2)) << i;
    }
    // Flying on, the two of a pair are mirror images about x = 266; one of a later pair follows
    // the same path 27 frames behind.
    Field().input = {};
    for (int f = 0; f < 200; ++f) {
        for (auto& enemy : Field().enemies) enemy->update(Field());
        const ShooterEnemy& a = *Field().enemies[8];
        const ShooterEnemy& b = *Field().enemies[9];
        EXPECT_FLOAT_EQ(a.x - 266.0f, 266.0f - b.x);
        EXPECT_FLOAT_EQ(a.y, b.y);
    }
    const ShooterEnemy& lead = *Field().enemies[8];
    EXPECT_GT(lead.y, 28.0f);
}

TEST_F(Shooter, TheNextWaveComesWhenFewerThanFourAreLeftAndTheFifthClearedWins) {
    ShooterGame& game = Start(1);
    ToPlay();
    host_.frame();
    ASSERT_EQ(game.waves(), 1);
    Field().enemies.resize(4);
    host_.frame();
    EXPECT_EQ(game.waves(), 1);
    Field().enemies.resize(3);
    host_.frame();
    EXPECT_EQ(game.waves(), 2);
    EXPECT_EQ(Field().enemies.size(), 23u);  // up to three fly on with the next wave
    for (int w = 3; w <= 5; ++w) {
        ClearEnemies();
        host_.frame();
        EXPECT_EQ(game.waves(), w);
    }
    ClearEnemies();
    EXPECT_TRUE(game.phases().playing());
    host_.frame();
    EXPECT_EQ(game.phases().phase, CommonPhases::kGameOver);
}

// Wins and losses injected at any score: the result comes from the score at the end of the
// game-over display, 100 frames later, and a lost game always fails.
TEST(ShooterResults, AWinPaysByTheScoreAtTheEndOfTheDisplayAndALossFails) {
    struct Case {
        int32_t scoreAtEnd;  // the score when play ends
        bool won;
        int32_t result;
    };
    // The score falls 99 more times before the result is taken: 2550 ends at 2451.
    for (const Case c : {Case{5000, true, 4}, Case{2600, true, 4}, Case{2599, true, 3}, Case{2550, true, 3},
                         Case{1350, true, 3}, Case{1349, true, 2}, Case{100, true, 2}, Case{99, true, 1},
                         Case{-50, true, 1}, Case{5000, false, 1}, Case{1300, false, 1}}) {
        MinigameHost host;
        MinigameSetup setup;
        ASSERT_TRUE(host.runner.start("shooter", setup, 0.0f, 0.0f));
        auto& game = *static_cast<ShooterGame*>(host.runner.game());
        for (int i = 0; i < CommonPhases::kIntroFrames; ++i) host.frame();
        game.field().enemies.clear();
        game.setScore(c.scoreAtEnd + 1);
        if (c.won) {
            for (int w = 2; w <= K::kWaves; ++w) {
                game.field().enemies.clear();
                host.frame();
            }
            ASSERT_EQ(game.waves(), K::kWaves);
            ASSERT_TRUE(game.phases().playing());
            game.setScore(c.scoreAtEnd + 1);
            game.field().enemies.clear();
            host.frame();
            ASSERT_EQ(game.phases().phase, CommonPhases::kGameOver);
        } else {
            game.field().player()->lives = 1;
            game.field().player()->x = 266.0f;
            game.field().bullets.clear();
            auto bullet = std::make_unique<ShooterBullet>(ShooterBullet::kEnemySide, 266.0f, 470.0f);
            bullet->damage = 1.0f;
            game.field().bullets.push_back(std::move(bullet));
            host.frame();
            ASSERT_EQ(game.phases().phase, K::kLost) << c.scoreAtEnd;
        }
        ASSERT_EQ(game.score(), c.scoreAtEnd);
        const int frames = host.runUntilDone();
        EXPECT_EQ(frames, 100);
        ASSERT_EQ(host.stops.size(), 1u);
        EXPECT_EQ(host.stops[0].result, c.result) << c.scoreAtEnd << (c.won ? " won" : " lost");
    }
    for (const auto& [score, result] : std::vector<std::pair<int32_t, int32_t>>{
             {2501, 4}, {2500, 3}, {1251, 3}, {1250, 2}, {1, 2}, {0, 1}}) {
        EXPECT_EQ(K::ResultOfScore(score), result) << score;
    }
}

// The shortest honest game the server accepts: enemies gone as soon as they come.
TEST(ShooterResults, TheFastestWinTakesTheIntroFiveFramesOfWavesOneToSeeTheWinAndTheDisplay) {
    MinigameHost host;
    ASSERT_TRUE(host.runner.start("shooter", MinigameSetup{}, 0.0f, 0.0f));
    auto& game = *static_cast<ShooterGame*>(host.runner.game());
    int frames = 0;
    while (host.runner.running() && frames < 1000) {
        game.field().enemies.clear();
        host.frame();
        ++frames;
    }
    EXPECT_EQ(frames, 205);
    ASSERT_EQ(host.stops.size(), 1u);
    EXPECT_EQ(host.stops[0].result, 4);
}

TEST_F(Shooter, EscapeFailsInTheIntroAndTheScoreFallsOnlyOnceThePlayBegins) {
    ShooterGame& game = Start(1);
    Frames(50);
    EXPECT_EQ(game.score(), 5000);
    EXPECT_TRUE(Field().enemies.empty());
    Key(minigame_keys::kEscape, false);
    host_.frame();
    ASSERT_EQ(host_.stops.size(), 1u);
    EXPECT_EQ(host_.stops[0].result, 1);
    EXPECT_EQ(host_.count("dat\\cow.wav"), 1);
}

TEST_F(Shooter, ThePetMovesByKeysWithinTheFieldAndBothKeysLeaveItFacingRight) {
    ShooterGame& game = Start(1);
    ToPlay();
    Key(minigame_keys::kLeft, true);
    host_.frame();
    EXPECT_EQ(Player().x, 287.0f);
    EXPECT_EQ(Player().facing, 1);
    EXPECT_EQ(Field().playerMoveX, -13.0f);
    Key(minigame_keys::kRight, true);
    host_.frame();
    EXPECT_EQ(Player().x, 287.0f);
    EXPECT_EQ(Player().facing, -1);
    EXPECT_EQ(Field().playerMoveX, 0.0f);
    Key(minigame_keys::kRight, false);
    Frames(30);
    EXPECT_EQ(Player().x, 29.0f);
    Key(minigame_keys::kLeft, false);
    Key(minigame_keys::kRight, true);
    Frames(40);
    EXPECT_EQ(Player().x, 494.0f);
    Key(minigame_keys::kRight, false);
    EXPECT_FALSE(game.mouseSteering());

    // A click steers by the pointer again (and fires): the pet closes in on it and stays within a step.
    host_.runner.mouseMove(200, 300);
    host_.runner.leftButton(true);
    EXPECT_TRUE(game.mouseSteering());
    EXPECT_TRUE(Field().input.fire);
    host_.runner.leftButton(false);
    EXPECT_FALSE(Field().input.fire);
    Frames(40);
    EXPECT_NEAR(Player().x, 200.0f, 13.0f);
    const float settled = Player().x;
    Frames(5);
    EXPECT_EQ(Player().x, settled);
    // Up and down only switch the pointer off.
    Key(minigame_keys::kDown, true);
    EXPECT_FALSE(game.mouseSteering());
    host_.runner.mouseMove(450, 300);
    Frames(5);
    EXPECT_EQ(Player().x, settled);
}

TEST(ShooterStart, ANewGameStartsWithThePointerWhereItIs) {
    MinigameHost host;
    host.drawing.context.Mouse() = {260, 300};
    ASSERT_TRUE(host.runner.start("shooter", MinigameSetup{}, 0.0f, 0.0f));
    auto& game = *static_cast<ShooterGame*>(host.runner.game());
    for (int i = 0; i < 110; ++i) host.frame();
    EXPECT_NEAR(game.field().player()->x, 260.0f, 13.0f);
}

TEST_F(Shooter, AnEnemyFiresAtThePetAndAHitCostsALifeUnlessItIsProtected) {
    ShooterGame& game = Start(1);
    ToPlay();
    host_.frame();
    // Enemies fire only once they are on their path (66 frames for the first pair), at the
    // speed of their level, towards the pet.
    Player().hitTimer = 100000;
    int enemyBullets = 0;
    for (int f = 1; f <= 600; ++f) {
        const size_t before = Field().bullets.size();
        host_.frame();
        for (size_t i = before; i < Field().bullets.size(); ++i) {
            const ShooterBullet& b = *Field().bullets[i];
            if (b.side != ShooterBullet::kEnemySide) continue;
            ++enemyBullets;
            EXPECT_GT(f, 66);
            EXPECT_EQ(b.speed, 5.0f);
            EXPECT_EQ(b.red, 255);
            EXPECT_GT(std::cos(b.angle), 0.0f);  // downwards
        }
    }
    EXPECT_GT(enemyBullets, 5);
    EXPECT_EQ(Player().lives, 3);
    (void)game;
    ClearEnemies();
    Field().bullets.clear();
    Player().hitTimer = 0;
    auto shoot = [&] {
        auto bullet = std::make_unique<ShooterBullet>(ShooterBullet::kEnemySide, Player().x, Player().y - 30.0f);
        bullet->speed = 10.0f;
        bullet->damage = 1.0f;
        Field().bullets.push_back(std::move(bullet));
    };
    const size_t burstsBefore = host_.sounds.size();
    shoot();
    Field().enemies.push_back(std::make_unique<ShooterEnemy>(1, host_.drawing.random));  // keeps the waves back
    Field().enemies.back()->frozenTimer = 100000;
    Field().enemies.push_back(std::make_unique<ShooterEnemy>(1, host_.drawing.random));
    Field().enemies.back()->frozenTimer = 100000;
    Field().enemies.push_back(std::make_unique<ShooterEnemy>(1, host_.drawing.random));
    Field().enemies.back()->frozenTimer = 100000;
    Field().enemies.push_back(std::make_unique<ShooterEnemy>(1, host_.drawing.random));
    Field().enemies.back()->frozenTimer = 100000;
    Frames(3);
    EXPECT_EQ(Player().lives, 2);
    EXPECT_EQ(Player().hitTimer, 99);  // hit on the second frame
    EXPECT_EQ(host_.count("dat\\ricochet.wav"), 1);
    EXPECT_GT(host_.sounds.size(), burstsBefore);
    EXPECT_TRUE(Field().bullets.empty());
    EXPECT_GT(Field().blastEmitter.AliveCount(), 100);
    // Protected: the bullet is used up, no life lost.
    shoot();
    Frames(3);
    EXPECT_EQ(Player().lives, 2);
    EXPECT_TRUE(Field().bullets.empty());
    EXPECT_EQ(host_.count("dat\\ricochet.wav"), 1);
}

TEST_F(Shooter, TheScreenShowsTheScoreTheEnemyTilesThePetItsLivesAndNothingOfThePlayAfterIt) {
    ShooterGame& game = Start(1);
    ToPlay();
    host_.frame();
    ClearEnemies();
    Field().enemies.push_back(std::make_unique<ShooterEnemy>(1, host_.drawing.random));
    ShooterEnemy& enemy = *Field().enemies[0];
    enemy.frozenTimer = 1000;
    enemy.x = 100.0f;
    enemy.y = 200.0f;
    for (int i = 0; i < 3; ++i) Field().enemies.push_back(std::make_unique<ShooterEnemy>(2, host_.drawing.random));
    for (auto& e : Field().enemies) e->frozenTimer = 1000;
    host_.frame();
    EXPECT_NE(host_.text(3).find("004998"), std::string::npos) << host_.text(3);
    EXPECT_NE(host_.text(2).find("space bar to fire!"), std::string::npos);
    EXPECT_EQ(host_.drawsOf("dat\\StarGold.png"), 1);
    const auto tiles = host_.drawing.device.DrawsOf("dat\\tileSet.png");
    ASSERT_EQ(tiles.size(), 4u);
    // The frozen level-1 enemy: tile 148 (column 9, row 13) over its square, tinted blue.
    const auto& v = tiles[0]->vertices;
    float minU = 1, minV = 1, maxU = 0, maxV = 0, minX = 1000, maxX = 0;
    for (const ScreenVertex& vertex : v) {
        minU = std::min(minU, vertex.u), maxU = std::max(maxU, vertex.u);
        minV = std::min(minV, vertex.v), maxV = std::max(maxV, vertex.v);
        minX = std::min(minX, vertex.x), maxX = std::max(maxX, vertex.x);
    }
    EXPECT_FLOAT_EQ(minU, 9.0f / 16.0f);
    EXPECT_FLOAT_EQ(maxU, 10.0f / 16.0f);
    EXPECT_FLOAT_EQ(minV, 13.0f / 16.0f);
    EXPECT_FLOAT_EQ(maxV, 14.0f / 16.0f);
    EXPECT_NEAR(maxX - minX, 32.0f, 1.01f);
    EXPECT_EQ(v[0].colour, PackColour(155, 155, 255, 255));
    // The pet, then one small pet a life along the bottom.
    ASSERT_EQ(host_.petDraws.size(), 4u);
    EXPECT_EQ(host_.petDraws[0].x, 300.0f);
    EXPECT_EQ(host_.petDraws[0].scale, 0.2f);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(host_.petDraws[k + 1].x, 70.0f + 40.0f * k);
        EXPECT_EQ(host_.petDraws[k + 1].y, 595.0f);
    }
    // Game over: only the frame, the score and the sparks.
    game.phases().endPlay();
    host_.frame();
    EXPECT_TRUE(host_.drawing.device.DrawsOf("dat\\tileSet.png").empty());
    EXPECT_TRUE(host_.petDraws.empty());
    EXPECT_NE(host_.text(3).find("004997"), std::string::npos) << host_.text(3);
    EXPECT_EQ(host_.drawing.context.States().blend, BlendMode::Alpha);
    EXPECT_TRUE(host_.drawing.context.States().depthWrite);
}

TEST_F(Shooter, ThePetBlinksWhileItIsProtected) {
    Start(1);
    ToPlay();
    host_.frame();
    Player().hitTimer = 10;  // 9 after the update: 9 / 3 = 3 is odd, shown
    host_.frame();
    EXPECT_EQ(host_.petDraws.size(), 4u);
    Player().hitTimer = 7;  // 6: 6 / 3 = 2 is even, hidden
    host_.frame();
    EXPECT_EQ(host_.petDraws.size(), 3u);
}
}  // namespace
