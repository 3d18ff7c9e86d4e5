// Pinball played headless. Balls are dropped straight onto chosen targets to reach every
// result; drained and broken balls are replaced in the same frame; the flippers follow the
// arrow keys; the table comes from the level's file (or none); and each level played with no
// input at all ends with the score it always had.

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <set>

#include <unistd.h>

#include "engine/game_files.h"
#include "minigames/pinball_game.h"
#include "tests/minigames/minigame_host.h"

namespace {
// One game on its own headless host.
struct Play {
    explicit Play(int32_t level = 1, float quality3 = 0.0f) {
        MinigameSetup setup;
        setup.level = level;
        setup.pet.quality3 = quality3;
        setup.seed = 5;
        EXPECT_TRUE(host.runner.start("pinball", setup, 1.0f, 2.0f));
        game = static_cast<PinballGame*>(host.runner.game());
    }
    void Frames(int n) {
        for (int i = 0; i < n && host.runner.running(); ++i) host.frame();
    }
    // Past the intro: the first ball is in.
    void ToPlay() { Frames(CommonPhases::kIntroFrames); }
    // Targets on a grid in the open, 60 apart, and no table shapes: a ball dropped on one
    // touches that one only.
    void SpreadTargets() {
        for (int i = 0; i < kPinballTargets; ++i) {
            game->targets()[i] = {80.0f + 60.0f * static_cast<float>(i % 7), 80.0f + 60.0f * static_cast<float>(i / 7),
                                  false};
        }
        game->world().obstacles().resize(3);  // the outline and the two flippers
    }
    // A ball appears on each target; the frame collects them; the balls go again.
    void DropOn(const std::vector<int>& indices) {
        for (int i : indices) game->world().addBall(game->targets()[i].x, game->targets()[i].y, 0.0f, 0.0f);
        host.frame();
        if (host.runner.running()) game->world().clearBalls();
    }
    int StarsShown() {
        return host.drawsOf("dat\\StarBronze.png") + host.drawsOf("dat\\StarSilver.png") +
               host.drawsOf("dat\\StarGold.png");
    }

    MinigameHost host;
    PinballGame* game = nullptr;
};

TEST(Pinball, TimeByQualityAndAnIntroWithoutABall) {
    struct Case {
        float quality3;
        int32_t frames;
    };
    for (const Case c : {Case{0.0f, 3000}, Case{10.0f, 3200}, Case{7.33f, 3146}, Case{40.0f, 3800}}) {
        EXPECT_EQ(PinballGame::PlayFrames(c.quality3), c.frames) << c.quality3;
    }
    Play play(1, 10.0f);
    PinballGame& game = *play.game;
    EXPECT_EQ(game.timeLeft(), 3200);
    play.host.frame();
    EXPECT_TRUE(game.world().balls().empty());
    EXPECT_EQ(play.host.drawsOf("dat\\piballFlipper.png"), 2);
    EXPECT_EQ(play.host.drawsOf("dat\\ball.png"), 0);
    EXPECT_EQ(play.StarsShown(), 25);  // the targets, no star earned yet
    EXPECT_NE(play.host.text(2).find("arrow keys to flip"), std::string::npos);
    EXPECT_NE(play.host.text(3).find("3200"), std::string::npos);
    play.Frames(CommonPhases::kIntroFrames - 2);
    EXPECT_TRUE(game.world().balls().empty());
    play.host.frame();  // play begins: the time counts and the ball drops in at the entry
    EXPECT_EQ(game.timeLeft(), 3199);
    ASSERT_EQ(game.world().balls().size(), 1u);
    EXPECT_FLOAT_EQ(game.world().balls()[0]->centre().x, 31.0f);
    EXPECT_FLOAT_EQ(game.world().balls()[0]->centre().y, 400.0f);
}

TEST(Pinball, BallsOnTargetsReachEveryResult) {
    struct Case {
        std::vector<int> targets;
        int32_t score, result;
    };
    const std::vector<Case> cases = {
        {{}, 0, 1},
        {{23, 24, 16, 17, 18, 19}, 60, 1},
        {{23, 24, 16, 17, 18, 19, 0}, 61, 2},
        {{23, 24, 16, 17, 18, 19, 20, 21, 22, 0, 1, 2, 3, 4}, 80, 2},
        {{23, 24, 16, 17, 18, 19, 20, 21, 22, 0, 1, 2, 3, 4, 5}, 81, 3},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}, 71, 2},
    };
    for (const Case& c : cases) {
        Play play;
        play.ToPlay();
        play.SpreadTargets();
        play.DropOn(c.targets);
        EXPECT_EQ(play.game->score(), c.score);
        // The time runs out: 3000 frames of play, then 50 of the game-over display.
        const int frames = play.host.runUntilDone({}, 4000);
        EXPECT_EQ(frames, 3000 - 2 + 50) << c.score;
        ASSERT_EQ(play.host.stops.size(), 1u);
        EXPECT_EQ(play.host.stops[0].result, c.result) << c.score;
    }
}

