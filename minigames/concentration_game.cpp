/*
 * Runs Concentration on its own state machine, driven by countdowns. The level picks the grid, and
 * deal fills it with evenly paired pictures. A click on a face-down card charges a try, records
 * the card in the flip list and starts a ten-frame turn. update advances the states as each
 * countdown runs out. turnCards flips the listed cards halfway through a turn, and draw squashes
 * the same cards by the same cosine, so both agree on when a card shows its face. faceUpCount, the
 * flip list and the two picks carry a turn from one state to the next.
 */
#include "minigames/concentration_game.h"

#include <cmath>
#include <cstdio>

#include "engine/draw_context.h"
#include "engine/picture.h"
#include "minigames/minigame_layout.h"

namespace {
constexpr int kSizes[10][2] = {{4, 4}, {5, 4}, {6, 6}, {8, 7}, {8, 8}, {9, 8}, {10, 8}, {10, 10}, {12, 10}, {12, 12}};
constexpr float kPi = 3.1415927f;
constexpr float kTenth = 0.1f;
constexpr float kCardSpread = 1.65f;

float TurnCosine(int countdown) { return std::cos(static_cast<float>(countdown) * kPi * kTenth); }
}  // namespace

CardPlace ConcentrationGame::BoardSize(int32_t level) {
    // Levels outside 1 .. 10 are clamped: level 0 gets 4 x 4, level 3 gets 6 x 6 and level 15 gets
    // 12 x 12.
    const int index = level < 1 ? 0 : level > 10 ? 9 : level - 1;
    return {kSizes[index][0], kSizes[index][1]};
}

int32_t ConcentrationGame::ResultOfTries(int32_t triesLeft, int32_t triesAtStart) {
    // The thresholds are a sixth, a quarter and a half of the starting tries: 68 tries give 11, 17
    // and 34.
    return ResultAbove(triesLeft, triesAtStart / 6, triesAtStart / 4, triesAtStart / 2);
}

ConcentrationGame::ConcentrationGame(const MinigameSetup& setup, MinigameServices& services)
    : Minigame(setup, services), artSet_(services.context()) {
    const CardPlace size = BoardSize(level());
    board_.columns = size.column;
    board_.rows = size.row;
    // Three tries per card plus 20, so a 4 x 4 board starts with 68.
    board_.triesAtStart = board_.columns * board_.rows * 3 + 20;
    board_.triesLeft = board_.triesAtStart;
    deal();
    useScreenView();
    artSet_.load("dat\\game1-artset.dat");
}

// Each picture is dealt "copies" times; a board larger than pictures x copies (10 x 10: twelve
// pictures of eight) gives pictures 0 and 1 a pair more each, so the deal always ends with
// every picture an even number of times.
void ConcentrationGame::deal() {
    const int cards = board_.columns * board_.rows;
    int copies = 4;
    while (cards / copies > 16) copies += 4;
    const int pictures = cards / copies;
    int extra = (cards - pictures * copies) / 2;
    int limit[16] = {};
    for (int p = 0; p < pictures; ++p) limit[p] = copies;
    // Every board in kSizes leaves an even remainder. The limits therefore add up to exactly the
    // card count, and the draw loop below always finds a picture still under its limit.
    for (int p = 0; extra > 0; p = (p + 1) % pictures, --extra) limit[p] += 2;
    int dealt[16] = {};
    for (int column = 0; column < board_.columns; ++column) {
        for (int row = 0; row < board_.rows; ++row) {
            int picture = 0;
            // A picture that has reached its limit is drawn again.
            do {
                picture = random().Next() % pictures;
            } while (dealt[picture] >= limit[picture]);
            ++dealt[picture];
            board_.cards[column][row] = ConcentrationCard{picture + 1, false, false};
        }
    }
}

void ConcentrationGame::cardCentre(int column, int row, int& x, int& y) const {
    const int w = 480 / board_.columns, h = 480 / board_.rows;
    // With 4 columns w is 120, so column 0 centres at 60 + 23 = 83; row 0 of 4 centres at 0.5 ×
    // 120 + 27 = 87.
    x = w * column + w / 2 + 23;
    y = static_cast<int>((static_cast<float>(row) + 0.5f) * static_cast<float>(h) + 27.0f);
}

