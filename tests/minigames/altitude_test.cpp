// Altitude played headless on boards set up by hand: the board by level and qualities, three
// across and three up with the kick above, the explosion of flying pairs and the multiplier,
// blocks thrown off the top, the end at the line with the result's thresholds, and the drags.

#include <gtest/gtest.h>

#include "minigames/altitude_game.h"
#include "tests/minigames/minigame_host.h"

namespace {
constexpr int kRows = AltitudeBoard::kRows;

class Altitude : public ::testing::Test {
protected:
    AltitudeGame& Start(int32_t level = 1, float quality2 = 0.0f, float quality3 = 0.0f) {
        MinigameSetup setup;
        setup.level = level;
        setup.pet.quality2 = quality2;
        setup.pet.quality3 = quality3;
        setup.seed = 11;
        EXPECT_TRUE(host_.runner.start("altitude", setup, 1.0f, 2.0f));
        game_ = static_cast<AltitudeGame*>(host_.runner.game());
        return *game_;
    }
    // An empty well that drops no blocks.
    AltitudeBoard& Empty() {
        AltitudeBoard& b = game_->board();
        for (auto& column : b.cells) {
            for (AltitudeCell& cell : column) cell = AltitudeCell{};
        }
        b.spawnTimer = 1000000;
        return b;
    }
    // Stacks settled blocks of the colours from the bottom of the column up.
    void Stack(int column, std::initializer_list<int> colours) {
        AltitudeBoard& b = game_->board();
        int slot = kRows - 1;
        for (int colour : colours) {
            b.cells[column][slot] = {colour, static_cast<float>(AltitudeBoard::kBottom - (kRows - 1 - slot) * b.cellSize),
                                     0.0f};
            --slot;
        }
    }
    int Count(int colour) {
        int n = 0;
        for (auto& column : game_->board().cells) {
            for (AltitudeCell& cell : column) n += cell.colour == colour ? 1 : 0;
        }
        return n;
    }
    int Blocks() {
        int n = 0;
        for (auto& column : game_->board().cells) {
            for (AltitudeCell& cell : column) n += cell.colour != 0 ? 1 : 0;
        }
        return n;
    }
    void CentreOf(int column, int slot, int& x, int& y) {
        const AltitudeBoard& b = game_->board();
        x = AltitudeBoard::kLeft + column * b.cellSize + b.cellSize / 2;
        y = static_cast<int>(b.cells[column][slot].y) - b.cellSize / 2;
    }
    void Drag(int fromX, int fromY, int toX, int toY) {
        InputScript script;
        script.mouseMove(host_.frames + 1, fromX, fromY);
        script.add({host_.frames + 1, ScriptedInput::Kind::LeftDown, 0, 0});
        script.mouseMove(host_.frames + 1, toX, toY);
        script.add({host_.frames + 1, ScriptedInput::Kind::LeftUp, 0, 0});
        host_.frame(script);
    }

