#pragma once
// SquareFall: blocks of four cells, two wide and two high, fall one row at a time into a well
// of 15 x 15 cells. Wherever four cells of one colour make a 2 x 2 square, that square and
// every same-coloured square joined to it vanish, a point a cell, and the cells above drop
// into the gaps. The game ends when a new block meets an occupied cell at the top.
//
// The falling block is no object of its own: its four cells lie in the board at (block
// column, block row) and the three cells right of and below it, and every rule moves them there.

#include <cstdint>

#include "minigames/common_phases.h"
#include "minigames/minigame.h"
#include "uikit/art_set.h"

struct SquareFallBoard {
    static constexpr int kColumns = 15, kRows = 15;
    int cells[kColumns][kRows] = {};  // [column][row], row 0 at the top: 0 empty, 1 or 2 a colour
    int blockColumn = 0, blockRow = 0;
    int fallTimer = 0;   // frames since the block last moved down
    int sweepRow = 14;   // the row the settling sweep handles this frame
    float fallDelay = 0.0f;
    float markerX = 0.0f, markerY = 0.0f;  // the cell that ended the game, in screen pixels
    int32_t score = 0;   // cells removed
};

class SquareFallGame final : public Minigame {
public:
    static constexpr int kCellSize = 32, kBoardLeft = 24, kBoardTop = 22;
    static constexpr const char* kInstructions =
        "Use arrow keys to\nmove and rotate the\nfalling block.\nMake a square of\n4 colors to remove it\nfrom the "
        "board.\nDon't let the blocks\npile up to the top!";

    SquareFallGame(const MinigameSetup& setup, MinigameServices& services);

    void update() override;
    void draw() override;
    void mouseDown() override;
    void keyDown(int virtualKey) override;

    // Cells removed to the result: more than 100, 150 and 200 for one, two and three stars.
    static int32_t ResultOfScore(int32_t score);

    // The game's state, for tests that set up a board.
    SquareFallBoard& board() { return board_; }
    const SquareFallBoard& board() const { return board_; }
    CommonPhases& phases() { return phases_; }
    bool blockLanded() const;
    // Removes the squares whose top row is row (and the same-coloured squares joined to them).
    void removeSquaresFrom(int row);

private:
    void placeBlock();
    bool canMove(int direction) const;
    void moveBlock(int direction);
    void tryMove(int direction);
    void rotateBlock();
    void stepBlockDown();
    void settleSweepRow();
    void visitSquare(int a, int b);

    CommonPhases phases_;
    SquareFallBoard board_;
    int marks_[SquareFallBoard::kColumns][SquareFallBoard::kRows] = {};  // bit 0 remove, bit 1 visited
    ArtSet artSet_;
};
