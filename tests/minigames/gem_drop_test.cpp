// Der Arev played headless: the level's gem layout, the fall and the end of play, walking by
// keys and by click, catching by the radius of each part of the pet, and the results a full
// game gives a pet that stands still and one that runs under every gem.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "minigames/gem_drop_game.h"
#include "model/minigame_flag.h"
#include "tests/minigames/minigame_host.h"

namespace {
using K = GemDropGame;

class GemDrop : public ::testing::Test {
protected:
    GemDropGame& Start(int32_t level = 1, const PetDesign& design = {}, float quality1 = 0.0f,
                       float quality3 = 0.0f, uint32_t seed = 5) {
        game_ = &host_.startGame<GemDropGame>("gemdrop", level, quality1, 0.0f, quality3, seed, design);
        return *game_;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) host_.frame();
    }
    // Past the intro: the next frame is the first of play.
    void ToPlay() { Frames(CommonPhases::kIntroFrames - 1); }

    MinigameHost host_;
    GemDropGame* game_ = nullptr;
};

PetDesign OneBody(float scale, int16_t x = 0, int16_t y = 0) {
    PetDesign design;
    design.parts_[0] = {kPartBody, 0, 0, 0, x, y, scale, 0.0f, 0.5f};
    return design;
}

TEST_F(GemDrop, EachLevelDropsItsOwnGemsInTheSamePlacesEveryTime) {
    float first[K::kGems], again[K::kGems], other[K::kGems];
    K::GemLayout(3, first);
    Start(3, {}, 0.0f, 0.0f, 999);
    for (int i = 0; i < K::kGems; ++i) again[i] = game_->gemX(i);
    K::GemLayout(4, other);
    int differing = 0;
    for (int i = 0; i < K::kGems; ++i) {
        EXPECT_EQ(first[i], again[i]);
        EXPECT_GE(first[i], 40.0f);
        EXPECT_LE(first[i], 480.0f);
        differing += first[i] != other[i];
    }
    EXPECT_GT(differing, 30);
}

TEST_F(GemDrop, GemsFallAtTheLevelsSpeedAndPlayEndsWhenTheLastPassesTheBottom) {
    struct Case {
        int32_t level;
        float quality1;
        int lastFrame;  // the playing frame (counted from 0) on which gem 39 passes y = 600
    };
    // A quality below 0 is taken as 0 (-10 would divide by zero).
    for (const Case c : {Case{1, 0.0f, 2588}, Case{10, 0.0f, 797}, Case{1, 40.0f, 12938}, Case{1, -10.0f, 2588}}) {
        MinigameHost host;
        MinigameSetup setup;
        setup.level = c.level;
        setup.pet.quality1 = c.quality1;
        ASSERT_TRUE(host.runner.start("gemdrop", setup, 0.0f, 0.0f));
        auto& game = *static_cast<GemDropGame*>(host.runner.game());
        for (int i = 0; i < CommonPhases::kIntroFrames; ++i) host.frame();
        ASSERT_TRUE(game.phases().playing());
        EXPECT_FLOAT_EQ(game.gemY(0), 0.0f);
        host.frame();
        EXPECT_FLOAT_EQ(game.gemY(1), (c.level + 3) / (std::max(c.quality1, 0.0f) * 0.1f + 1.0f) - 250.0f) << c.level;
        for (int t = 2; t < c.lastFrame; ++t) host.frame();
        EXPECT_TRUE(game.phases().playing()) << c.level << " " << c.quality1;
        host.frame();
        EXPECT_TRUE(game.phases().over()) << c.level << " " << c.quality1;
    }
}

TEST_F(GemDrop, ThePetWalksByKeysAndByClickWithinTheFloor) {
    GemDropGame& game = Start(1, {}, 0.0f, 8.0f);  // speed 8
    EXPECT_EQ(game.view().x, 300.0f);
    host_.runner.key(minigame_keys::kLeft, true);
    host_.frame();
    EXPECT_EQ(game.view().x, 292.0f);
    EXPECT_EQ(game.view().facing, 1);
    EXPECT_EQ(game.view().walkCounter, 4);
    Frames(100);
    EXPECT_EQ(game.view().x, 30.0f);
    host_.runner.key(minigame_keys::kLeft, false);
    host_.runner.key(minigame_keys::kRight, true);
    Frames(100);
    EXPECT_EQ(game.view().x, 490.0f);
    EXPECT_EQ(game.view().facing, -1);
    host_.runner.key(minigame_keys::kRight, false);

    // A click sends it there; within a step of the target it stays.
    host_.runner.mouseMove(200, 300);
    host_.runner.leftButton(true);
    host_.runner.leftButton(false);
    Frames(100);
    EXPECT_NEAR(game.view().x, 200.0f, 8.0f);
    const float arrived = game.view().x;
    host_.runner.mouseMove(static_cast<int>(arrived), 300);
    host_.runner.leftButton(true);
    host_.runner.leftButton(false);
    const int counter = game.view().walkCounter;
    Frames(3);
    EXPECT_EQ(game.view().x, arrived);
    EXPECT_EQ(game.view().walkCounter, counter);
    // Any key forgets the target.
    host_.runner.mouseMove(450, 300);
    host_.runner.leftButton(true);
    host_.runner.key(minigame_keys::kSpace, true);
    Frames(3);
    EXPECT_EQ(game.view().x, arrived);
}

