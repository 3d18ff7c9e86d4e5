/*
 * Runs a falling-square game on a grid where a cell holds 0 when empty or 1 and 2 for the two
 * colours. The falling 2 × 2 block lives in the cells themselves, with blockColumn and blockRow
 * its top-left, so moving, rotating and dropping it shift cell values. update drops it a row every
 * fallDelay frames and, once it lands, places a new block and shortens the delay. A new block
 * landing on filled cells ends play. Each frame one swept row lets loose cells fall one row, and
 * one-colour 2 × 2 squares linked to that row are cleared for a point per cell.
 */
#include "minigames/squarefall_game.h"

#include <algorithm>
#include <cstdio>

#include "engine/draw_context.h"
#include "engine/picture.h"
#include "minigames/minigame_layout.h"

namespace {
constexpr int kColumns = SquareFallBoard::kColumns, kRows = SquareFallBoard::kRows;
// These are bit flags in marks_: the cell is to be cleared, and the square with this top-left has
// been visited.
constexpr int kRemove = 1, kVisited = 2;
constexpr int kPlayFrames = 500;

float CellCentreX(int column) {
    return static_cast<float>(SquareFallGame::kBoardLeft + column * SquareFallGame::kCellSize +
                              SquareFallGame::kCellSize / 2);
}
float CellCentreY(int row) {
    return static_cast<float>(SquareFallGame::kBoardTop + row * SquareFallGame::kCellSize +
                              SquareFallGame::kCellSize / 2);
}
}  // namespace

SquareFallGame::SquareFallGame(const MinigameSetup& setup, MinigameServices& services)
    : Minigame(setup, services), artSet_(services.context()) {
    useScreenView();
    // Example: level 5 and quality3 8 give 17 + 2 = 19 frames per row.
    board_.fallDelay = static_cast<float>(22 - level()) + pet().quality3 * 0.25f;
    placeBlock();
    artSet_.load("dat\\game1-artset.dat");
}

int32_t SquareFallGame::ResultOfScore(int32_t score) { return ResultAbove(score, 100, 150, 200); }

void SquareFallGame::placeBlock() {
    board_.blockRow = 0;
    // For Next() from 0 up to kCRandomMax, the left column runs from 2 to kColumns - 3, keeping
    // the block off both walls.
    board_.blockColumn = random().Next() * (kColumns - 5) / kCRandomMax + 2;
    for (int column = board_.blockColumn; column < board_.blockColumn + 2; ++column) {
        for (int row = 0; row < 2; ++row) {
            int& cell = board_.cells[column][row];
            // A clash ends play and marks the cell, but the loop still fills the block's other
            // empty cells.
            if (cell == 0) {
                cell = random().Next() % 2 + 1;
            } else {
                phases_.endPlay();
                board_.markerX = CellCentreX(column);
                board_.markerY = CellCentreY(row);
            }
        }
    }
    board_.fallTimer = 0;
}

// The block has landed when it reaches the last row or either cell just below it is filled.
bool SquareFallGame::blockLanded() const {
    const int below = board_.blockRow + 2;
    if (below >= kRows) return true;
    return board_.cells[board_.blockColumn][below] != 0 || board_.cells[board_.blockColumn + 1][below] != 0;
}

// column is the block's new left. entered is the column it moves into, and both of the block's
// rows must be empty there.
bool SquareFallGame::canMove(int direction) const {
    const int column = board_.blockColumn + direction;
    if (column < 0 || column + 1 >= kColumns) return false;
    const int entered = direction > 0 ? column + 1 : column;
    return board_.cells[entered][board_.blockRow] == 0 && board_.cells[entered][board_.blockRow + 1] == 0;
}

void SquareFallGame::moveBlock(int direction) {
    const int left = board_.blockColumn;
    for (int row = board_.blockRow; row < board_.blockRow + 2; ++row) {
        // Moving right, cells are copied starting from the far side, so none is overwritten before
        // it is read.
        if (direction > 0) {
            board_.cells[left + 2][row] = board_.cells[left + 1][row];
            board_.cells[left + 1][row] = board_.cells[left][row];
            board_.cells[left][row] = 0;
        } else {
            board_.cells[left - 1][row] = board_.cells[left][row];
            board_.cells[left][row] = board_.cells[left + 1][row];
            board_.cells[left + 1][row] = 0;
        }
    }
    board_.blockColumn += direction;
}

