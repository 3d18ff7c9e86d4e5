// Serpent played headless: every result by steering to food placed in its way, a wall and its
// own body; the longest snake eating; the speed cap; where food may lie; the hidden pointer.

#include <gtest/gtest.h>

#include "minigames/snake_game.h"
#include "model/minigame_rules.h"
#include "tests/minigames/minigame_host.h"

namespace {
constexpr int kStep[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};

class SnakePlay {
public:
    SnakeGame& Start(int32_t level = 1, float quality3 = 0.0f, uint32_t seed = 5) {
        MinigameSetup setup;
        setup.level = level;
        setup.pet.quality3 = quality3;
        setup.seed = seed;
        EXPECT_TRUE(host.runner.start("snake", setup, 7.0f, 8.0f));
        game = static_cast<SnakeGame*>(host.runner.game());
        return *game;
    }
    SnakeBoard& Board() { return game->board(); }
    // Frames until the snake has taken one more step (or the game ended).
    void Step() {
        const int x = Board().headX, y = Board().headY;
        for (int i = 0; i < 100 && host.runner.running() && x == Board().headX && y == Board().headY; ++i) {
            host.frame();
        }
    }
    // Puts a food of that value on the cell the head enters next, and the other far away.
    void FoodAhead(int value) {
        const SnakeSegment& head = Board().segments[0];
        Board().food[0] = {head.x + kStep[head.direction][0], head.y + kStep[head.direction][1], value};
        Board().food[1] = {23, 23, 1};
    }
    // Lays the snake along row 12 with its head at the left wall, crawling right.
    void LayAlongRow() {
        for (int i = 0; i < Board().length; ++i) Board().segments[i] = {-i, 12, 0};
        Board().heading = 0;
        game->phases().phase = CommonPhases::kPlaying;
        game->phases().countdown = 100;
    }
    // Eats food of value 4 until the score is at least target: right along the row, then down
    // the right wall.
    void EatUntil(int32_t target) {
        while (host.runner.running() && Board().score < target) {
            const SnakeSegment& head = Board().segments[0];
            if (head.direction == 0 && head.x >= 22) Turn(1);
            FoodAhead(4);
            Step();
        }
    }
    // Sets the heading as held keys do (the head takes it after its next step).
    void Turn(int heading) {
        static constexpr int kKeys[4] = {minigame_keys::kRight, minigame_keys::kDown, minigame_keys::kLeft,
                                         minigame_keys::kUp};
        InputScript keys;
        keys.keyDown(host.frames + 1, kKeys[heading]);
        keys.keyUp(host.frames + 2, kKeys[heading]);
        host.frame(keys);
        host.frame(keys);
    }

