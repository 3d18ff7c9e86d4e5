// Minigames in the server core run in-process with a fake clock: the edge of the 900 s
// window, what a recorded game adds to the statistics and totals, the odds of the rewards by
// stars, a full inventory and money at the top of its range.

#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "model/minigame_rules.h"
#include "tests/server/minigame_test_map.h"
#include "tests/server/trading_core_fixture.h"

namespace {
constexpr int32_t kWalker = 10;

class MinigameWindow : public CoreServerTest {
protected:
    void PrepareFolder() override {
        std::filesystem::create_directories(Path("dat"));
        std::ofstream(Path("dat/worldmap.dat")) << WorldMap();
    }

    // A world player with a young pet standing at the level-4 flag.
    ServerPlayer& Walker(int32_t money = 0, int boardPotions = 0) {
        std::map<int, std::pair<int, int>> items;
        for (int slot = 0; slot < boardPotions; ++slot) items[slot] = {1, 0};
        std::ofstream(Path(UserPath("Walker"))) << TraderFile("Walker", 70, money, items);
        EXPECT_NE(LogIn("Walker", kWalker), nullptr);
        endpoint_.Deliver(kWalker, Encode(FarmWorldMoveMessage{.direction = 1, .petSlot = 0}));
        endpoint_.Deliver(kWalker, MakeWorldPos(kLevel4X, kFlagY));
        server_->Tick();
        ServerPlayer* player = server_->FindInWorld(kWalker);
        EXPECT_NE(player, nullptr);
        return *player;
    }

    // Starts at the flag (the level-4 one unless told), lets the clock run, stops with the result.
    void Play(int32_t result, uint32_t milliseconds = 60 * 1000, float x = kLevel4X) {
        endpoint_.Deliver(kWalker, Start(x, kFlagY));
        server_->Tick();
        clock_.Advance(milliseconds);
        endpoint_.Deliver(kWalker, Encode(SHeartbeatMessage{}));  // no idle kick however long the game
        endpoint_.Deliver(kWalker, Stop(result, x, kFlagY));
        server_->Tick();
    }

    int32_t Total(const char* name) { return server_->Totals().AllTime(name); }
};

TEST_F(MinigameWindow, AStopAtTheEndOfTheWindowIsTooLateAndOneJustBeforeCounts) {
    ServerPlayer& walker = Walker();
    // The stop reaches the server in the tick in which the window runs out.
    Play(4, 900 * 1000);
    EXPECT_EQ(Total("minigame was played too long"), 1);
    EXPECT_EQ(walker.pets_[0].age_, 0.0f);
    EXPECT_EQ(walker.money_, 0);
    EXPECT_EQ(walker.minigameLocation_, -1);
    EXPECT_EQ(server_->Statistics().FindExisting("minigameResult"), nullptr);

    Play(4, 900 * 1000 - 1);
    EXPECT_EQ(Total("minigame was played too long"), 1);
    EXPECT_EQ(walker.pets_[0].age_, 1.0f);
    EXPECT_EQ(walker.money_, 5);
    EXPECT_EQ(Total("bad minigame location"), 0);
}

TEST_F(MinigameWindow, ARecordedGameFeedsTheSeriesAndTheTotals) {
    Walker();
    std::ofstream(Path("users/eve.usr")) << TraderFile("Eve", 71, 0);
    ASSERT_NE(LogIn("Eve", 11), nullptr);  // stays on the farm
    Play(3);
    const StatisticsLogSeries* game = server_->Statistics().FindExisting("altitude");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->Values(), 12);
    EXPECT_EQ(game->Interval(1), 5);
    EXPECT_EQ(game->Interval(2), 60);
    EXPECT_EQ(game->Interval(3), 240);
    EXPECT_EQ(game->Sum(3), 1.0);   // level 4
    EXPECT_EQ(game->Sum(10), 2.0);  // players in both lists
    EXPECT_EQ(game->Sum(11), 1.0);  // players in the world
    EXPECT_EQ(game->Samples(), 1);
    const StatisticsLogSeries* results = server_->Statistics().FindExisting("minigameResult");
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->Values(), 5);
    EXPECT_EQ(results->Sum(0), 1.0);
    EXPECT_EQ(results->Sum(3), 1.0);
    EXPECT_EQ(Total(kLevel4Title), 1);
    EXPECT_EQ(Total((std::string(kLevel4Title) + " 2 STARS").c_str()), 1);
}