void SquareFallGame::tryMove(int direction) {
    // The click sounds only when the block actually moves.
    if (!canMove(direction)) return;
    playSound("dat\\uiClick.wav");
    moveBlock(direction);
}

// Clockwise in place: the bottom-left cell goes to the top left, and so on round.
void SquareFallGame::rotateBlock() {
    const int c = board_.blockColumn, r = board_.blockRow;
    int(&cells)[kColumns][kRows] = board_.cells;
    const int topLeft = cells[c][r];
    cells[c][r] = cells[c][r + 1];
    cells[c][r + 1] = cells[c + 1][r + 1];
    cells[c + 1][r + 1] = cells[c + 1][r];
    cells[c + 1][r] = topLeft;
}

// Each column is shifted bottom cell first. The caller has already checked with blockLanded that
// row r + 2 is empty.
void SquareFallGame::stepBlockDown() {
    board_.fallTimer = 0;
    const int r = board_.blockRow;
    for (int column = board_.blockColumn; column < board_.blockColumn + 2; ++column) {
        board_.cells[column][r + 2] = board_.cells[column][r + 1];
        board_.cells[column][r + 1] = board_.cells[column][r];
        board_.cells[column][r] = 0;
    }
    board_.blockRow += 1;
}

// Loose cells drop one row where the sweep passes; the rows of the falling block's lower half
// and the one below it are left alone, so the block is never pulled apart.
void SquareFallGame::settleSweepRow() {
    // The sweep moves one row up each frame and wraps from 1 to kRows - 1. Row 0 is never swept,
    // since it has no row above.
    board_.sweepRow -= 1;
    if (board_.sweepRow < 1) board_.sweepRow = kRows - 1;
    const int row = board_.sweepRow;
    if (row == board_.blockRow + 1 || row == board_.blockRow + 2) return;
    for (int column = 0; column < kColumns; ++column) {
        // A cell drops only into an empty cell directly below it, one row per pass. Filling a
        // deeper gap takes several sweeps.
        if (board_.cells[column][row] == 0 && board_.cells[column][row - 1] != 0) {
            board_.cells[column][row] = board_.cells[column][row - 1];
            board_.cells[column][row - 1] = 0;
        }
    }
}

void SquareFallGame::update() {
    switch (phases_.step()) {
    case CommonPhases::Step::PlayBegins: phases_.countdown = kPlayFrames; break;
    case CommonPhases::Step::GameOverEnds: finish(ResultOfScore(board_.score)); break;
    case CommonPhases::Step::Continue: break;
    }
    if (phases_.playing()) {
        board_.fallTimer += 1;
        if (static_cast<float>(board_.fallTimer) >= board_.fallDelay) {
            if (blockLanded()) {
                playSound("dat\\tickle.wav");
                placeBlock();
                // Each landed block shortens the delay by 1%. Example: 19 becomes 18.81.
                board_.fallDelay *= 0.99f;
            } else {
                stepBlockDown();
            }
        }
    }
    // The settling and the clearing run in every phase, not only during play.
    settleSweepRow();
    // Squares are cleared only on frames when the block is still falling.
    if (!blockLanded()) removeSquaresFrom(board_.sweepRow);
}

void SquareFallGame::removeSquaresFrom(int row) {
    // The marks are reset on each call, so visited squares are tracked for this sweep only.
    for (auto& column : marks_) std::fill(std::begin(column), std::end(column), 0);
    // The search starts from every square whose top-left lies in the swept row. visitSquare then
    // spreads out to linked squares.
    for (int a = 0; a < kColumns; ++a) visitSquare(a, row);
    for (int column = 0; column < kColumns; ++column) {
        for (int r = 0; r < kRows; ++r) {
            if (!(marks_[column][r] & kRemove)) continue;
            board_.cells[column][r] = 0;
            // Each cleared cell scores a point and plays the sound once.
            board_.score += 1;
            playSound("dat\\wadow.wav");
        }
    }
}