    MinigameHost host;
    SnakeGame* game = nullptr;
};

TEST(Snake, AStartingSnakeByLevelAndQuality) {
    SnakePlay play;
    SnakeGame& game = play.Start(1, 0.0f);
    EXPECT_EQ(game.board().length, 5);
    EXPECT_FLOAT_EQ(game.board().speed, 0.11f);
    EXPECT_EQ(game.board().segments[0].x, 8);
    EXPECT_EQ(game.board().segments[0].y, 8);
    EXPECT_EQ(game.board().segments[4].y, 12);
    EXPECT_FALSE(play.host.pointerVisible);
    // A step about every 9 frames once the intro is over.
    for (int i = 0; i < 100; ++i) play.host.frame();
    int steps = 0;
    int y = game.board().segments[0].y;
    for (int i = 0; i < 90; ++i) {
        play.host.frame();
        steps += game.board().segments[0].y != y;
        y = game.board().segments[0].y;
    }
    EXPECT_EQ(steps, 9);
    EXPECT_EQ(SnakeGame::StartingLength(10), 11);
    EXPECT_FLOAT_EQ(SnakeGame::StartingSpeed(10, 20.0f), 0.18f);
    // The server's quickest snake is the game's with quality 0.
    for (int32_t level = 1; level <= 10; ++level) {
        EXPECT_FLOAT_EQ(SnakeFastestStart(level), SnakeGame::StartingSpeed(level, 0.0f)) << level;
    }
}

TEST(Snake, FoodScoresAndAWallEndsTheGameWithItsResult) {
    struct Case {
        int32_t points;
        int32_t result;
    };
    for (const Case c : {Case{0, 1}, Case{40, 2}, Case{80, 3}, Case{100, 4}}) {
        SnakePlay play;
        play.Start(10);
        play.LayAlongRow();
        play.EatUntil(c.points);
        EXPECT_EQ(play.Board().score, c.points);
        EXPECT_EQ(play.host.count("dat\\bell2.wav"), c.points / 4);
        // Left, back into its own body, or up into the top wall.
        play.Turn(play.Board().segments[0].direction == 0 ? 3 : 2);
        play.host.runUntilDone({}, 5000);
        ASSERT_EQ(play.host.stops.size(), 1u) << c.points;
        EXPECT_EQ(play.host.stops[0].result, c.result) << c.points;
        EXPECT_EQ(play.host.stops[0].x, 7.0f);
        EXPECT_TRUE(play.host.pointerVisible);
    }
}

TEST(Snake, TurningBackIntoItsBodyEndsTheGame) {
    SnakePlay play;
    SnakeGame& game = play.Start();
    for (int i = 0; i < 100; ++i) play.host.frame();
    play.Turn(1);  // down, while it crawls up
    play.Step();
    play.Step();
    EXPECT_TRUE(game.phases().over());
    play.host.runUntilDone();
    ASSERT_EQ(play.host.stops.size(), 1u);
    EXPECT_EQ(play.host.stops[0].result, 1);
}

TEST(Snake, FoodOnTheLastCellBeforeAWallScoresAndTheCrashFollows) {
    SnakePlay play;
    SnakeGame& game = play.Start();
    game.board().segments[0] = {8, 1, 3};
    for (int i = 1; i < game.board().length; ++i) game.board().segments[i] = {8, 1 + i, 3};
    game.phases().phase = CommonPhases::kPlaying;
    play.FoodAhead(3);  // row 0
    play.Step();
    EXPECT_EQ(game.board().score, 3);
    EXPECT_FALSE(game.phases().over());
    ASSERT_EQ(play.host.bursts.size(), 2u);
    EXPECT_EQ(play.host.bursts[0].kind, ParticleBurst::Sparks);
    EXPECT_EQ(play.host.bursts[0].x, 8 * 20 + 32);
    EXPECT_EQ(play.host.bursts[0].y, 0 * 20 + 32);
    EXPECT_EQ(play.host.bursts[1].kind, ParticleBurst::Glow);
    play.Step();
    EXPECT_TRUE(game.phases().over());
}

// The snake lies on rows 11-23 back and forth, its head at (0, 11) crawling up.
void LayLongSnake(SnakeBoard& board, int length) {
    int i = 0;
    for (int row = 11; row < 24 && i < SnakeBoard::kMaxSegments; ++row) {
        for (int k = 0; k < 24 && i < SnakeBoard::kMaxSegments; ++k) {
            const int x = (row - 11) % 2 == 0 ? k : 23 - k;
            board.segments[i++] = {x, row, 3};
        }
    }
    board.length = length;
}

TEST(Snake, TheLongestSnakeEatsWithoutGrowingAndSpeedStopsAtAStepAFrame) {
    SnakePlay play;
    SnakeGame& game = play.Start();
    LayLongSnake(game.board(), SnakeBoard::kLongest);
    game.phases().phase = CommonPhases::kPlaying;
    game.board().speed = 0.999f;
    for (int meal = 0; meal < 3; ++meal) {
        play.FoodAhead(2);
        play.Step();
    }
    EXPECT_EQ(game.board().score, 6);
    EXPECT_EQ(game.board().length, SnakeBoard::kLongest);
    EXPECT_EQ(game.board().speed, 1.0f);
    EXPECT_FALSE(game.phases().over());
}

TEST(Snake, FoodNeverLiesOnTheSnakeOrOnTheOtherFood) {
    SnakePlay play;
    SnakeGame& game = play.Start();
    LayLongSnake(game.board(), SnakeBoard::kLongest);
    for (int i = 0; i < 2000; ++i) {
        game.placeFood(i % 2);
        const SnakeFood& food = game.board().food[i % 2];
        const SnakeFood& other = game.board().food[1 - i % 2];
        ASSERT_FALSE(food.x == other.x && food.y == other.y);
        for (int k = 0; k <= game.board().length; ++k) {
            ASSERT_FALSE(game.board().segments[k].x == food.x && game.board().segments[k].y == food.y) << k;
        }
        ASSERT_GE(food.value, 1);
        ASSERT_LE(food.value, 4);
    }
}
}  // namespace
