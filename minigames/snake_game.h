#pragma once
// Serpent: a snake crawls over a 24 x 24 grid, steered by the arrow keys; eating one of the
// two foods scores its value (1-4), makes it a segment longer and 2 % faster. Running into a
// wall or into itself ends the game. The pointer is hidden while it runs.

#include <cstdint>

#include "minigames/common_phases.h"
#include "minigames/minigame.h"
#include "uikit/art_set.h"

struct SnakeSegment {
    int x = 0, y = 0;
    int direction = 3;  // 0 right, 1 down, 2 left, 3 up
};

struct SnakeFood {
    int x = 0, y = 0;
    int value = 1;
};

struct SnakeBoard {
    static constexpr int kColumns = 24, kRows = 24, kCellSize = 20, kLeft = 32, kTop = 32;
    // The segments and the spare tail behind the last one: a snake grows to 299 at most.
    static constexpr int kMaxSegments = 300, kLongest = kMaxSegments - 1;

    SnakeSegment segments[kMaxSegments];
    int length = 5;
    int heading = 3;
    int headX = 0, headY = 0;  // screen pixels of the head after the last step
    int32_t score = 0;
    float stepTimer = 0.0f;
    float speed = 0.11f;  // steps a frame, at most one
    SnakeFood food[2];
    bool held[5] = {};  // space, up, down, right, left
};

class SnakeGame final : public Minigame {
public:
    SnakeGame(const MinigameSetup& setup, MinigameServices& services);

    void update() override;
    void draw() override;
    void keyDown(int virtualKey) override;
    void keyUp(int virtualKey) override;
    bool hidesPointer() const override { return true; }

    // The score to the result: at least 40, 80 and 100 for one, two and three stars.
    static int32_t ResultOfScore(int32_t score);
    static float StartingSpeed(int32_t level, float quality3);
    static int StartingLength(int32_t level);

    // The state, for tests.
    SnakeBoard& board() { return board_; }
    CommonPhases& phases() { return phases_; }
    void placeFood(int which);

private:
    void step();
    bool* heldFlag(int virtualKey);

    CommonPhases phases_;
    SnakeBoard board_;
    ArtSet artSet_;
};
