// SquareFall played headless: every result through the real rules (removals set up by placing
// cells), the star thresholds, where a block lands, the fall delay, the square search and a
// fixed game as a regression value.

#include <gtest/gtest.h>

#include "minigames/squarefall_game.h"
#include "tests/minigames/minigame_host.h"

namespace {
constexpr float kPetX = 1500.0f, kPetY = 700.0f;

class SquareFall : public ::testing::Test {
protected:
    SquareFallGame& Start(int32_t level = 1, float quality3 = 0.0f, uint32_t seed = 7) {
        MinigameSetup setup;
        setup.level = level;
        setup.pet.quality3 = quality3;
        setup.seed = seed;
        EXPECT_TRUE(host_.runner.start("squarefall", setup, kPetX, kPetY));
        return *static_cast<SquareFallGame*>(host_.runner.game());
    }
    // Fills columns [left, right) of rows [top, bottom) with one colour.
    static void Fill(SquareFallGame& game, int left, int right, int top, int bottom, int colour = 1) {
        for (int c = left; c < right; ++c) {
            for (int r = top; r < bottom; ++r) game.board().cells[c][r] = colour;
        }
    }
    // Frames until the sweep has passed every row once.
    void SweepAll() {
        for (int i = 0; i < SquareFallBoard::kRows; ++i) host_.frame();
    }
    int StarsDrawn() {
        return host_.drawsOf("dat\\StarBronze.png") + host_.drawsOf("dat\\StarSilver.png") +
               host_.drawsOf("dat\\StarGold.png");
    }

