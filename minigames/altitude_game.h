#pragma once
// Altitude: coloured blocks drop into random columns of a well and pile up. The player drags
// a resting block onto another (they swap colours) or into a column (it is put in there).
// Three of a colour in a row, across or up, vanish and throw the resting blocks above them
// upwards; two of a colour flying side by side or one above the other above the line make
// every block of that colour explode and raise the multiplier. The game ends when a resting
// block reaches the line. No intro: blocks fall from the first frame.

#include <cstdint>

#include "minigames/minigame.h"
#include "uikit/art_set.h"

struct AltitudeCell {
    int colour = 0;  // 0 empty, 1 ... colours a block
    float y = 0.0f;  // screen y of the block's bottom edge
    float speed = 0.0f;  // pixels a frame, positive downwards
};

struct AltitudeBoard {
    static constexpr int kMaxColumns = 18, kRows = 20;
    static constexpr int kLeft = 23, kBottom = 503, kLine = 200;

    int columns = 13;
    int cellSize = 36;  // width and height
    AltitudeCell cells[kMaxColumns][kRows];  // [column][slot], slot kRows - 1 at the bottom
    int dragColumn = -1, dragSlot = 0;
    int spawnTimer = 0;
    int spawnInterval = 33;
    int spawnCounter = 0;
    int colours = 8;
    bool gameOver = false;
    int gameOverCountdown = 0;
    int markerX = 0, markerY = 0;
    int multiplier = 1;
    int multiplierTimer = 0;
    int32_t score = 0;
};

class AltitudeGame final : public Minigame {
public:
    static constexpr const char* kInstructions =
        "Use your mouse to drag the\nblocks around.\nMake three in a row vertically\nor horizontally.\n\nBlocks can be "
        "blasted above\nthe line. Two in a row,\nabove the line, makes all such\nblocks explode!\n\nDon't let a stack "
        "reach the\nline, or it's game over.";

    AltitudeGame(const MinigameSetup& setup, MinigameServices& services);

    void update() override;
    void draw() override;
    void mouseDown() override;
    void mouseUp() override;

    // Points to the result: above 500, 900 and 1200 for one, two and three stars.
    static int32_t ResultOfScore(int32_t score);

    // The state, for tests.
    AltitudeBoard& board() { return board_; }
    // Whether the block in the cell rests on the floor or on the block below it.
    bool settled(int column, int slot) const;
    // The settled block under the point, or false.
    bool pick(int x, int y, int& column, int& slot) const;
    // The cell's block processed as in a frame.
    void processCell(int column, int slot);

private:
    void spawn();
    void removeBlock(int column, int slot);
    void explodeColour(int colour);
    void kickColumn(int column, int fromSlot);
    void drop(int x, int y);
    int columnAt(int x) const;
    void drawBlock(int colour, float x, float y);

    AltitudeBoard board_;
    ArtSet artSet_;
};
