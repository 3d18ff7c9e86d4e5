/*
 * Plays SquareFall headlessly on a recording device, reading the game's board each frame and
 * choosing the presses itself. For each new block, ChoosePlace copies the well into a plain cell
 * array, tries every turn and column, simulates the drop with Settle and Clear, and scores the
 * outcome. The presses that carry out the plan follow one per frame, and the block is dropped only
 * once Settled finds the well still. Each press goes to the runner at once and is also added as a
 * script line, so the file replays the same game with the same setup.
 */
#include "tools/minigame-check/squarefall_player.h"

#include <cstdio>
#include <fstream>

#include "engine/draw_context.h"
#include "minigames/minigame_runner.h"
#include "minigames/minigame_script.h"
#include "minigames/squarefall_game.h"
#include "tests/support/recording_device.h"
#include "uikit/chat_log.h"

namespace {
// Cells are indexed [column][row] with row 0 at the top, as Height shows by counting down to
// kRows; colour 0 means empty.
constexpr int kColumns = SquareFallBoard::kColumns, kRows = SquareFallBoard::kRows;
using Cells = int[kColumns][kRows];

// A host that draws nothing and plays nothing; it only keeps the stop result, which the player
// checks at the end.
struct Quiet : MinigameServices, MinigameEvents {
    explicit Quiet(DrawContext& context) : drawing(context) {}
    DrawContext& context() override { return drawing; }
    void playSound(const char*) override {}
    void emitParticles(ParticleBurst, float, float, int, int, int, int, int) override {}
    void advanceParticles(ParticleBurst, float) override {}
    const ChatLog& chatLog() const override { return chat; }
    void setPointerVisible(bool) override {}
    void drawPet(const MinigamePet&, int, float, float, int, float) override {}  // SquareFall has no pet
    void minigameStarted(float, float) override {}
    void minigameStopped(int32_t stopped, float, float) override { result = stopped; }
    DrawContext& drawing;
    ChatLog chat;
    int32_t result = 0;
};

// Every column's cells drop to the bottom, as the sweep lets them in time.
void Settle(Cells& cells) {
    // Each column is refilled from the bottom up, keeping its order: a column read top to bottom
    // as 0,2,0,1 becomes 0,0,2,1.
    for (int c = 0; c < kColumns; ++c) {
        int to = kRows - 1;
        for (int r = kRows - 1; r >= 0; --r) {
            if (cells[c][r] == 0) continue;
            const int colour = cells[c][r];
            cells[c][r] = 0;
            cells[c][to--] = colour;
        }
    }
}

// Removes every one-coloured 2 x 2 square and settles, until none is left; the cells removed.
int Clear(Cells& cells) {
    int removed = 0;
    for (;;) {
        // Squares are first marked and then removed, so overlapping squares are all removed and
        // each cell is counted once: a one-coloured 3 x 2 patch holds two squares and removes 6
        // cells, not 8.
        bool gone[kColumns][kRows] = {};
        bool any = false;
        for (int a = 0; a + 1 < kColumns; ++a) {
            for (int b = 0; b + 1 < kRows; ++b) {
                const int colour = cells[a][b];
                if (colour && cells[a + 1][b] == colour && cells[a][b + 1] == colour && cells[a + 1][b + 1] == colour) {
                    gone[a][b] = gone[a + 1][b] = gone[a][b + 1] = gone[a + 1][b + 1] = any = true;
                }
            }
        }
        if (!any) return removed;
        for (int c = 0; c < kColumns; ++c) {
            for (int r = 0; r < kRows; ++r) {
                if (gone[c][r]) {
                    cells[c][r] = 0;
                    ++removed;
                }
            }
        }
        // Settling can line up new squares, so the scan repeats, and removed sums the cells over
        // every round.
        Settle(cells);
    }
}

// A column whose first filled row is kRows - 3 has height 3; an empty column has height 0.
int Height(const Cells& cells, int column) {
    for (int r = 0; r < kRows; ++r) {
        if (cells[column][r]) return kRows - r;
    }
    return 0;
}

// Three cells of one colour in a 2 x 2 window whose fourth is empty: a square one cell away.
int NearSquares(const Cells& cells) {
    int near = 0;
    for (int a = 0; a + 1 < kColumns; ++a) {
        for (int b = 0; b + 1 < kRows; ++b) {
            const int four[4] = {cells[a][b], cells[a + 1][b], cells[a][b + 1], cells[a + 1][b + 1]};
            // Only colours 1 and 2 are counted; a window with three cells of one colour and one
            // empty cell adds 1.
            for (int colour = 1; colour <= 2; ++colour) {
                int same = 0, empty = 0;
                for (int cell : four) {
                    same += cell == colour;
                    empty += cell == 0;
                }
                near += same == 3 && empty == 1;
            }
        }
    }
    return near;
}

// The turns and column of the best place found, with its score; value starts below any reachable
// score, so the first place scored replaces it.
struct Plan {
    int turns = 0;
    int column = 0;
    double value = -1e18;
};

// The block's cells after turning it clockwise: [column offset][row offset].
void Turn(int block[2][2]) {
    // Each cell moves one place round: bottom-left to top-left, top-left to top-right, top-right
    // to bottom-right, and bottom-right to bottom-left.
    const int topLeft = block[0][0];
    block[0][0] = block[0][1];
    block[0][1] = block[1][1];
    block[1][1] = block[1][0];
    block[1][0] = topLeft;
}

Plan ChoosePlace(const SquareFallBoard& board) {
    // The well without the falling block, whose four cells go into block; every candidate starts
    // from a copy of this.
    Cells rest;
    int block[2][2];
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) rest[c][r] = board.cells[c][r];
    }
    for (int dc = 0; dc < 2; ++dc) {
        for (int dr = 0; dr < 2; ++dr) {
            block[dc][dr] = rest[board.blockColumn + dc][board.blockRow + dr];
            rest[board.blockColumn + dc][board.blockRow + dr] = 0;
        }
    }
    Plan best;
    // Turn runs after each sweep of columns, so the pass with turns = n scores the block turned n
    // times, which is the number of Space presses the plan asks for.
    for (int turns = 0; turns < 4; ++turns) {
        for (int column = 0; column + 1 < kColumns; ++column) {
            // The way there along the block's rows must be free.
            bool free = true;
            // When column equals the block's own column the path loop does not run, so at least
            // one place is scored in every pass.
            const int step = column > board.blockColumn ? 1 : -1;
            for (int c = board.blockColumn; c != column && free; c += step) {
                // Moving right, the block enters column c + 2, next to its right half; moving
                // left, it enters c - 1. Only the two rows the block occupies now are checked.
                const int entered = step > 0 ? c + 2 : c - 1;
                free = rest[entered][board.blockRow] == 0 && rest[entered][board.blockRow + 1] == 0;
            }
            if (!free) continue;
            Cells cells;
            std::copy(&rest[0][0], &rest[0][0] + kColumns * kRows, &cells[0][0]);
            int row = board.blockRow;
            while (row + 2 < kRows && cells[column][row + 2] == 0 && cells[column + 1][row + 2] == 0) ++row;
            for (int dc = 0; dc < 2; ++dc) {
                for (int dr = 0; dr < 2; ++dr) cells[column + dc][row + dr] = block[dc][dr];
            }
            Settle(cells);
            const int removed = Clear(cells);
            int tallest = 0, total = 0, bumps = 0;
            for (int c = 0; c < kColumns; ++c) {
                const int height = Height(cells, c);
                tallest = std::max(tallest, height);
                total += height;
                if (c > 0) bumps += std::abs(height - Height(cells, c - 1));
            }
            // The top rows where new blocks appear must stay clear.
            const double danger = tallest >= kRows - 3 ? 1000.0 * (tallest - (kRows - 4)) : 0.0;
            // For example, 4 cells removed with 2 near squares, a total height of 20 and 6 bumps
            // scores 40 + 6 - 10 - 1.8 = 34.2.
            const double value = removed * 10.0 + NearSquares(cells) * 3.0 - total * 0.5 - bumps * 0.3 - danger;
            // The test is strictly greater, so on a tie the place tried first is kept: fewer
            // turns, then the leftmost column.
            if (value > best.value) best = {turns, column, value};
        }
        Turn(block);
    }
    return best;
}