void ConcentrationGame::mouseDown() {
    if (board_.state != ConcentrationBoard::kWaiting) return;
    const int w = 480 / board_.columns, h = 480 / board_.rows;
    for (int column = 0; column < board_.columns; ++column) {
        for (int row = 0; row < board_.rows; ++row) {
            const ConcentrationCard& card = board_.cards[column][row];
            if (card.removed || card.faceUp) continue;
            // The bounds are inclusive and leave a pixel between cards: with 4 columns, column 0
            // spans 23 .. 141 and column 1 starts at 143.
            if (mouseX_ < w * column + 23 || mouseX_ > w * (column + 1) + 21) continue;
            if (mouseY_ < h * row + 28 || mouseY_ > h * (row + 1) + 26) continue;
            // The flip list is emptied after every turn, so in the waiting state the clicked card
            // becomes flips[0].
            if (board_.flipCount < ConcentrationBoard::kMaxFlips) board_.flips[board_.flipCount++] = {column, row};
            // The try is charged per card, so each pair attempt costs two.
            board_.triesLeft -= 1;
            // Leaving kWaiting blocks further clicks until the turn is done.
            board_.state = ConcentrationBoard::kTurning;
            board_.countdown = 10;
            return;
        }
    }
}

void ConcentrationGame::finishOrWait() {
    if (board_.triesLeft < 1) {
        board_.state = ConcentrationBoard::kFinished;
        board_.countdown = 180;
    } else {
        board_.state = ConcentrationBoard::kWaiting;
        board_.countdown = 100;
    }
}

void ConcentrationGame::update() {
    ConcentrationBoard& b = board_;
    b.countdown -= 1;
    if (b.countdown <= 0) {
        switch (b.state) {
        case ConcentrationBoard::kWaiting: break;
        case ConcentrationBoard::kTurning:
            // One or no cards face up means either the first pick has just turned up or a
            // mismatched pair has just turned back; in both cases the next click is awaited.
            if (b.faceUpCount <= 1) {
                b.firstPick = b.flips[0];
                b.flipCount = 0;
                finishOrWait();
            } else {
                // flips holds only the card just clicked, so that card is the second pick.
                b.secondPick = b.flips[0];
                if (b.card(b.firstPick).picture == b.card(b.secondPick).picture) {
                    b.state = ConcentrationBoard::kPairShown;
                    b.countdown = 30;
                } else {
                    b.state = ConcentrationBoard::kMismatchShown;
                    b.countdown = 40;
                    b.flipCount = 0;
                    for (int column = 0; column < b.columns; ++column) {
                        for (int row = 0; row < b.rows; ++row) {
                            const ConcentrationCard& card = b.cards[column][row];
                            // The face-up cards, normally just the mismatched pair, are listed so
                            // that the turn after the pause flips them back down.
                            if (card.faceUp && !card.removed && b.flipCount < ConcentrationBoard::kMaxFlips) {
                                b.flips[b.flipCount++] = {column, row};
                            }
                        }
                    }
                }
            }
            break;
        case ConcentrationBoard::kPairShown:
            // Only the two picks are removed; faceUpCount drops to 0 because they were the only
            // cards face up.
            b.card(b.firstPick).removed = true;
            b.card(b.secondPick).removed = true;
            b.faceUpCount = 0;
            b.flipCount = 0;
            finishOrWait();
            break;
        case ConcentrationBoard::kMismatchShown:
            b.state = ConcentrationBoard::kTurning;
            b.countdown = 10;
            break;
        case ConcentrationBoard::kFinished: finish(ResultOfTries(b.triesLeft, b.triesAtStart)); break;
        // This covers kStart: the board begins with a countdown of 1, so the first update moves to
        // waiting. The 1000-frame waiting countdown changes nothing, since kWaiting does nothing
        // when it runs out.
        default:
            b.state = ConcentrationBoard::kWaiting;
            b.countdown = 1000;
            break;
        }
    }
    if (b.state != ConcentrationBoard::kFinished) {
        // A cleared board ends the game with a 180-frame display, whatever tries remain.
        bool anyLeft = false;
        for (int column = 0; column < b.columns && !anyLeft; ++column) {
            for (int row = 0; row < b.rows && !anyLeft; ++row) anyLeft = !b.cards[column][row].removed;
        }
        if (!anyLeft) {
            b.state = ConcentrationBoard::kFinished;
            b.countdown = 180;
        }
    }
    // This runs after the state change, so a turn whose countdown has just run out is no longer
    // turned here.
    turnCards();
}

