/*
 * A falling-block minigame on a grid of columns by kRows slots, where slot 0 is the top and larger
 * y is lower on screen. Each update may spawn a block in slot 0, then moves every cell under
 * gravity from the bottom slot upwards, clears runs of three, and kicks the blocks above a cleared
 * one upwards; a block thrown off the top scores. A resting block that reaches the line ends the
 * game after a countdown. The player drags a settled block onto another to swap colours, or into a
 * column to insert it, and a multiplier raised by colour explosions decays every kMultiplierHold
 * frames.
 */
#include "minigames/altitude_game.h"

#include <algorithm>
#include <cstdio>

#include "engine/draw_context.h"
#include "engine/picture.h"
#include "minigames/minigame_layout.h"
#include "model/minigame_flag.h"

namespace {
constexpr int kRows = AltitudeBoard::kRows;
constexpr float kGravity = 0.4f;
// Negative speed moves a block up the screen, since y grows downwards.
constexpr float kKickSpeed = -17.0f;
constexpr float kBottom = static_cast<float>(AltitudeBoard::kBottom);
constexpr float kLine = static_cast<float>(AltitudeBoard::kLine);
constexpr int kSpawnsPerStep = 10;
constexpr int kMultiplierHold = 200;
constexpr const char* kRemovalSounds[5] = {"dat\\bell1.wav", "dat\\bell2.wav", "dat\\wadow.wav", "dat\\boww.wav",
                                           "dat\\bell-down.wav"};

// Block colours run through the flag colours.
FlagColour TableColour(int colour) { return FlagColourOfKind((colour - 1) % kFlagColourCount); }
}  // namespace

int32_t AltitudeGame::ResultOfScore(int32_t score) { return ResultAbove(score, 500, 900, 1200); }

AltitudeGame::AltitudeGame(const MinigameSetup& setup, MinigameServices& services)
    : Minigame(setup, services), artSet_(services.context()) {
    AltitudeBoard& b = board_;
    // For example, level 4 gives 15 columns of 480 / 15 = 32 pixels.
    b.columns = level() / 2 + 13;
    b.cellSize = 480 / b.columns;
    // At least four colours; level 2 with quality2 8 gives 2 + 7 - 2 = 7.
    b.colours = std::max(4, static_cast<int>(static_cast<float>(level()) + 7.0f - pet().quality2 * 0.25f));
    // Level 4 with quality3 10 gives 35 - 8 - 2 = 25 frames between spawns.
    b.spawnInterval = static_cast<int>(35.0f - static_cast<float>(level()) * 2.0f - pet().quality3 * 0.2f);
    for (int column = 0; column < b.columns; ++column) {
        for (int slot = kRows - 3; slot < kRows; ++slot) {
            AltitudeCell& cell = b.cells[column][slot];
            cell.colour = random().Next() % b.colours + 1;
            cell.speed = 0.0f;
            // Spacing by 1.3 cells puts each starting block above its resting place, so gravity
            // drops the bottom three rows into place in the first frames.
            cell.y = kBottom - static_cast<float>(kRows - slot) * static_cast<float>(b.cellSize) * 1.3f;
        }
    }
    useScreenView();
    artSet_.load("dat\\game1-artset.dat");
}

bool AltitudeGame::settled(int column, int slot) const {
    const AltitudeCell& cell = board_.cells[column][slot];
    // The exact float comparisons hold because processCell snaps y to kBottom or to one cell above
    // the block below.
    if (cell.colour == 0 || cell.speed != 0.0f) return false;
    if (slot == kRows - 1) return cell.y == kBottom;
    const AltitudeCell& below = board_.cells[column][slot + 1];
    return below.colour != 0 && cell.y == below.y - static_cast<float>(board_.cellSize);
}

int AltitudeGame::columnAt(int x) const {
    const int column = (x - AltitudeBoard::kLeft) / board_.cellSize;  // truncates toward zero
    return column >= 0 && column < board_.columns ? column : -1;
}

