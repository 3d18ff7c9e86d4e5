// Concentration played headless: every result by the tries left, the banner only when tries
// remain, clicks that cost nothing, and deals that always finish with pictures in pairs.

#include <gtest/gtest.h>

#include <map>

#include "minigames/concentration_game.h"
#include "tests/minigames/minigame_host.h"

namespace {
// A game on a host of its own, with the moves a player makes.
class ConcentrationPlay {
public:
    ConcentrationGame& Start(int32_t level = 1, uint32_t seed = 99) {
        MinigameSetup setup;
        setup.level = level;
        setup.seed = seed;
        EXPECT_TRUE(host_.runner.start("concentration", setup, 10.0f, 20.0f));
        game_ = static_cast<ConcentrationGame*>(host_.runner.game());
        host_.frame();  // the start state gives way to waiting
        return *game_;
    }
    ConcentrationBoard& Board() { return game_->board(); }

    // Clicks the card and lets the game run until it waits for a click again (or ends).
    void Turn(CardPlace place) {
        int x = 0, y = 0;
        game_->cardCentre(place.column, place.row, x, y);
        InputScript click;
        click.click(host_.frames + 1, x, y);
        host_.frame(click);
        for (int i = 0; i < 200 && host_.runner.running() && Board().state != ConcentrationBoard::kWaiting &&
                        Board().state != ConcentrationBoard::kFinished;
             ++i) {
            host_.frame();
        }
    }
    // Two cards still on the board with the same picture, or with different pictures.
    std::pair<CardPlace, CardPlace> Pair(bool matching) {
        std::vector<CardPlace> left;
        for (int c = 0; c < Board().columns; ++c) {
            for (int r = 0; r < Board().rows; ++r) {
                if (!Board().cards[c][r].removed) left.push_back({c, r});
            }
        }
        for (size_t i = 0; i < left.size(); ++i) {
            for (size_t j = i + 1; j < left.size(); ++j) {
                const bool same = Board().card(left[i]).picture == Board().card(left[j]).picture;
                if (same == matching) return {left[i], left[j]};
            }
        }
        ADD_FAILURE() << "no such pair";
        return {};
    }
    void Mismatches(int count) {
        for (int i = 0; i < count; ++i) {
            const auto [a, b] = Pair(false);
            Turn(a);
            Turn(b);
        }
    }
    // Clears the board pair by pair, then lets the finished board show until the result.
    void ClearBoard() {
        while (host_.runner.running() && Board().state == ConcentrationBoard::kWaiting) {
            const auto [a, b] = Pair(true);
            Turn(a);
            Turn(b);
        }
    }

    MinigameHost host_;
    ConcentrationGame* game_ = nullptr;
};

class Concentration : public ::testing::Test, protected ConcentrationPlay {};

TEST(ConcentrationResults, TheTriesLeftOnAClearedBoardGiveTheStars) {
    struct Case {
        int mismatches;
        int32_t result;
        bool banner;
    };
    // Level 1: 16 cards, 68 tries; clearing takes 16 and each mismatch 2 more.
    for (const Case c : {Case{0, 4, true}, Case{9, 3, true}, Case{20, 2, true}, Case{21, 1, true}, Case{34, 1, false}}) {
        ConcentrationPlay play;
        play.Start();
        EXPECT_EQ(play.Board().triesAtStart, 68);
        play.Mismatches(c.mismatches);
        play.ClearBoard();
        bool bannerSeen = false;
        while (play.host_.runner.running()) {
            play.host_.frame();
            bannerSeen = bannerSeen || play.host_.text(4).find("COMPLETE") != std::string::npos;
        }
        ASSERT_EQ(play.host_.stops.size(), 1u) << c.mismatches;
        EXPECT_EQ(play.host_.stops[0].result, c.result) << c.mismatches;
        EXPECT_EQ(bannerSeen, c.banner) << c.mismatches;
    }
}

TEST_F(Concentration, ClicksDuringATurnAndOnAFaceUpCardCostNothing) {
    Start();
    const auto [a, b] = Pair(false);
    int ax = 0, ay = 0;
    game_->cardCentre(a.column, a.row, ax, ay);
    InputScript script;
    script.click(host_.frames + 1, ax, ay);
    script.click(host_.frames + 3, ax, ay);  // during the turn
    for (int i = 0; i < 15; ++i) host_.frame(script);
    EXPECT_TRUE(Board().card(a).faceUp);
    EXPECT_EQ(Board().triesLeft, 67);
    InputScript again;
    again.click(host_.frames + 1, ax, ay);  // the card already face up
    host_.frame(again);
    EXPECT_EQ(Board().triesLeft, 67);
    EXPECT_EQ(Board().state, ConcentrationBoard::kWaiting);
    // A mismatch turns both back.
    Turn(b);
    EXPECT_FALSE(Board().card(a).faceUp);
    EXPECT_FALSE(Board().card(b).faceUp);
    EXPECT_EQ(Board().faceUpCount, 0);
    EXPECT_EQ(Board().triesLeft, 66);
}

TEST_F(Concentration, TheCardTurnsOverHalfwayThroughItsTurn) {
    Start();
    const CardPlace card = Pair(true).first;
    int x = 0, y = 0;
    game_->cardCentre(card.column, card.row, x, y);
    InputScript click;
    click.click(host_.frames + 1, x, y);
    host_.frame(click);
    std::vector<int> faceUpAt;
    while (Board().state == ConcentrationBoard::kTurning) {
        if (Board().card(card).faceUp) faceUpAt.push_back(Board().countdown);
        host_.frame();
    }
    ASSERT_FALSE(faceUpAt.empty());
    EXPECT_EQ(faceUpAt.front(), 4);
}

TEST_F(Concentration, EveryLevelDealsItsWholeBoardWithPicturesInPairs) {
    MinigameHost host;
    for (int32_t level = 1; level <= 10; ++level) {
        for (uint32_t seed : {1u, 2u, 77u}) {
            host.runner.abandon();
            MinigameSetup setup;
            setup.level = level;
            setup.seed = seed;
            ASSERT_TRUE(host.runner.start("concentration", setup, 0, 0));
            auto& board = static_cast<ConcentrationGame*>(host.runner.game())->board();
            const CardPlace size = ConcentrationGame::BoardSize(level);
            EXPECT_EQ(board.columns * board.rows, size.column * size.row);
            std::map<int, int> counts;
            for (int c = 0; c < board.columns; ++c) {
                for (int r = 0; r < board.rows; ++r) ++counts[board.cards[c][r].picture];
            }
            int total = 0;
            for (const auto& [picture, count] : counts) {
                EXPECT_GE(picture, 1);
                EXPECT_LE(picture, 16);
                EXPECT_EQ(count % 2, 0) << "level " << level << " picture " << picture;
                total += count;
            }
            EXPECT_EQ(total, size.column * size.row) << "level " << level;
        }
    }
}
}  // namespace