TEST_F(GemDrop, EachPartCatchesWithinItsOwnRadiusOnTheSideThePetFaces) {
    // A body of scale 1 at (100, 0): radius 1 x 0.3 x 64 + 10 = 29.2 around x + 30 x facing.
    GemDropGame& game = Start(1, OneBody(1.0f, 100, 0));
    const float x = game.view().x, y = game.view().y;
    EXPECT_EQ(game.view().facing, -1);
    EXPECT_TRUE(game.touchesPet(x - 30.0f - 29.0f, y));
    EXPECT_FALSE(game.touchesPet(x - 30.0f - 29.3f, y));
    EXPECT_FALSE(game.touchesPet(x + 30.0f, y));
    // The empty slots put the origin in reach of 10 units.
    EXPECT_TRUE(game.touchesPet(x, y + 9.9f));
    EXPECT_FALSE(game.touchesPet(x + 15.0f, y + 9.9f));
    // An eye catches with 20 per unit of scale, not 64.
    PetDesign eye;
    eye.parts_[0] = {kPartEye, 0, 0, 0, 0, -100, 2.0f, 0.0f, 0.5f};  // radius 2 x 0.3 x 20 + 10 = 22
    MinigameHost host;
    MinigameSetup setup;
    setup.pet.design = eye;
    ASSERT_TRUE(host.runner.start("gemdrop", setup, 0.0f, 0.0f));
    auto& eyed = *static_cast<GemDropGame*>(host.runner.game());
    EXPECT_TRUE(eyed.touchesPet(eyed.view().x + 21.9f, eyed.view().y - 30.0f));
    EXPECT_FALSE(eyed.touchesPet(eyed.view().x + 22.1f, eyed.view().y - 30.0f));
    // The design's ground offset lifts the pet.
    PetDesign lifted;
    lifted.offsetValue_ = 40;
    MinigameHost other;
    setup.pet.design = lifted;
    ASSERT_TRUE(other.runner.start("gemdrop", setup, 0.0f, 0.0f));
    EXPECT_EQ(static_cast<GemDropGame*>(other.runner.game())->view().y, 390.0f);
}

TEST_F(GemDrop, ACaughtGemCountsOnceWithItsSparksAndASoundAndCanBeCaughtBelowWhereItIsDrawn) {
    // A large body over the whole floor: several parts overlap every gem.
    PetDesign wide = OneBody(40.0f);
    wide.parts_[1] = wide.parts_[0];
    GemDropGame& game = Start(1, wide);
    game.setGemX(0, game.view().x);
    ToPlay();
    // Gem 0 reaches y 300 on playing frame 75 and is caught on frame 76 (strictly below 300 first).
    Frames(76);
    EXPECT_EQ(game.caught(), 0);
    host_.frame();
    EXPECT_EQ(game.caught(), 1);
    EXPECT_EQ(game.gemX(0), K::kCaughtX);
    ASSERT_EQ(host_.bursts.size(), 1u);
    EXPECT_EQ(host_.bursts[0].kind, ParticleBurst::Sparks);
    EXPECT_FLOAT_EQ(host_.bursts[0].y, 304.0f);
    EXPECT_EQ(host_.bursts[0].count, 50);
    const FlagColour first = FlagColourOfKind(0);
    EXPECT_EQ(host_.bursts[0].colour[0], first.red);
    EXPECT_EQ(host_.bursts[0].colour[1], first.green);
    EXPECT_EQ(host_.bursts[0].colour[2], first.blue);
    const std::set<std::string> catchSounds{"dat\\bell1.wav", "dat\\bell2.wav", "dat\\wadow.wav", "dat\\boww.wav",
                                            "dat\\bell-down.wav"};
    ASSERT_EQ(host_.sounds.size(), 1u);
    EXPECT_TRUE(catchSounds.count(host_.sounds[0]));
    Frames(10);
    EXPECT_EQ(game.caught(), 1);

}

TEST_F(GemDrop, AGemIsStillCaughtAfterItIsNoLongerDrawn) {
    GemDropGame& game = Start(1, OneBody(1.0f, 0, 300));  // a body reaching down to y 500
    game.setGemX(1, 40.0f);  // away from the pet until it has passed y 490
    ToPlay();
    Frames(187);  // playing frame 186: gem 1 at y 494, gem 2 at 244, gem 3 at -6
    EXPECT_EQ(game.gemY(1), 494.0f);
    EXPECT_EQ(host_.drawsOf("dat\\gem.png"), 2);
    game.setGemX(1, game.view().x);
    host_.frame();
    EXPECT_EQ(game.caught(), 1);
}

