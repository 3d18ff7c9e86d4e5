// The shortest honest times the server holds a claimed minigame result against.

#include <gtest/gtest.h>

#include "model/minigame_rules.h"

namespace {
TEST(MinigameRules, AResultIsPlausibleFromItsShortestTimeLessTheNetworkSlack) {
    // SquareFall: the intro, a frame a block of four cells, the game-over display.
    EXPECT_EQ(SquareFallShortestFrames(101), 100u + 26u + 100u);
    EXPECT_EQ(SquareFallShortestFrames(201), 100u + 51u + 100u);
    // Concentration: the start frame, 50 frames a pair, the finished board's 180.
    EXPECT_EQ(ConcentrationShortestFrames(1), 1u + 8u * 50u + 180u);
    EXPECT_EQ(ConcentrationShortestFrames(10), 1u + 72u * 50u + 180u);
    EXPECT_EQ(ConcentrationShortestFrames(0), ConcentrationShortestFrames(1));
    // Serpent: 25 foods for three stars, a step each from 0.2 steps a frame at level 10.
    EXPECT_GT(SnakeShortestFrames(10, 4), 200u + 25u * 3u);
    EXPECT_LT(SnakeShortestFrames(10, 4), 200u + 25u * 5u);
    EXPECT_GT(SnakeShortestFrames(1, 4), SnakeShortestFrames(10, 4));
    EXPECT_GT(SnakeShortestFrames(1, 4), SnakeShortestFrames(1, 2));

    struct Case {
        const char* kind;
        int32_t level;
        int32_t result;
        uint32_t elapsed;
        bool plausible;
    };
    const uint32_t squareFall = SquareFallShortestFrames(201) * 25;
    const uint32_t cards = ConcentrationShortestFrames(8) * 25;
    for (const Case c : {
             Case{"squarefall", 1, 4, squareFall - 1000, true},
             Case{"squarefall", 1, 4, squareFall - 1001, false},
             Case{"squarefall", 10, 2, SquareFallShortestFrames(101) * 25 - 1000, true},
             Case{"squarefall", 1, 1, 0, true},  // giving up is never too fast
             Case{"concentration", 8, 2, cards - 1000, true},
             Case{"concentration", 8, 3, cards - 1001, false},
             Case{"concentration", 1, 4, cards - 1001, true},  // a small board is quicker
             Case{"snake", 10, 4, SnakeShortestFrames(10, 4) * 25 - 1000, true},
             Case{"snake", 10, 4, SnakeShortestFrames(10, 4) * 25 - 1001, false},
             Case{"altitude", 5, 4, 101 * 25 - 1000, true},
             Case{"altitude", 5, 4, 101 * 25 - 1001, false},
             Case{"gemdrop", 1, 2, (200 + 2587) * 25 - 1000, true},  // the last gem passes on frame 2588
             Case{"gemdrop", 1, 2, (200 + 2587) * 25 - 1001, false},
             Case{"gemdrop", 10, 4, (200 + 796) * 25 - 1001, false},
             Case{"pinball", 3, 4, 151 * 25 - 1000, true},
             Case{"pinball", 3, 4, 151 * 25 - 1001, false},
             Case{"pinball", 3, 3, 3149 * 25 - 1000, true},  // the time ran out
             Case{"pinball", 3, 2, 3149 * 25 - 1001, false},
             Case{"bounce", 10, 2, 2399 * 25 - 1000, true},
             Case{"bounce", 1, 4, 2399 * 25 - 1001, false},
             Case{"shooter", 10, 4, 205 * 25 - 1000, true},  // five waves a frame apart at the fastest
             Case{"shooter", 1, 2, 205 * 25 - 1001, false},
             Case{"nosuchgame", 1, 4, 0, true},                // no rule
             Case{"squarefall", 1, 7, 0, true},                // not a result: refused elsewhere
         }) {
        EXPECT_EQ(IsPlausibleMinigameResult(c.kind, c.level, c.result, c.elapsed), c.plausible)
            << c.kind << " level " << c.level << " result " << c.result << " after " << c.elapsed;
    }
}
}  // namespace