bool AltitudeGame::pick(int x, int y, int& column, int& slot) const {
    column = columnAt(x);
    if (column < 0) return false;
    // Only settled blocks can be hit; cell.y is a block's bottom edge, so the hit span is from one
    // cell above it down to it.
    for (slot = kRows - 1; slot >= 0; --slot) {
        const AltitudeCell& cell = board_.cells[column][slot];
        if (!settled(column, slot)) continue;
        if (cell.y - static_cast<float>(board_.cellSize) <= static_cast<float>(y) && static_cast<float>(y) <= cell.y) {
            return true;
        }
    }
    return false;
}

void AltitudeGame::spawn() {
    AltitudeBoard& b = board_;
    b.spawnTimer -= 1;
    // During game over the timer keeps falling but nothing spawns.
    if (b.spawnTimer > 0 || b.gameOver) return;
    b.spawnCounter += 1;
    b.spawnTimer = b.spawnInterval;
    // The counter passes kSpawnsPerStep on every eleventh spawn, which shortens the interval by
    // one frame.
    if (b.spawnCounter > kSpawnsPerStep) {
        b.spawnCounter = 0;
        b.spawnInterval -= 1;
    }
    const int column = random().Next() % b.columns;
    const int colour = random().Next() % b.colours + 1;
    // Replaces whatever occupies slot 0 of the chosen column.
    b.cells[column][0] = {colour, 0.0f, 0.001f};
}

void AltitudeGame::update() {
    AltitudeBoard& b = board_;
    spawn();
    for (int column = 0; column < b.columns; ++column) {
        // Bottom-up order means a block moved down into slot + 1 is not processed a second time in
        // the same frame.
        for (int slot = kRows - 1; slot >= 0; --slot) processCell(column, slot);
    }
    advanceParticles(ParticleBurst::Sparks, 1.0f);
    if (b.gameOver) {
        b.gameOverCountdown -= 1;
        if (b.gameOverCountdown <= 0) finish(ResultOfScore(b.score));
    }
    if (b.multiplierTimer > 0) {
        b.multiplierTimer -= 1;
        // Multiplier 4 falls back to 1 after 600 frames without an explosion; at 1 the timer is
        // left at zero.
        if (b.multiplierTimer < 1 && b.multiplier > 1) {
            b.multiplier -= 1;
            b.multiplierTimer = kMultiplierHold;
        }
    }
}

void AltitudeGame::processCell(int column, int slot) {
    AltitudeBoard& b = board_;
    const float cellSize = static_cast<float>(b.cellSize);
    // Flying pairs above the line: side by side, then one above the other (no slot above 0).
    if (b.cells[column][slot].colour != 0 && b.cells[column][slot].y < kLine) {
        const AltitudeCell cell = b.cells[column][slot];
        if (column + 1 < b.columns) {
            const AltitudeCell& right = b.cells[column + 1][slot];
            if (right.colour == cell.colour && right.y == cell.y && right.speed == cell.speed) {
                // Two same-coloured blocks side by side at the same height and speed above the
                // line clear that colour from the whole board.
                explodeColour(cell.colour);
            }
        }
        // Read again because the explosion above may have cleared this cell.
        const AltitudeCell& now = b.cells[column][slot];
        if (now.colour != 0 && slot > 0) {
            const AltitudeCell& above = b.cells[column][slot - 1];
            if (above.colour == now.colour && above.speed == now.speed) explodeColour(now.colour);
        }
    }

    AltitudeCell& cell = b.cells[column][slot];
    if (cell.colour == 0) return;
    cell.speed += kGravity;
    cell.y += cell.speed;
    if (slot < kRows - 1) {
        AltitudeCell& below = b.cells[column][slot + 1];
        if (below.colour == 0) {
            // A block falls one slot per frame while the slot below is empty; its y moves on
            // independently of its slot.
            below = cell;  // falls a slot a frame until it lies on another
            cell = AltitudeCell{};
            return;
        }
        if (cell.y > below.y - cellSize) {
            cell.y = below.y - cellSize;
            // Taking the lower block's speed makes a kicked stack rise together.
            cell.speed = below.speed;
        }
    } else if (cell.y >= kBottom) {
        cell.y = kBottom;
        cell.speed = 0.0f;
    }

    // Three across, from this block to the right.
    if (settled(column, slot)) {
        const int colour = cell.colour;
        int run = 1;
        while (column + run < b.columns && b.cells[column + run][slot].colour == colour) ++run;
        if (run >= 3) {
            for (int k = 0; k < run; ++k) {
                removeBlock(column + k, slot);
                kickColumn(column + k, slot - 1);
            }
        }
    }
    // Three up, from this block upwards.
    if (settled(column, slot)) {
        const int colour = cell.colour;
        int run = 1;
        while (slot - run >= 0 && b.cells[column][slot - run].colour == colour) ++run;
        if (run >= 3) {
            for (int k = 0; k < run; ++k) removeBlock(column, slot - k);
            // For a run of three at slots 9, 8 and 7, the kick starts at slot 6.
            kickColumn(column, slot - run);
        }
    }

    if (cell.colour == 0) return;
    // A resting block whose top edge is at or above the line ends the game; its centre is kept for
    // the marker.
    if (!b.gameOver && cell.speed == 0.0f && cell.y - cellSize <= kLine) {
        b.gameOver = true;
        b.gameOverCountdown = 100;
        b.markerX = b.cellSize * column + b.cellSize / 2 + AltitudeBoard::kLeft;
        b.markerY = static_cast<int>(cell.y - cellSize / 2.0f);
    }
    // Thrown off the top: it scores when it turns to fall, without a burst.
    if (cell.speed > 0.0f && cell.y < 0.0f) {
        cell = AltitudeCell{};
        b.score += b.multiplier;
    }
}