    MinigameHost host_;
    AltitudeGame* game_ = nullptr;
};

TEST_F(Altitude, TheBoardByLevelAndQualities) {
    struct Case {
        int32_t level;
        float quality2, quality3;
        int columns, cellSize, colours, interval;
    };
    for (const Case c : {Case{1, 0, 0, 13, 36, 8, 33}, Case{10, 0, 0, 18, 26, 17, 15}, Case{2, 40, 40, 14, 34, 4, 23},
                         Case{5, 8, 10, 15, 32, 10, 23}}) {
        MinigameHost host;
        MinigameSetup setup;
        setup.level = c.level;
        setup.pet.quality2 = c.quality2;
        setup.pet.quality3 = c.quality3;
        ASSERT_TRUE(host.runner.start("altitude", setup, 0, 0));
        const AltitudeBoard& b = static_cast<AltitudeGame*>(host.runner.game())->board();
        EXPECT_EQ(b.columns, c.columns) << c.level;
        EXPECT_EQ(b.cellSize, c.cellSize) << c.level;
        EXPECT_EQ(b.colours, c.colours) << c.level;
        EXPECT_EQ(b.spawnInterval, c.interval) << c.level;
        EXPECT_NE(b.cells[0][kRows - 3].colour, 0);
        EXPECT_EQ(b.cells[0][kRows - 4].colour, 0);
    }
    // Every eleventh block the interval shrinks by a frame.
    AltitudeGame& game = Start();
    for (int frame = 0; frame < 33 * 11 + 1; ++frame) host_.frame();
    EXPECT_EQ(game.board().spawnInterval, 32);
}

TEST_F(Altitude, ThreeAcrossGoAndTheBlocksAboveAreThrownUp) {
    AltitudeGame& game = Start();
    AltitudeBoard& b = Empty();
    Stack(2, {3, 5, 6});
    Stack(3, {3});
    Stack(4, {3, 7});
    Stack(5, {4});
    game.processCell(2, kRows - 1);
    EXPECT_EQ(b.cells[2][kRows - 1].colour, 0);
    EXPECT_EQ(b.cells[3][kRows - 1].colour, 0);
    EXPECT_EQ(b.cells[4][kRows - 1].colour, 0);
    EXPECT_EQ(b.cells[5][kRows - 1].colour, 4);
    EXPECT_EQ(b.score, 3);
    EXPECT_EQ(b.cells[2][kRows - 2].speed, -17.0f);
    EXPECT_EQ(b.cells[2][kRows - 3].speed, -17.0f);
    EXPECT_EQ(b.cells[4][kRows - 2].speed, -17.0f);
    EXPECT_EQ(host_.bursts.size(), 6u);  // sparks and glow for each
    // The thrown block rises about 360 pixels before it falls back.
    float highest = b.cells[4][kRows - 2].y;
    for (int i = 0; i < 60; ++i) {
        host_.frame();
        for (int slot = 0; slot < kRows; ++slot) {
            if (b.cells[4][slot].colour == 7) highest = std::min(highest, b.cells[4][slot].y);
        }
    }
    EXPECT_NEAR(static_cast<float>(AltitudeBoard::kBottom - b.cellSize) - highest, 361.0f, 20.0f);
}

TEST_F(Altitude, ThreeUpGoAndOnlyFromASettledBlock) {
    AltitudeGame& game = Start();
    AltitudeBoard& b = Empty();
    Stack(6, {1, 2, 2, 2, 5});
    game.processCell(6, kRows - 2);
    EXPECT_EQ(b.cells[6][kRows - 2].colour, 0);
    EXPECT_EQ(b.cells[6][kRows - 4].colour, 0);
    EXPECT_EQ(b.cells[6][kRows - 5].speed, -17.0f);  // the block above, kicked
    EXPECT_EQ(b.score, 3);
}

TEST_F(Altitude, FlyingPairsAboveTheLineExplodeTheirColourAndRaiseTheMultiplier) {
    AltitudeGame& game = Start();
    AltitudeBoard& b = Empty();
    Stack(0, {9, 9});
    Stack(8, {9});
    b.cells[3][5] = {9, 150.0f, -5.0f};
    b.cells[4][5] = {9, 150.0f, -5.0f};
    game.processCell(3, 5);
    EXPECT_EQ(Count(9), 0);
    EXPECT_EQ(b.multiplier, 2);
    EXPECT_EQ(b.multiplierTimer, 200);
    EXPECT_EQ(b.score, 5 * 2);  // each block counts with the risen multiplier
    // One above the other, too; then the multiplier counts in the score.
    b.cells[7][4] = {2, 100.0f, 3.0f};
    b.cells[7][3] = {2, 60.0f, 3.0f};
    game.processCell(7, 4);
    EXPECT_EQ(Count(2), 0);
    EXPECT_EQ(b.multiplier, 3);
    EXPECT_EQ(b.score, 5 * 2 + 2 * 3);
    // It falls back by one every 200 frames.
    for (int i = 0; i < 200; ++i) host_.frame();
    EXPECT_EQ(b.multiplier, 2);
    for (int i = 0; i < 200; ++i) host_.frame();
    EXPECT_EQ(b.multiplier, 1);
}

TEST_F(Altitude, ABlockInSlotZeroOfColumnZeroLooksAtNothingAboveIt) {
    AltitudeGame& game = Start();
    AltitudeBoard& b = Empty();
    b.cells[0][0] = {4, 100.0f, 2.0f};
    game.processCell(0, 0);
    EXPECT_EQ(b.cells[0][1].colour, 4);  // it fell a slot
    EXPECT_EQ(b.multiplier, 1);
}

TEST_F(Altitude, ABlockThrownOffTheTopScoresWhenItTurnsWithoutABurst) {
    AltitudeGame& game = Start();
    AltitudeBoard& b = Empty();
    Stack(1, {1, 2});
    b.cells[1][kRows - 3] = {3, -10.0f, -0.2f};  // still rising: its speed turns positive now
    game.processCell(1, kRows - 3);
    EXPECT_EQ(b.cells[1][kRows - 3].colour, 0);
    EXPECT_EQ(b.score, 1);
    EXPECT_TRUE(host_.bursts.empty());
    EXPECT_TRUE(host_.sounds.empty());
}

TEST_F(Altitude, AStackAtTheLineEndsTheGameAndTheScoreGivesTheResult) {
    struct Case {
        int32_t score, result;
    };
    for (const Case c : {Case{500, 1}, Case{501, 2}, Case{900, 2}, Case{901, 3}, Case{1200, 3}, Case{1201, 4}}) {
        MinigameHost host;
        MinigameSetup setup;
        ASSERT_TRUE(host.runner.start("altitude", setup, 1.0f, 2.0f));
        auto& game = *static_cast<AltitudeGame*>(host.runner.game());
        AltitudeBoard& b = game.board();
        for (auto& column : b.cells) {
            for (AltitudeCell& cell : column) cell = AltitudeCell{};
        }
        b.spawnTimer = 1000000;
        // A column of alternating colours up to the line: its top block's top edge at y 200.
        const int height = (AltitudeBoard::kBottom - AltitudeBoard::kLine) / b.cellSize + 1;
        for (int k = 0; k < height; ++k) {
            b.cells[0][kRows - 1 - k] = {1 + k % 2, static_cast<float>(AltitudeBoard::kBottom - k * b.cellSize), 0.0f};
        }
        b.score = c.score;
        host.frame();
        EXPECT_TRUE(b.gameOver) << c.score;
        EXPECT_EQ(b.markerX, AltitudeBoard::kLeft + b.cellSize / 2);
        const int frames = host.runUntilDone({}, 1000);
        EXPECT_EQ(frames, 99) << c.score;
        ASSERT_EQ(host.stops.size(), 1u);
        EXPECT_EQ(host.stops[0].result, c.result) << c.score;
    }
}

TEST_F(Altitude, DragsSwapColoursFillAColumnAndNeverLoseOrCopyABlock) {
    AltitudeGame& game = Start();
    AltitudeBoard& b = Empty();
    Stack(0, {1, 2});
    Stack(1, {3});
    Stack(2, {4, 5, 6});
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // A resting block onto another: the colours swap.
    CentreOf(0, kRows - 2, x0, y0);
    CentreOf(1, kRows - 1, x1, y1);
    Drag(x0, y0, x1, y1);
    EXPECT_EQ(b.cells[0][kRows - 2].colour, 3);
    EXPECT_EQ(b.cells[1][kRows - 1].colour, 2);
    // Into the empty part of a column: it lands on the stack.
    CentreOf(0, kRows - 2, x0, y0);
    Drag(x0, y0, AltitudeBoard::kLeft + 5 * b.cellSize + 3, 300);
    EXPECT_EQ(b.cells[0][kRows - 2].colour, 0);
    EXPECT_EQ(b.cells[5][kRows - 1].colour, 3);
    // Within its own column, below itself: shifted, never copied or lost.
    const int before = Blocks();
    CentreOf(2, kRows - 3, x0, y0);
    Drag(x0, y0, AltitudeBoard::kLeft + 2 * b.cellSize + 3, AltitudeBoard::kBottom + 5);
    EXPECT_EQ(Blocks(), before);
    EXPECT_EQ(Count(6), 1);
    // A falling block cannot be picked up.
    b.cells[7][kRows - 1] = {8, 300.0f, 4.0f};
    int column = 0, slot = 0;
    EXPECT_FALSE(game.pick(AltitudeBoard::kLeft + 7 * b.cellSize + 3, 290, column, slot));
}
}  // namespace