// All 25 of the level's own targets, where the level put them: play ends at once with 91.
TEST(Pinball, EveryTargetEndsPlayAtOnceWithThreeStars) {
    Play play(4);
    play.ToPlay();
    for (int i = 0; i < kPinballTargets; ++i) {
        EXPECT_FALSE(play.game->phases().over()) << "before target " << i;
        if (!play.game->targets()[i].collected) play.DropOn({i});
    }
    EXPECT_EQ(play.game->score(), 91);
    EXPECT_TRUE(play.game->phases().over());
    EXPECT_EQ(play.StarsShown(), 3);  // the three earned, and no target left to draw
    EXPECT_EQ(play.host.count("dat\\bell2.wav"), 16);
    EXPECT_EQ(play.host.count("dat\\wadow.wav"), 7);
    EXPECT_EQ(play.host.count("dat\\bell1.wav"), 2);
    ASSERT_EQ(play.host.bursts.size(), 25u);
    struct Burst {
        int target;
        int colour[4];
    };
    for (const Burst b : {Burst{0, {255, 0, 0, 255}}, Burst{16, {0, 255, 0, 255}}, Burst{24, {0, 0, 255, 255}}}) {
        const PinballTarget& target = play.game->targets()[b.target];
        bool seen = false;
        for (const MinigameHost::Burst& burst : play.host.bursts) {
            if (burst.x != target.x || burst.y != target.y) continue;
            seen = true;
            EXPECT_EQ(burst.kind, ParticleBurst::Sparks);
            EXPECT_EQ(burst.count, 40);
            for (int k = 0; k < 4; ++k) EXPECT_EQ(burst.colour[k], b.colour[k]) << b.target;
        }
        EXPECT_TRUE(seen) << b.target;
    }
    // The balls and flippers stand still through the display.
    play.host.runner.key(minigame_keys::kLeft, true);
    play.Frames(10);
    EXPECT_EQ(play.game->flipper(0).angle, play.game->flipper(0).restAngle);
    EXPECT_EQ(play.host.runUntilDone({}, 100), 40);
    ASSERT_EQ(play.host.stops.size(), 1u);
    EXPECT_EQ(play.host.stops[0].result, 4);
}

TEST(Pinball, ADrainedOrBrokenBallIsReplacedAtTheEntryInTheSameFrame) {
    Play play;
    play.ToPlay();
    SpringWorld& world = play.game->world();
    struct Case {
        const char* name;
        void (*spoil)(BlobBall&);
    };
    for (const Case c : {Case{"below the drain line", [](BlobBall& b) {
                              for (Point2& p : b.body().positions) p.y += 200.0f;
                              b.body().previousPositions = b.body().positions;
                          }},
                         Case{"no number", [](BlobBall& b) {
                                  b.body().positions[10].x = std::numeric_limits<float>::quiet_NaN();
                              }}}) {
        ASSERT_EQ(world.balls().size(), 1u);
        const int32_t id = world.balls()[0]->id();
        c.spoil(*world.balls()[0]);
        play.host.frame();
        ASSERT_EQ(world.balls().size(), 1u) << c.name;
        EXPECT_NE(world.balls()[0]->id(), id) << c.name;
        EXPECT_NEAR(world.balls()[0]->centre().x, 31.0f, 0.01f) << c.name;
        EXPECT_NEAR(world.balls()[0]->centre().y, 400.0f, 0.01f) << c.name;
    }
    // A ball left alone rolls down and drains in the end; the next one drops in.
    std::set<int32_t> ids;
    for (int frame = 0; frame < 2900; ++frame) {
        play.host.frame();
        ASSERT_EQ(world.balls().size(), 1u);
        ids.insert(world.balls()[0]->id());
    }
    EXPECT_GT(ids.size(), 1u);
}