void AltitudeGame::kickColumn(int column, int fromSlot) {
    for (int slot = fromSlot; slot >= 0; --slot) {
        AltitudeCell& cell = board_.cells[column][slot];
        // The kick stops at the first empty or already moving block.
        if (cell.colour == 0 || cell.speed != 0.0f) return;
        cell.speed = kKickSpeed;
    }
}

void AltitudeGame::explodeColour(int colour) {
    AltitudeBoard& b = board_;
    // Raised before removal, so each removed block scores the new multiplier: from 1, five blocks
    // add 2 each, 10 in all.
    b.multiplier += 1;
    b.multiplierTimer = kMultiplierHold;
    for (int column = 0; column < b.columns; ++column) {
        for (int slot = 0; slot < kRows; ++slot) {
            if (b.cells[column][slot].colour == colour) removeBlock(column, slot);
        }
    }
}

void AltitudeGame::removeBlock(int column, int slot) {
    AltitudeBoard& b = board_;
    AltitudeCell& cell = b.cells[column][slot];
    if (cell.colour == 0) return;
    b.score += b.multiplier;
    const FlagColour rgb = TableColour(cell.colour);
    const float x = static_cast<float>(AltitudeBoard::kLeft + column * b.cellSize + b.cellSize / 2);
    const float y = cell.y - static_cast<float>(b.cellSize / 2);
    emitParticles(ParticleBurst::Sparks, x, y, 50, rgb.red, rgb.green, rgb.blue, 255);
    emitParticles(ParticleBurst::Glow, x, y, 50, rgb.red, rgb.blue, rgb.green, 255);
    playSound(kRemovalSounds[random().Next() % 5]);
    cell = AltitudeCell{};
}

void AltitudeGame::mouseDown() {
    if (board_.gameOver) return;
    int column = 0, slot = 0;
    if (pick(mouseX_, mouseY_, column, slot)) {
        board_.dragColumn = column;
        board_.dragSlot = slot;
    }
}

void AltitudeGame::mouseUp() {
    if (board_.dragColumn >= 0) drop(mouseX_, mouseY_);
    board_.dragColumn = -1;
}

