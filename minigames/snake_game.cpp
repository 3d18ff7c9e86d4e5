/*
 * Runs Serpent. The constructor sizes and speeds the snake from the level and quality3 and places
 * both foods. update drives the shared phases, adds speed to stepTimer and calls step when it
 * reaches 1, then turns the held arrow flags into the heading. step shifts the segments back one
 * place, moves the head, checks for a crash and eats food. draw places each segment part of the
 * way toward its next cell by stepTimer, so the snake glides between steps. keyDown and keyUp only
 * set the flags that update reads.
 */
#include "minigames/snake_game.h"

#include <algorithm>
#include <cstdio>

#include "engine/draw_context.h"
#include "engine/picture.h"
#include "minigames/minigame_layout.h"

namespace {
// These are the column and row changes for directions 0 right, 1 down, 2 left and 3 up.
constexpr int kStep[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
constexpr int kPlayFrames = 100;
enum Held { kSpace = 0, kUp = 1, kDown = 2, kRight = 3, kLeft = 4 };

// Floats allow the in-between positions draw uses. Example: column 8 gives 8 × 20 + 32 = 192.
float CellX(float column) { return column * SnakeBoard::kCellSize + SnakeBoard::kLeft; }
float CellY(float row) { return row * SnakeBoard::kCellSize + SnakeBoard::kTop; }
}  // namespace

// The score counts food values; it is shown with 00 appended.
int32_t SnakeGame::ResultOfScore(int32_t score) { return ResultAtLeast(score, 40, 80, 100); }

// Example: level 5 and quality3 10 give (0.5 + 1 - 0.1) × 0.1 = 0.14 steps a frame, about one step
// every 7 frames. A higher quality3 gives a slower start.
float SnakeGame::StartingSpeed(int32_t level, float quality3) {
    return (static_cast<float>(level) * 0.1f + 1.0f - quality3 * 0.01f) * 0.1f;
}

// Level 0 gives 5 segments and level 5 gives 10 / 3 + 5 = 8.
int SnakeGame::StartingLength(int32_t level) { return (2 * level) / 3 + 5; }

SnakeGame::SnakeGame(const MinigameSetup& setup, MinigameServices& services)
    : Minigame(setup, services), artSet_(services.context()) {
    board_.length = StartingLength(level());
    board_.speed = StartingSpeed(level(), pet().quality3);
    // The snake starts as a column hanging down from (8, 8), with every segment facing up.
    for (int i = 0; i < board_.length; ++i) board_.segments[i] = {8, 8 + i, 3};
    board_.heading = 3;
    board_.headX = static_cast<int>(CellX(8));
    board_.headY = static_cast<int>(CellY(8));
    // When food 0 is placed, food 1 is still at its default (0, 0), so food 0 avoids that cell.
    placeFood(0);
    placeFood(1);
    useScreenView();
    artSet_.load("dat\\game1-artset.dat");
}

// Anywhere but on the snake (its spare tail included) and on the other food.
void SnakeGame::placeFood(int which) {
    SnakeFood& food = board_.food[which];
    const SnakeFood& other = board_.food[1 - which];
    // The loop retries random cells until it finds a free one. The check covers length + 1
    // segments, because step copies the last segment into the spare slot at index length.
    for (;;) {
        const int x = random().Next() % SnakeBoard::kColumns;
        const int y = random().Next() % SnakeBoard::kRows;
        bool free = !(x == other.x && y == other.y);
        for (int i = 0; i <= board_.length && i < SnakeBoard::kMaxSegments && free; ++i) {
            free = !(board_.segments[i].x == x && board_.segments[i].y == y);
        }
        if (!free) continue;
        food.x = x;
        food.y = y;
        break;
    }
    food.value = random().Next() % 4 + 1;
}

void SnakeGame::update() {
    switch (phases_.step()) {
    case CommonPhases::Step::PlayBegins: phases_.countdown = kPlayFrames; break;
    case CommonPhases::Step::GameOverEnds: finish(ResultOfScore(board_.score)); break;
    case CommonPhases::Step::Continue: break;
    }
    // speed is at most 1 and step subtracts 1, so play takes at most one step per frame.
    if (phases_.playing()) {
        board_.stepTimer += board_.speed;
        if (board_.stepTimer >= 1.0f) step();
    }
    // If several arrows are held, up wins, then left, then down, then right. These checks run in
    // every phase.
    if (board_.held[kRight]) board_.heading = 0;
    if (board_.held[kDown]) board_.heading = 1;
    if (board_.held[kLeft]) board_.heading = 2;
    if (board_.held[kUp]) board_.heading = 3;
}

void SnakeGame::step() {
    SnakeSegment* segments = board_.segments;
    // The last segment is copied into index length, which is why segments holds one more than
    // kLongest.
    for (int i = board_.length; i >= 1; --i) segments[i] = segments[i - 1];
    SnakeSegment& head = segments[0];
    // The head moves in its old direction and only then takes the new heading. A turn therefore
    // shows on the next step, matching draw's interpolation along each segment's direction.
    head.x += kStep[head.direction][0];
    head.y += kStep[head.direction][1];
    head.direction = board_.heading;
    board_.headX = static_cast<int>(CellX(static_cast<float>(head.x)));
    board_.headY = static_cast<int>(CellY(static_cast<float>(head.y)));

    bool crashed = head.x < 0 || head.x >= SnakeBoard::kColumns || head.y < 0 || head.y >= SnakeBoard::kRows;
    // The spare tail at index length is not checked, so the head may move into the cell the tail
    // has just left.
    for (int i = 1; i < board_.length && !crashed; ++i) crashed = segments[i].x == head.x && segments[i].y == head.y;
    // The rest of the step still runs after a crash, so food in the crash cell is still eaten.
    if (crashed) phases_.endPlay();

    for (int which = 0; which < 2; ++which) {
        const SnakeFood& food = board_.food[which];
        if (food.x != head.x || food.y != head.y) continue;
        const float x = static_cast<float>(board_.headX), y = static_cast<float>(board_.headY);
        emitParticles(ParticleBurst::Sparks, x, y, 50, 0, 0, 255, 255);
        emitParticles(ParticleBurst::Glow, x, y, 50, 255, 0, 0, 255);
        board_.score += food.value;
        placeFood(which);
        // Faster, but never more than a step a frame; longer, up to the segments there are.
        board_.speed = std::min(board_.speed * 1.02f, 1.0f);
        if (board_.length < SnakeBoard::kLongest) board_.length += 1;
        playSound("dat\\bell2.wav");
    }
    // Subtracting keeps the leftover fraction. Example: a timer of 1.05 becomes 0.05.
    board_.stepTimer -= 1.0f;
}

// Keys not listed give nullptr, so keyDown and keyUp ignore them.
bool* SnakeGame::heldFlag(int virtualKey) {
    switch (virtualKey) {
    case minigame_keys::kSpace: return &board_.held[kSpace];
    case minigame_keys::kUp: return &board_.held[kUp];
    case minigame_keys::kDown: return &board_.held[kDown];
    case minigame_keys::kRight: return &board_.held[kRight];
    case minigame_keys::kLeft: return &board_.held[kLeft];
    default: return nullptr;
    }
}

void SnakeGame::keyDown(int virtualKey) {
    if (bool* held = heldFlag(virtualKey)) *held = true;
}

void SnakeGame::keyUp(int virtualKey) {
    if (bool* held = heldFlag(virtualKey)) *held = false;
}

void SnakeGame::draw() {
    DrawContext& drawing = context();
    artSet_.draw();
    if (Picture* body = drawing.GetPicture("dat\\body-1.png")) {
        float previousX = 0.0f, previousY = 0.0f;
        for (int i = 0; i < board_.length; ++i) {
            const SnakeSegment& segment = board_.segments[i];
            // Example: a segment at column 8 facing right, halfway to its next step (stepTimer
            // 0.5), is drawn at CellX(8.5) = 202.
            const float x = CellX(static_cast<float>(segment.x) + kStep[segment.direction][0] * board_.stepTimer);
            const float y = CellY(static_cast<float>(segment.y) + kStep[segment.direction][1] * board_.stepTimer);
            body->DrawRotated(x, y, 0.0f, 0.15f, 0, 0, 255, 255);
            // A smaller green dot midway between neighbouring segments joins the body.
            if (i > 0) body->DrawRotated((x + previousX) / 2, (y + previousY) / 2, 0.0f, 0.1f, 0, 255, 0, 255);
            previousX = x;
            previousY = y;
        }
    }
    Picture* foodPicture = drawing.GetPicture("dat\\body-2.png");
    for (const SnakeFood& food : board_.food) {
        const float x = CellX(static_cast<float>(food.x)), y = CellY(static_cast<float>(food.y));
        if (foodPicture) foodPicture->DrawRotated(x, y, 0.0f, 0.15f, 0, 0, 0, 255);
        char value[16];
        // The value is shown with 00 appended, so value 3 reads "300".
        std::snprintf(value, sizeof value, "%d00", food.value);
        // Black on the dark well would not read: the value is white over a black shadow.
        drawing.DrawText(value, 1, 0, 0, 0, 255, x - 49, y - 19, x + 51, y + 11, true, false);
        drawing.DrawText(value, 1, 255, 255, 255, 255, x - 50, y - 20, x + 50, y + 10, true, false);
    }
    char score[24];
    std::snprintf(score, sizeof score, "%ld00", static_cast<long>(board_.score));
    DrawMinigameScore(drawing, score);
    if (Picture* instructions = drawing.GetPicture("dat\\InstructSnake.png")) {
        instructions->DrawCentered(670, 150, true);
    }
    DrawMinigameStars(drawing, StarsOfResult(ResultOfScore(board_.score)));
    // The game-over marker sits on the head's pixel position after its last step.
    if (phases_.over()) {
        DrawGameOverMarker(drawing, static_cast<float>(board_.headX), static_cast<float>(board_.headY),
                           phases_.countdown);
    }
    DrawMinigameChat(drawing, chatLog());
}
