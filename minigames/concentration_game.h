#pragma once
// Concentration: a grid of face-down cards; the player turns two, which vanish when their
// pictures match and turn back when not. Every card turned costs a try; the stars depend on
// the tries left when the board is clear. Its own states instead of the common phases:
// 0 start, 1 waiting for a click, 3 a pair shown, 4 finished, 5 turning, 6 a mismatch shown.

#include <array>
#include <cstdint>

#include "minigames/minigame.h"
#include "uikit/art_set.h"

struct ConcentrationCard {
    int picture = 0;  // 1-based; "dat\card%02d.png" shows (picture - 1) mod 16
    bool faceUp = false;
    bool removed = false;
};

struct CardPlace {
    int column = 0, row = 0;
};

struct ConcentrationBoard {
    static constexpr int kMaxColumns = 12, kMaxRows = 12, kMaxFlips = 10;
    enum State { kStart = 0, kWaiting = 1, kPairShown = 3, kFinished = 4, kTurning = 5, kMismatchShown = 6 };

    int columns = 4, rows = 4;
    ConcentrationCard cards[kMaxColumns][kMaxRows];
    int state = kStart;
    int countdown = 1;
    int32_t triesLeft = 0, triesAtStart = 0;
    int faceUpCount = 0;
    std::array<CardPlace, kMaxFlips> flips{};
    int flipCount = 0;
    CardPlace firstPick, secondPick;

    ConcentrationCard& card(CardPlace place) { return cards[place.column][place.row]; }
};

class ConcentrationGame final : public Minigame {
public:
    static constexpr const char* kInstructions =
        "Click on two cards.\nIf they match, they get\nremoved from the board.\nRemove pairs of cards as\nsoon as you "
        "spot them\nfor the best score!";

    ConcentrationGame(const MinigameSetup& setup, MinigameServices& services);

    void update() override;
    void draw() override;
    void mouseDown() override;

    // Columns and rows of a level's board (1-10).
    static CardPlace BoardSize(int32_t level);
    static int32_t ResultOfTries(int32_t triesLeft, int32_t triesAtStart);

    // The state, for tests.
    ConcentrationBoard& board() { return board_; }
    // The centre of a card on the screen.
    void cardCentre(int column, int row, int& x, int& y) const;

private:
    void deal();
    void finishOrWait();
    // The turning card's half height this frame (negative: upside down).
    int turningHalfHeight(int countdown, int halfHeight) const;
    bool inFlipList(int column, int row) const;
    void turnCards();

    ConcentrationBoard board_;
    ArtSet artSet_;
};