// A drop never duplicates a block and never loses one beyond what the shift pushes out of the
// top of the column: the colour is taken before the shift, and the slot emptied is the one
// the dragged block holds after it.
void AltitudeGame::drop(int x, int y) {
    AltitudeBoard& b = board_;
    AltitudeCell& dragged = b.cells[b.dragColumn][b.dragSlot];
    if (dragged.colour == 0) return;
    const int colour = dragged.colour;
    int column = 0, slot = 0;
    if (pick(x, y, column, slot)) {
        // A swap exchanges only colours; positions and speeds stay, and dropping a block on itself
        // does nothing.
        if (column != b.dragColumn || slot != b.dragSlot) std::swap(dragged.colour, b.cells[column][slot].colour);
        return;
    }
    column = columnAt(x);
    if (column < 0) return;
    int target = -1;
    int draggedSlot = b.dragSlot;
    // Scans the column bottom-up: the first empty slot is the target; otherwise the first block
    // whose bottom edge lies above the pointer has everything above it shifted up one slot, losing
    // slot 0's block, to free its slot.
    for (slot = kRows - 1; slot >= 0 && target < 0; --slot) {
        AltitudeCell& cell = b.cells[column][slot];
        if (cell.colour == 0) {
            target = slot;
        } else if (static_cast<float>(y) > cell.y) {
            for (int k = 0; k < slot; ++k) b.cells[column][k] = b.cells[column][k + 1];
            // For example, with the dragged block at slot 5 and an insertion at slot 8 in the same
            // column, it is now at slot 4, which is then emptied.
            if (column == b.dragColumn && draggedSlot <= slot) --draggedSlot;  // moved up, or out at -1
            target = slot;
        }
    }
    if (target < 0) return;
    if (draggedSlot >= 0) b.cells[b.dragColumn][draggedSlot] = AltitudeCell{};
    b.cells[column][target] = {colour, static_cast<float>(y) + static_cast<float>(b.cellSize / 2), 0.0f};
}

void AltitudeGame::drawBlock(int colour, float x, float y) {
    char name[24];
    // Only eleven pictures exist for colours, so colour 12 reuses the picture of colour 1, tinted
    // by TableColour.
    std::snprintf(name, sizeof name, "dat\\block%02d.png", (colour - 1) % 11);
    Picture* picture = context().GetPicture(name);
    if (!picture) return;
    const FlagColour rgb = TableColour(colour);
    // The scale is cellSize / 32, so 1.0 for 32-pixel cells.
    picture->DrawRotated(x, y, 0.0f, static_cast<float>(board_.cellSize) * 0.03125f, rgb.red, rgb.green, rgb.blue,
                         255);
}

void AltitudeGame::draw() {
    DrawContext& drawing = context();
    const AltitudeBoard& b = board_;
    artSet_.draw();
    drawing.DrawLine(AltitudeBoard::kLeft, kLine, static_cast<float>(AltitudeBoard::kLeft + b.columns * b.cellSize),
                     kLine, 0xFFFF00FFu);
    DrawMinigameStars(drawing, StarsOfResult(ResultOfScore(b.score)));
    for (int column = 0; column < b.columns; ++column) {
        for (int slot = 0; slot < kRows; ++slot) {
            const AltitudeCell& cell = b.cells[column][slot];
            // The dragged block is left out of the grid and drawn at the mouse after everything
            // else.
            if (cell.colour == 0 || (column == b.dragColumn && slot == b.dragSlot)) continue;
            drawBlock(cell.colour, static_cast<float>(AltitudeBoard::kLeft + column * b.cellSize + b.cellSize / 2),
                      cell.y - static_cast<float>(b.cellSize / 2));
        }
    }
    if (b.gameOver) {
        DrawGameOverMarker(drawing, static_cast<float>(b.markerX), static_cast<float>(b.markerY), b.gameOverCountdown);
    }
    if (b.dragColumn >= 0 && b.cells[b.dragColumn][b.dragSlot].colour != 0) {
        drawBlock(b.cells[b.dragColumn][b.dragSlot].colour, static_cast<float>(mouseX_), static_cast<float>(mouseY_));
    }
    char score[40];
    // A literal 0 follows the score, so a stored 37 is shown as 370.
    std::snprintf(score, sizeof score, "%ld0     X%d", static_cast<long>(b.score), b.multiplier);
    DrawMinigameScore(drawing, score);
    DrawMinigameInstructions(drawing, kInstructions, 2, 540, 5);
    DrawMinigameChat(drawing, chatLog());
}