TEST_F(MinigameWindow, RewardsComeWithTheOddsOfTheStars) {
    ServerPlayer& walker = Walker();
    struct Odds {
        int32_t result;
        int lowest;  // prizes of each kind (potion, money) out of 300 games
        int highest;
    };
    for (const Odds odds : {Odds{1, 0, 0}, Odds{2, 12, 50}, Odds{3, 70, 130}, Odds{4, 300, 300}}) {
        int potions = 0, payments = 0;
        for (int game = 0; game < 300; ++game) {
            walker.pets_[0].age_ = 0.0f;
            for (int slot = 0; slot < 25; ++slot) walker.items_[slot] = ItemSlot{};
            const int32_t money = walker.money_;
            Play(odds.result, 60 * 1000 + 7 * static_cast<uint32_t>(game));
            ASSERT_EQ(walker.pets_[0].age_, 1.0f);
            if (walker.items_[0].IsOccupied()) {
                ++potions;
                // A potion from the flag at index 0 is of grade 0 + 3 at most.
                EXPECT_LE(walker.items_[0].grade_, 3);
            }
            if (walker.money_ != money) {
                ++payments;
                EXPECT_EQ(walker.money_, money + 5);
            }
        }
        EXPECT_GE(potions, odds.lowest) << "result " << odds.result;
        EXPECT_LE(potions, odds.highest) << "result " << odds.result;
        EXPECT_GE(payments, odds.lowest) << "result " << odds.result;
        EXPECT_LE(payments, odds.highest) << "result " << odds.result;
    }
}

TEST_F(MinigameWindow, AFullInventoryGetsNoPotionAndMoneyStopsAtTheTop) {
    ServerPlayer& walker = Walker(std::numeric_limits<int32_t>::max() - 2, 25);
    Play(4);
    EXPECT_EQ(walker.money_, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(walker.OccupiedItemCount(), 25);
    EXPECT_EQ(Total("items won by players"), 0);
    EXPECT_EQ(Total("money won by players"), 2);

    // With only the ground free the prize lands there, and stays only while the player keeps
    // near the place it was won.
    walker.items_[20] = ItemSlot{};
    endpoint_.TakeSent();
    Play(4);
    ASSERT_TRUE(walker.items_[20].IsOccupied());
    int alerts = 0;
    for (const Received& message : TakeSentTo(kWalker)) {
        if (message.id == kMsgInventoryAlert) alerts += message.As<InventoryAlertMessage>().slot == 20 ? 1 : 100;
    }
    EXPECT_EQ(alerts, 1);
    endpoint_.Deliver(kWalker, MakeWorldPos(kLevel4X + 150.0f, kFlagY));
    server_->Tick();
    EXPECT_TRUE(walker.items_[20].IsOccupied());
    endpoint_.Deliver(kWalker, MakeWorldPos(kLevel4X + 250.0f, kFlagY));
    server_->Tick();
    EXPECT_FALSE(walker.items_[20].IsOccupied());
}

// A result sooner than the game can honestly reach it is recorded and rewarded as a fail.
TEST_F(MinigameWindow, AResultSoonerThanTheGameAllowsCountsAsAFail) {
    ServerPlayer& walker = Walker();
    endpoint_.Deliver(kWalker, MakeWorldPos(kSquareFallX, kFlagY));
    server_->Tick();
    // Three stars need 201 cells: the intro, 51 blocks and the game-over display, 25 ms a frame.
    const uint32_t honest = SquareFallShortestFrames(201) * kMinigameFrameMilliseconds;
    EXPECT_EQ(honest, (100u + 51u + 100u) * 25u);
    Play(4, honest, kSquareFallX);
    EXPECT_EQ(Total("SquareFall  Level 3 3 STARS"), 1);
    EXPECT_EQ(walker.money_, 4);

    Play(4, honest - kMinigameNetworkSlackMilliseconds - 1, kSquareFallX);
    EXPECT_EQ(Total("minigame result too fast"), 1);
    EXPECT_EQ(Total("SquareFall  Level 3 3 STARS"), 1);
    EXPECT_EQ(Total("SquareFall  Level 3 FAIL"), 1);
    EXPECT_EQ(walker.pets_[0].age_, 2.0f);
    EXPECT_EQ(walker.money_, 4);
    EXPECT_EQ(walker.minigameLocation_, -1);

    // A fail is never too fast.
    Play(1, 10, kSquareFallX);
    EXPECT_EQ(Total("SquareFall  Level 3 FAIL"), 2);
    EXPECT_EQ(Total("minigame result too fast"), 1);
}

TEST_F(MinigameWindow, ResultsOutsideOneToFourEndTheGameWithoutRecordingIt) {
    ServerPlayer& walker = Walker();
    for (const int32_t result : {0, 5, -1, 1000}) {
        Play(result);
        EXPECT_EQ(walker.minigameLocation_, -1) << result;
    }
    EXPECT_EQ(walker.pets_[0].age_, 0.0f);
    EXPECT_EQ(server_->Statistics().FindExisting("minigameResult"), nullptr);
    EXPECT_EQ(Total("bad minigame location"), 0);
}
}  // namespace