TEST_F(GemDrop, TheScreenShowsTheCountTheVisibleGemsThePetAndTheEndBanner) {
    GemDropGame& game = Start(1);
    ToPlay();
    Frames(100);  // gems 0 and 1 visible (y 396 and 146); gem 2 at -104 not yet
    EXPECT_EQ(host_.drawsOf("dat\\gem.png"), 2);
    EXPECT_NE(host_.text(3).find("0/40"), std::string::npos);
    ASSERT_EQ(host_.petDraws.size(), 1u);
    EXPECT_EQ(host_.petDraws[0].x, game.view().x);
    EXPECT_EQ(host_.petDraws[0].scale, 0.3f);
    EXPECT_EQ(host_.petDraws[0].facing, -1);
    EXPECT_NE(host_.text(2).find("catch the falling gems!"), std::string::npos);
    game.phases().endPlay();
    host_.frame();
    EXPECT_EQ(host_.drawsOf("dat\\gem.png"), 0);
    EXPECT_NE(host_.text(3).find("You caught 0/40 gems!"), std::string::npos);
}

TEST_F(GemDrop, CaughtGemsGiveTheResult) {
    struct Case {
        int caught;
        int32_t result;
    };
    for (const Case c : {Case{0, 1}, Case{33, 1}, Case{34, 2}, Case{37, 2}, Case{38, 3}, Case{39, 3}, Case{40, 4}}) {
        EXPECT_EQ(K::ResultOfCaught(c.caught), c.result) << c.caught;
    }
}

// A pet with one body part that stands still catches only what falls on it; one sent by the
// mouse under the lowest gem still falling catches them all. One that runs from a run of gems
// may still catch one that falls close to the gem before: the run it skips is moved along until
// it catches exactly as many as wanted.
struct GemDropRun {
    int32_t result = 0;
    int caught = 0;
    size_t sparks = 0;
    std::string banner;
};

GemDropRun PlayLevelOne(bool moving, int firstSkipped = 0, int skipped = 0) {
    MinigameHost host;
    MinigameSetup setup;
    setup.pet.design = OneBody(1.0f);  // catches within 29.2 of the pet's origin
    EXPECT_TRUE(host.runner.start("gemdrop", setup, 0.0f, 0.0f));
    auto& game = *static_cast<GemDropGame*>(host.runner.game());
    GemDropRun run;
    while (host.runner.running()) {
        // The lowest gem still falling: chased, or run from when it is one of the skipped.
        int target = -1;
        for (int i = 0; i < K::kGems && moving && target < 0; ++i) {
            if (game.gemX(i) == K::kCaughtX || game.gemY(i) > 600.0f) continue;
            const bool chase = i < firstSkipped || i >= firstSkipped + skipped;
            target = chase ? static_cast<int>(game.gemX(i)) : game.gemX(i) > game.view().x ? 0 : 520;
        }
        if (target >= 0) {
            host.runner.mouseMove(target, 300);
            host.runner.leftButton(true);
            host.runner.leftButton(false);
        }
        run.caught = game.caught();
        host.frame();
        if (!host.runner.running()) break;  // the game is gone with its last frame
        run.caught = game.caught();
        if (game.phases().over() && run.banner.empty()) run.banner = host.text(3);
    }
    EXPECT_EQ(host.stops.size(), 1u);
    run.result = host.stops.empty() ? 0 : host.stops[0].result;
    run.sparks = host.bursts.size();
    return run;
}

TEST(GemDropGames, StandingStillChasingEveryGemAndSkippingSomeGiveEachResult) {
    struct Case {
        int catches;
        bool moving;
        int32_t result;
    };
    for (const Case c : {Case{0, false, 1}, Case{40, true, 4}, Case{38, true, 3}, Case{34, true, 2}}) {
        const int skipped = K::kGems - c.catches;
        GemDropRun run = PlayLevelOne(c.moving, 0, skipped);
        for (int first = 1; c.moving && run.caught != c.catches && first + skipped <= K::kGems; ++first) {
            run = PlayLevelOne(true, first, skipped);
        }
        if (c.moving) EXPECT_EQ(run.caught, c.catches);
        if (!c.moving) EXPECT_LT(run.caught, 34) << "standing still";
        EXPECT_EQ(run.result, c.result) << c.catches;
        EXPECT_EQ(run.sparks, static_cast<size_t>(run.caught));
        EXPECT_NE(run.banner.find("You caught " + std::to_string(run.caught) + "/40 gems!"), std::string::npos)
            << run.banner;
    }
}

TEST_F(GemDrop, AWholeGameLastsTheIntroThePlayAndTheEndDisplay) {
    Start(1, OneBody(0.5f));
    EXPECT_EQ(host_.runUntilDone(), 100 + 2588 + 100);  // the intro's last frame is the first of play
}
}  // namespace