// Whether the well, the falling block apart, has nothing left to settle or remove.
bool Settled(const SquareFallBoard& board) {
    Cells cells;
    std::copy(&board.cells[0][0], &board.cells[0][0] + kColumns * kRows, &cells[0][0]);
    // Clears the falling block's cells so that only the resting well is judged.
    for (int dc = 0; dc < 2; ++dc) {
        for (int dr = 0; dr < 2; ++dr) cells[board.blockColumn + dc][board.blockRow + dr] = 0;
    }
    Cells settled;
    std::copy(&cells[0][0], &cells[0][0] + kColumns * kRows, &settled[0][0]);
    Settle(settled);
    // A square that would still clear means the well is not still.
    if (Clear(settled) > 0) return false;
    // Equal only when settling moved no cell.
    return std::equal(&cells[0][0], &cells[0][0] + kColumns * kRows, &settled[0][0]);
}
}  // namespace

bool WriteWinningSquareFallScript(const MinigameSetup& setup, const std::string& file) {
    RecordingDevice device;
    CRandom random(1);
    DrawContext context(device, nullptr, DrawContext::Clock{}, random);
    Quiet host(context);
    MinigameRunner runner(host, host);
    if (!runner.start("squarefall", setup, 0.0f, 0.0f)) return false;
    // The runner was started with "squarefall" just above, so the game it holds is read as the
    // SquareFall board.
    auto* game = static_cast<SquareFallGame*>(runner.game());
    InputScript script;
    std::string text = "# SquareFall won by minigame-check's player\n";
    int frame = 0, blocks = 0, pendingTurns = 0, target = -1;
    int lastRow = -1;
    // Stops when the game ends or after 400000 frames.
    while (runner.running() && frame < 400000) {
        ++frame;
        const SquareFallBoard& board = game->board();
        // A new block shows as the falling row moving up; lastRow < 0 also makes a plan on the
        // first frame.
        const bool newBlock = board.blockRow < lastRow || lastRow < 0;
        if (newBlock && !game->phases().over()) {
            const Plan plan = ChoosePlace(board);
            pendingTurns = plan.turns;
            target = plan.column;
            ++blocks;
        }
        lastRow = board.blockRow;
        int key = 0;
        // Priority runs in this order: nothing once the game is over, then filling past 200, then
        // the planned turns one per frame, then one column step per frame, then a drop once the
        // game is playing and the well is still.
        if (game->phases().over()) {
            // The game-over display: wait for the result.
        } else if (board.score > 200) {
            key = minigame_keys::kDown;  // three stars are sure: fill the well to end the game
        } else if (pendingTurns > 0) {
            key = minigame_keys::kSpace;
            --pendingTurns;
        } else if (target >= 0 && target != board.blockColumn) {
            key = target > board.blockColumn ? minigame_keys::kRight : minigame_keys::kLeft;
        } else if (game->phases().playing() && Settled(board)) {
            key = minigame_keys::kDown;
        }
        if (key) {
            InputScript one;
            // The press is delivered now, before runner.update, and recorded with the same frame
            // number, so a replay of the file delivers it at the same point in the game.
            one.press(frame, key);
            one.deliver(frame, runner);
            text += std::to_string(frame) + " press " + std::to_string(key) + "\n";
        }
        runner.update();
    }
    std::printf("squarefall player: %d blocks, result %d after %d frames\n", blocks, host.result, frame);
    // Only result 4 counts as won, and any other result writes no file.
    if (host.result != 4) {
        std::fprintf(stderr, "squarefall player: no three stars with this seed (result %d)\n", host.result);
        return false;
    }
    // The file is written only after a win, so a failed game leaves no partial script.
    std::ofstream out(file);
    out << text;
    if (!out) {
        std::fprintf(stderr, "squarefall player: cannot write %s\n", file.c_str());
        return false;
    }
    return true;
}