// The 2 x 2 square whose top-left cell is (a, b); a square of one colour marks its cells and
// goes on to the twelve squares that touch or overlap it.
void SquareFallGame::visitSquare(int a, int b) {
    // A square needs its bottom-right cell on the grid, so a ranges up to kColumns - 2.
    if (a < 0 || a >= kColumns - 1 || b < 0 || b >= kRows - 1) return;
    const bool blockColumn = board_.blockColumn == a || board_.blockColumn == a + 1;
    const bool blockRow = board_.blockRow == b || board_.blockRow == b + 1;
    // A square that holds the falling block's top-left cell is skipped, so the falling block is
    // never cleared there.
    if (blockColumn && blockRow) return;
    // The visited flag keeps each square to one visit per call, which bounds the recursion.
    if (marks_[a][b] & kVisited) return;
    marks_[a][b] |= kVisited;
    const int colour = board_.cells[a][b];
    if (colour == 0 || board_.cells[a][b + 1] != colour || board_.cells[a + 1][b + 1] != colour ||
        board_.cells[a + 1][b] != colour) {
        return;
    }
    marks_[a][b] |= kRemove;
    marks_[a][b + 1] |= kRemove;
    marks_[a + 1][b + 1] |= kRemove;
    marks_[a + 1][b] |= kRemove;
    static constexpr int kNeighbours[12][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {-1, 2}, {2, -1}, {2, 0},
                                               {2, 1},   {2, 2},  {0, -1}, {1, -1}, {0, 2},  {1, 2}};
    // Example: two one-colour squares side by side, at a and a + 2, are cleared together.
    for (const auto& step : kNeighbours) visitSquare(a + step[0], b + step[1]);
}

void SquareFallGame::keyDown(int virtualKey) {
    switch (virtualKey) {
    case minigame_keys::kLeft: tryMove(-1); break;
    case minigame_keys::kRight: tryMove(1); break;
    // Up rotates with a click sound; space rotates without one.
    case minigame_keys::kUp:
        playSound("dat\\uiClick.wav");
        rotateBlock();
        break;
    case minigame_keys::kSpace: rotateBlock(); break;
    // The next update raises the timer past the delay and drops the block a row. Example: with a
    // delay of 18.81 the timer is set to 18, and the next update makes it 19.
    case minigame_keys::kDown: board_.fallTimer = static_cast<int>(board_.fallDelay); break;
    default: break;
    }
}

void SquareFallGame::mouseDown() {
    // Integer division truncates toward zero: a click just left of the well counts as column 0.
    const int column = (mouseX_ - kBoardLeft) / kCellSize;
    const int row = (mouseY_ - kBoardTop) / kCellSize;
    // A click on the block rotates it, and clicks to its right or left move it that way. A click
    // in the block's columns but in another row does nothing.
    const bool inBlockColumns = column == board_.blockColumn || column == board_.blockColumn + 1;
    const bool inBlockRows = row == board_.blockRow || row == board_.blockRow + 1;
    if (inBlockColumns && inBlockRows) {
        rotateBlock();
    } else if (column > board_.blockColumn + 1) {
        tryMove(1);
    } else if (column < board_.blockColumn) {
        tryMove(-1);
    }
}

void SquareFallGame::draw() {
    DrawContext& drawing = context();
    artSet_.draw();
    Picture* white = drawing.GetPicture("dat\\block00.png");
    Picture* green = drawing.GetPicture("dat\\block01.png");
    // The block pictures are scaled from 32 pixels to the cell size.
    const float scale = static_cast<float>(kCellSize) / 32.0f;
    for (int column = 0; column < kColumns; ++column) {
        for (int row = 0; row < kRows; ++row) {
            const int cell = board_.cells[column][row];
            if (cell == 1 && white) white->DrawRotated(CellCentreX(column), CellCentreY(row), 0.0f, scale, 255, 255, 255, 255);
            if (cell == 2 && green) green->DrawRotated(CellCentreX(column), CellCentreY(row), 0.0f, scale, 0, 255, 0, 255);
        }
    }
    if (phases_.over()) DrawGameOverMarker(drawing, board_.markerX, board_.markerY, phases_.countdown);
    // The stars by the result's own rule, so none shows that is not paid.
    DrawMinigameStars(drawing, StarsOfResult(ResultOfScore(board_.score)));
    char score[24];
    // The score is shown with a 0 appended, so 15 reads "150".
    std::snprintf(score, sizeof score, "%ld0", static_cast<long>(board_.score));
    DrawMinigameScore(drawing, score);
    DrawMinigameInstructions(drawing, kInstructions, 3, 540, 20);
    DrawMinigameChat(drawing, chatLog());
}