int ConcentrationGame::turningHalfHeight(int countdown, int halfHeight) const {
    // The height is scaled by cos(countdown × π / 10). With a half height of 58, countdown 10
    // gives -58, the card upside down, and countdown 0 gives 58.
    return static_cast<int>(TurnCosine(countdown) * static_cast<float>(halfHeight));
}

bool ConcentrationGame::inFlipList(int column, int row) const {
    for (int i = 0; i < board_.flipCount; ++i) {
        if (board_.flips[i].column == column && board_.flips[i].row == row) return true;
    }
    return false;
}

// A turning card turns over on the frame its height passes through nothing: it is positive
// now and was not one frame earlier.
void ConcentrationGame::turnCards() {
    if (board_.state != ConcentrationBoard::kTurning) return;
    // This is the same half height that draw uses: 4 rows give 480 / 4 / 2 - 2 = 58.
    const int halfHeight = 480 / board_.rows / 2 - 2;
    if (turningHalfHeight(board_.countdown, halfHeight) <= 0 || TurnCosine(board_.countdown + 1) > 0.0f) return;
    for (int i = 0; i < board_.flipCount; ++i) {
        ConcentrationCard& card = board_.card(board_.flips[i]);
        // Removed cards in the list are left as they are.
        if (card.removed) continue;
        card.faceUp = !card.faceUp;
        // faceUpCount follows each flip, and update reads it to tell a first pick from a second.
        board_.faceUpCount += card.faceUp ? 1 : -1;
    }
}

void ConcentrationGame::draw() {
    DrawContext& drawing = context();
    artSet_.draw();
    const int w = 480 / board_.columns;
    for (int column = 0; column < board_.columns; ++column) {
        for (int row = 0; row < board_.rows; ++row) {
            const ConcentrationCard& card = board_.cards[column][row];
            if (card.removed) continue;
            int h = 480 / board_.rows / 2 - 2;
            if (board_.state == ConcentrationBoard::kTurning && inFlipList(column, row)) {
                h = turningHalfHeight(board_.countdown, h);
            }
            char name[32];
            if (card.faceUp) {
                // The file number is the 0-based picture mod 16, so picture 1 uses card00.
                std::snprintf(name, sizeof name, "dat\\card%02d.png", (card.picture - 1) % 16);
            } else {
                std::snprintf(name, sizeof name, "dat\\cardBack.png");
            }
            Picture* picture = drawing.GetPicture(name);
            if (!picture) continue;
            int x = 0, y = 0;
            cardCentre(column, row, x, y);
            // The quad reaches 1.65 times the half sizes: on a 4 x 4 board it extends 99 pixels
            // across and 95.7 up and down from the centre. A negative h swaps top and bottom and
            // shows the card upside down.
            const float dx = kCardSpread * static_cast<float>(w / 2), dy = kCardSpread * static_cast<float>(h);
            const float left = static_cast<float>(x) - dx, right = static_cast<float>(x) + dx;
            const float top = static_cast<float>(y) - dy, bottom = static_cast<float>(y) + dy;
            picture->DrawQuad({{left, right, left, right}, {top, top, bottom, bottom}}, 255, 255, 255, 255, true);
        }
    }
    // While tries remain the count always shows; at none it blinks, toggling every 6 frames as the
    // countdown runs.
    if (board_.triesLeft > 0 || (board_.countdown / 6) % 2 != 0) {
        char tries[32];
        std::snprintf(tries, sizeof tries, "%d trys left", board_.triesLeft);
        DrawMinigameScore(drawing, tries);
    }
    // COMPLETE appears only when the board was cleared with tries left.
    if (board_.state == ConcentrationBoard::kFinished && board_.triesLeft > 0) {
        DrawShadowedBanner(drawing, "COMPLETE", 4, 0, 200, 530, 400, 2, 202, 532, 402);
    }
    DrawMinigameInstructions(drawing, kInstructions, 2, 540, 5);
    DrawMinigameChat(drawing, chatLog());
    // The stars follow the tries left so far.
    DrawMinigameStars(drawing, StarsOfResult(ResultOfTries(board_.triesLeft, board_.triesAtStart)));
}
