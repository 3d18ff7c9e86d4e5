// The runner and the catalogue: which kinds make a game, what a start and a stop report, the
// pointer coming back however a game ends, results that stay set, and the clamped setup.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "minigames/minigame_catalogue.h"
#include "minigames/squarefall_game.h"
#include "tests/minigames/minigame_host.h"

namespace {
// A game that hides the pointer and ends when told.
class PointerlessGame : public Minigame {
public:
    using Minigame::Minigame;
    // Returning true makes the runner hide the pointer as soon as it adopts this game, which lets
    // each test check that the pointer is shown again afterwards.
    bool hidesPointer() const override { return true; }
    // While endWith is zero the game keeps running; any other value is passed to finish in this
    // same update, so the runner stops within that frame.
    void update() override {
        ++updates;
        if (endWith) finish(endWith);
    }
    // Presses and releases share one list, with each release stored as its negated key code, so
    // their order is kept: Left pressed and released gives {37, -37}.
    void keyDown(int key) override { keys.push_back(key); }
    void keyUp(int key) override { keys.push_back(-key); }
    // Each press stores the pointer position the game holds at that moment, so the test can
    // compare it with the scripted click.
    void mouseDown() override { clicks.push_back({mouseX_, mouseY_}); }
    int32_t endWith = 0;
    int updates = 0;
    std::vector<int> keys;
    std::vector<std::pair<int, int>> clicks;
};

TEST(MinigameCatalogue, OnlyTheExactKindNameMakesAGameAndOnlyThenIsTheStartReported) {
    MinigameHost host;
    // Each of these differs from a known kind by its case, a trailing space or its wording, and
    // none of them may produce a start report.
    for (const char* name : {"", "SquareFall", "squarefall ", "snake-ish", "gem drop"}) {
        EXPECT_FALSE(host.runner.start(name, {}, 10.0f, 20.0f)) << name;
    }
    EXPECT_TRUE(host.starts.empty());
    ASSERT_TRUE(host.runner.start("squarefall", {}, 10.0f, 20.0f));
    ASSERT_EQ(host.starts.size(), 1u);
    EXPECT_EQ(host.starts[0].x, 10.0f);
    EXPECT_EQ(host.starts[0].y, 20.0f);
    // One game at a time.
    EXPECT_FALSE(host.runner.start("squarefall", {}, 10.0f, 20.0f));
    // The refused second start must not add a report either.
    EXPECT_EQ(host.starts.size(), 1u);
}

TEST(MinigameRunner, AResultEndsTheGameInItsFrameAndReportsTheStartPosition) {
    MinigameHost host;
    auto owned = std::make_unique<PointerlessGame>(MinigameSetup{}, host);
    PointerlessGame& game = *owned;
    // The runner takes ownership here, and the reference kept above is what drives endWith later;
    // the position given is the one the stop reports.
    host.runner.adopt(std::move(owned), 300.0f, 400.0f);
    EXPECT_FALSE(host.pointerVisible);

    InputScript script;
    script.press(1, minigame_keys::kLeft);
    script.click(2, 123, 45);
    // The release completes the click; only the press reaches mouseDown.
    script.add({2, ScriptedInput::Kind::LeftUp, 0, 0});
    host.frame(script);
    host.frame(script);
    EXPECT_EQ(game.keys, (std::vector<int>{37, -37}));
    EXPECT_EQ(game.clicks, (std::vector<std::pair<int, int>>{{123, 45}}));

    game.endWith = 3;
    host.frame();
    EXPECT_FALSE(host.runner.running());
    // The host clears the recorded draws after every update and draws only while the runner still
    // runs, so an empty list means the finished game drew nothing.
    EXPECT_TRUE(host.drawing.device.draws.empty()) << "the ended game drew again";
    ASSERT_EQ(host.stops.size(), 1u);
    EXPECT_EQ(host.stops[0].result, 3);
    EXPECT_EQ(host.stops[0].x, 300.0f);
    EXPECT_EQ(host.stops[0].y, 400.0f);
    EXPECT_EQ(host.runner.lastResult(), 3);
    EXPECT_TRUE(host.pointerVisible);
}

TEST(MinigameRunner, AbandoningSendsNoStopAndBringsThePointerBack) {
    MinigameHost host;
    host.runner.adopt(std::make_unique<PointerlessGame>(MinigameSetup{}, host), 0.0f, 0.0f);
    EXPECT_FALSE(host.pointerVisible);
    host.runner.abandon();
    EXPECT_FALSE(host.runner.running());
    EXPECT_TRUE(host.pointerVisible);
    EXPECT_TRUE(host.stops.empty());
}

TEST(MinigameRunner, EscapeFailsOnceWithOneMooAndAResultIsNeverOverwritten) {
    MinigameHost host;
    auto owned = std::make_unique<PointerlessGame>(MinigameSetup{}, host);
    PointerlessGame& game = *owned;
    host.runner.adopt(std::move(owned), 0.0f, 0.0f);
    // Escape arrives before the update in this frame, so the failure result 1 is set first and the
    // game's 4 must not replace it; the second Escape must not play a second sound.
    game.endWith = 4;  // the game would win in this very frame
    InputScript script;
    script.press(1, minigame_keys::kEscape);
    script.press(1, minigame_keys::kEscape);
    host.frame(script);
    ASSERT_EQ(host.stops.size(), 1u);
    EXPECT_EQ(host.stops[0].result, 1);
    EXPECT_EQ(host.count("dat\\cow.wav"), 1);
}

TEST(MinigameSetup, LevelsAndQualitiesAreClampedToWhatTheServerGives) {
    struct Case {
        int32_t level;
        float quality;
        int32_t saneLevel;
        float saneQuality;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Levels are held to 1 to 10 and qualities to 0 to 40, while NaN and infinity both become 0.
    for (const Case c : {Case{0, -10.0f, 1, 0.0f}, Case{11, 1e9f, 10, 40.0f}, Case{5, nan, 5, 0.0f},
                         Case{-7, inf, 1, 0.0f}, Case{10, 40.0f, 10, 40.0f}, Case{1, 12.5f, 1, 12.5f}}) {
        MinigameSetup setup;
        setup.level = c.level;
        setup.pet.quality1 = setup.pet.quality2 = setup.pet.quality3 = c.quality;
        const MinigameSetup sane = SanitisedSetup(setup);
        EXPECT_EQ(sane.level, c.saneLevel) << c.level;
        EXPECT_EQ(sane.pet.quality1, c.saneQuality) << c.quality;
        EXPECT_EQ(sane.pet.quality2, c.saneQuality) << c.quality;
        EXPECT_EQ(sane.pet.quality3, c.saneQuality) << c.quality;
    }
    // The game sees the clamped setup: the fall delay 22 - level + quality 3 / 4.
    MinigameHost host;
    MinigameSetup wild;
    wild.level = 11;
    wild.pet.quality3 = 1e9f;
    ASSERT_TRUE(host.runner.start("squarefall", wild, 0.0f, 0.0f));
    // Level 11 becomes 10 and quality 1e9 becomes 40, so the delay is 22 - 10 + 40 / 4 = 22.
    EXPECT_FLOAT_EQ(static_cast<SquareFallGame*>(host.runner.game())->board().fallDelay, 22.0f);
}
}  // namespace