    MinigameHost host_;
};

TEST_F(SquareFall, EscapeFailsAtTheNextFrameWithOneMoo) {
    Start();
    InputScript script;
    script.keyDown(3, minigame_keys::kEscape);
    script.keyUp(3, minigame_keys::kEscape);
    EXPECT_EQ(host_.runUntilDone(script), 3);
    ASSERT_EQ(host_.stops.size(), 1u);
    EXPECT_EQ(host_.stops[0].result, 1);
    EXPECT_EQ(host_.count("dat\\cow.wav"), 1);
}

// The removals are real: the board holds same-coloured rectangles below the block, the sweep
// finds them, and the score is what they held. The play then ends as a full well would.
TEST_F(SquareFall, RemovalsDecideTheResultTheStarsAndTheScore) {
    struct Case {
        int rows;  // of 14 columns, one colour
        int32_t result;
        int stars;
        const char* score;
    };
    for (const Case c : {Case{7, 1, 0, "980"}, Case{8, 2, 1, "1120"}, Case{11, 3, 2, "1540"}, Case{15, 4, 3, "2100"}}) {
        MinigameHost host;
        MinigameSetup setup;
        ASSERT_TRUE(host.runner.start("squarefall", setup, kPetX, kPetY));
        auto& game = *static_cast<SquareFallGame*>(host.runner.game());
        game.board() = SquareFallBoard{};  // an empty well, the block parked at the far right
        game.board().blockColumn = 13;
        game.board().blockRow = 0;
        game.board().fallDelay = 1000.0f;
        // At most 12 rows fit under the block at a time: two helpings for the largest case.
        int left = c.rows;
        while (left > 0) {
            const int rows = std::min(left, 12);
            for (int col = 0; col < 14; ++col) {
                for (int r = 15 - rows; r < 15; ++r) game.board().cells[col][r] = 1;
            }
            left -= rows;
            for (int i = 0; i < SquareFallBoard::kRows; ++i) host.frame();
        }
        EXPECT_EQ(game.board().score, 14 * c.rows) << c.rows;
        EXPECT_EQ(host.count("dat\\wadow.wav"), 14 * c.rows);
        game.phases().endPlay();
        while (host.runner.running()) {
            host.frame();
            if (!host.runner.running()) break;
            // Looked at in the last frame drawn.
            if (game.phases().countdown == 1) {
                EXPECT_EQ(host.drawing.device.DrawsOf("dat\\StarBronze.png").size() +
                              host.drawing.device.DrawsOf("dat\\StarSilver.png").size() +
                              host.drawing.device.DrawsOf("dat\\StarGold.png").size(),
                          static_cast<size_t>(c.stars))
                    << c.rows;
                EXPECT_NE(host.text(3).find(c.score), std::string::npos) << host.text(3);
            }
        }
        ASSERT_EQ(host.stops.size(), 1u);
        EXPECT_EQ(host.stops[0].result, c.result) << c.rows;
        EXPECT_EQ(host.stops[0].x, kPetX);
        EXPECT_EQ(host.stops[0].y, kPetY);
    }
}

TEST_F(SquareFall, StarsAndResultsFollowOneRuleAtEachThreshold) {
    SquareFallGame& game = Start();
    struct Case {
        int32_t score;
        int32_t result;
    };
    for (const Case c : {Case{100, 1}, Case{101, 2}, Case{150, 2}, Case{151, 3}, Case{200, 3}, Case{201, 4}}) {
        EXPECT_EQ(SquareFallGame::ResultOfScore(c.score), c.result) << c.score;
        game.board().score = c.score;
        host_.frame();
        EXPECT_EQ(StarsDrawn(), c.result - 1) << c.score;
    }
}

TEST_F(SquareFall, AFullWellEndsTheGameWithTheMarkerAndAFail) {
    SquareFallGame& game = Start();
    // Everything but the falling block's own cells is full: the next block meets a cell.
    for (int c = 0; c < 15; ++c) {
        for (int r = 0; r < 15; ++r) {
            const bool block = (c == game.board().blockColumn || c == game.board().blockColumn + 1) && r < 2;
            if (!block) game.board().cells[c][r] = 1 + (c + r) % 2;  // no square anywhere
        }
    }
    game.phases().phase = CommonPhases::kPlaying;
    game.phases().countdown = 500;
    InputScript script;
    script.keyDown(1, minigame_keys::kDown);
    host_.frame(script);
    EXPECT_TRUE(game.phases().over());
    EXPECT_EQ(host_.count("dat\\tickle.wav"), 1);
    host_.frame();
    EXPECT_EQ(host_.drawsOf("dat\\reticle.png"), 1);
    host_.runUntilDone();
    ASSERT_EQ(host_.stops.size(), 1u);
    EXPECT_EQ(host_.stops[0].result, 1);
}

TEST_F(SquareFall, ABlockDroppedIntoAnEmptyWellLandsOnRow13AndTheNextStartsAtTheTop) {
    SquareFallGame& game = Start(3, 8.0f);
    EXPECT_FLOAT_EQ(game.board().fallDelay, 21.0f);  // 22 - 3 + 8 / 4
    const int column = game.board().blockColumn;
    EXPECT_GE(column, 2);
    EXPECT_LE(column, 12);
    for (int i = 0; i < 100; ++i) host_.frame();  // the intro: the block waits
    EXPECT_EQ(game.board().blockRow, 0);
    EXPECT_TRUE(game.phases().playing());
    int lastRow = 0;
    while (host_.count("dat\\tickle.wav") == 0) {
        lastRow = game.board().blockRow;
        InputScript down;
        down.keyDown(host_.frames + 1, minigame_keys::kDown);
        host_.frame(down);
    }
    EXPECT_EQ(lastRow, 13);
    EXPECT_EQ(game.board().blockRow, 0);
    EXPECT_NE(game.board().cells[column][13], 0);
    EXPECT_NE(game.board().cells[column + 1][14], 0);
    EXPECT_FLOAT_EQ(game.board().fallDelay, 21.0f * 0.99f);
}

TEST_F(SquareFall, MovesStopAtTheWallsAndAtCellsAndRotationTurnsClockwise) {
    SquareFallGame& game = Start();
    game.board() = SquareFallBoard{};
    game.board().fallDelay = 1000.0f;
    game.board().blockColumn = 1;
    auto& cells = game.board().cells;
    cells[1][0] = 1, cells[2][0] = 2, cells[1][1] = 2, cells[2][1] = 1;
    game.keyDown(minigame_keys::kLeft);
    game.keyDown(minigame_keys::kLeft);
    EXPECT_EQ(game.board().blockColumn, 0);
    EXPECT_EQ(host_.count("dat\\uiClick.wav"), 1);
    cells[2][1] = 2;  // something in the way on the right
    game.keyDown(minigame_keys::kRight);
    EXPECT_EQ(game.board().blockColumn, 0);
    cells[2][1] = 0;
    // Clockwise: top-left 1, top-right 2, bottom-right 1, bottom-left 2 -> bottom-left comes top-left.
    game.keyDown(minigame_keys::kSpace);
    EXPECT_EQ(cells[0][0], 2);
    EXPECT_EQ(cells[1][0], 1);
    EXPECT_EQ(cells[1][1], 2);
    EXPECT_EQ(cells[0][1], 1);
    EXPECT_EQ(host_.count("dat\\uiClick.wav"), 1);  // space turns silently
    // A click left of the well (x below 24 but within one cell) counts as column 0: the block's.
    game.setMouse(0, 30);
    game.mouseDown();
    EXPECT_EQ(cells[0][0], 1);
    // A click right of the block moves it right.
    game.setMouse(24 + 32 * 9, 30);
    game.mouseDown();
    EXPECT_EQ(game.board().blockColumn, 1);
}

TEST_F(SquareFall, JoinedSquaresGoTogetherButNotThoseTheBlockTouches) {
    SquareFallGame& game = Start();
    game.board() = SquareFallBoard{};
    // The falling block, one colour, with its top-left cell in the searched row.
    game.board().blockColumn = 12;
    game.board().blockRow = 8;
    Fill(game, 12, 14, 8, 10);
    // Two squares overlapping by one column (a 3 x 2 run) and a third joined below them.
    Fill(game, 2, 5, 8, 10);
    Fill(game, 3, 5, 10, 12);
    // A green square in the same row goes too; a square lower down, joined to nothing, stays.
    Fill(game, 6, 8, 8, 10, 2);
    Fill(game, 9, 11, 12, 14);
    game.removeSquaresFrom(8);
    EXPECT_EQ(game.board().score, 6 + 4 + 4);
    EXPECT_EQ(game.board().cells[6][8], 0);
    EXPECT_EQ(game.board().cells[4][11], 0);
    EXPECT_EQ(game.board().cells[9][12], 1);
    EXPECT_EQ(game.board().cells[12][8], 1) << "the falling block was searched";
    EXPECT_EQ(game.board().cells[13][9], 1);
}
// A game left alone fills its well: with a fixed seed its length and score never change.
// (The figures were taken from this code; a change in them means a rule changed.)
TEST_F(SquareFall, AFixedSeedWithNoInputPlaysTheSameGame) {
    Start(4, 10.0f, 20261215);
    const int frames = host_.runUntilDone({}, 200000);
    ASSERT_EQ(host_.stops.size(), 1u);
    const int32_t score = host_.count("dat\\wadow.wav");  // one a cell removed
    EXPECT_EQ(frames, 5935);
    EXPECT_EQ(score, 56);
    EXPECT_EQ(host_.stops[0].result, SquareFallGame::ResultOfScore(score));
}
}  // namespace