TEST(Pinball, TheArrowKeysRaiseTheFlippers) {
    Play play;
    play.ToPlay();
    const Flipper& left = play.game->flipper(0);
    const Flipper& right = play.game->flipper(1);
    play.host.runner.key(minigame_keys::kLeft, true);
    play.Frames(3);
    EXPECT_LT(left.angle, left.restAngle + Flipper::kSwing - 0.1f);
    play.Frames(1);
    EXPECT_FLOAT_EQ(left.angle, left.restAngle + Flipper::kSwing);
    EXPECT_EQ(right.angle, right.restAngle);
    play.host.runner.key(minigame_keys::kRight, true);
    play.host.runner.key(minigame_keys::kLeft, false);
    play.Frames(4);
    EXPECT_FLOAT_EQ(left.angle, left.restAngle);
    EXPECT_FLOAT_EQ(right.angle, right.restAngle - Flipper::kSwing);
    // The flipper's obstacle moved with it: its tip is up.
    const Obstacle& shape = play.game->world().obstacles()[2];
    EXPECT_EQ(shape.kind, 2);
    EXPECT_LT(shape.corners[3].y, 530.0f);
}

TEST(Pinball, TheTableComesFromTheLevelsFileOrIsBare) {
    for (int level = 1; level <= 10; ++level) {
        Play play(level);
        const std::vector<TableShape> shapes =
            ReadPinballTableFile(std::string(WENLOW_SOURCE_DIR) + "/dat/l" + std::to_string(level) + ".tab");
        ASSERT_FALSE(shapes.empty()) << level;
        EXPECT_EQ(play.game->world().obstacles().size(), 3 + shapes.size()) << level;
        const PinballTargets expected = PlacePinballTargets(PinballLevelSeed(level), shapes);
        for (int i = 0; i < kPinballTargets; ++i) {
            EXPECT_EQ(play.game->targets()[i].x, expected[i].x) << level;
            EXPECT_EQ(play.game->targets()[i].y, expected[i].y) << level;
        }
        play.host.frame();
        int bumpers = 0, wedges = 0;
        for (const TableShape& s : shapes) (s.kind == kTableShapeBumper ? bumpers : wedges) += 1;
        EXPECT_EQ(play.host.drawsOf("dat\\pinballObj1.png"), bumpers) << level;
        EXPECT_EQ(play.host.drawsOf("dat\\pinballObj2.png"), wedges) << level;
    }
    // Without table files: the outline and the flippers, and the targets all the same.
    const std::filesystem::path bare =
        std::filesystem::temp_directory_path() / ("pinball-bare-" + std::to_string(::getpid()));
    std::filesystem::create_directories(bare / "dat");
    {
        MinigameHost host;
        SetGameDirectory(bare.string());
        MinigameSetup setup;
        setup.level = 3;
        ASSERT_TRUE(host.runner.start("pinball", setup, 0, 0));
        auto& game = *static_cast<PinballGame*>(host.runner.game());
        EXPECT_EQ(game.world().obstacles().size(), 3u);
        const PinballTargets expected = PlacePinballTargets(26, {});
        EXPECT_EQ(game.targets()[7].x, expected[7].x);
        for (const PinballTarget& t : game.targets()) EXPECT_TRUE(TargetPlaceAllowed({}, t.x, t.y));
    }
    std::filesystem::remove_all(bare);
}

// Each level played with no input: the ball rolls, drains and drops in again until the time
// runs out. The scores are what the tables gave when they were made; a change to the physics,
// the tables or the targets shows here.
TEST(Pinball, EachLevelWithoutInputScoresAsItAlwaysHas) {
    const int32_t recorded[10] = {1, 0, 5, 0, 0, 0, 5, 2, 0, 0};
    for (int level = 1; level <= 10; ++level) {
        Play play(level);
        int frames = 0;
        while (!play.game->phases().over() && frames < 4000) {
            play.host.frame();
            ++frames;
        }
        EXPECT_EQ(frames, 100 + 3000 - 1) << level;
        EXPECT_EQ(play.game->score(), recorded[level - 1]) << level;
        const int32_t score = play.game->score();
        play.host.runUntilDone({}, 100);
        ASSERT_EQ(play.host.stops.size(), 1u);
        EXPECT_EQ(play.host.stops[0].result, PinballGame::ResultOfScore(score)) << level;
    }
}
}  // namespace
