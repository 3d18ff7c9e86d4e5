// Minigames against the real game-server over loopback: starts at the flags of a small world
// map, the rewards and ageing of a stop, the pet that grows too old, and games that end on
// the server because their window ran out or the player left the world.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sstream>

#include "model/farm_pet.h"
#include "server/user_file.h"
#include "tests/server/minigame_test_map.h"
#include "tests/server/trading_test_support.h"

namespace {
std::string AgedFile(const std::string& name, int userId, const char* age) {
    std::string text = TraderFile(name, userId, 0);
    const std::string young = "0.000000 30.000000 0.000000 0.000000 128 128 128 0";
    text.replace(text.find(young), young.size(), std::string(age) + " 30.000000 0.000000 0.000000 128 128 128 0");
    return text;
}

std::map<std::string, int> Totals(const ServerProcess& server) {
    std::map<std::string, int> totals;
    std::istringstream lines(server.ReadFile("log/totals.txt"));
    std::string line;
    std::getline(lines, line);  // minutes and count
    while (std::getline(lines, line)) {
        const size_t space = line.find(' ');
        if (space != std::string::npos) totals[line.substr(space + 1)] = std::stoi(line.substr(0, space));
    }
    return totals;
}

float AgeIn(const Received& farmPet) {
    const auto aged = farmPet.As<GetFarmPetMessage>();
    EXPECT_EQ(aged.slot, 0);
    return aged.pet.age_;
}

// The player a "playerArrives" or "playerLeaves" is about.
int32_t PlayerOf(const Received& message) {
    return message.id == kMsgPlayerArrives ? message.As<PlayerArrivesMessage>().connectionId
                                           : message.As<PlayerLeavesMessage>().connectionId;
}

// Whether viewer has been sent the message about player (playerLeaves or playerArrives; -1:
// any message with the id) since mark, waiting up to timeoutMs while every client keeps its
// connection alive.
bool SeesWithin(TestClient& viewer, MessageId id, int32_t player, size_t mark, const std::vector<TestClient*>& all,
                int timeoutMs = 4000) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < until) {
        for (const Received& message : viewer.Since(mark, id)) {
            if (player < 0 || PlayerOf(message) == player) return true;
        }
        for (TestClient* client : all) {
            client->Send(Encode(SHeartbeatMessage{}));
            client->Drain(client == &viewer ? 40 : 1);
        }
    }
    return false;
}

TEST(Minigames, StartsStopsRewardsAndAgeing) {
    ServerProcess server({{"dat/worldmap.dat", WorldMap()},
                          {UserPath("Old"), AgedFile("Old", 41, "29.000000")},
                          {UserPath("Duo"), TraderFile("Duo", 42, 0)},
                          {UserPath("Shop"), TraderFile("Shop", 43, 0)},
                          {UserPath("Eye"), TraderFile("Eye", 44, 0)},
                          {UserPath("Farmer"), TraderFile("Farmer", 45, 0)}});
    ASSERT_TRUE(server.Start());
    TestClient old(server.Port()), duo(server.Port()), shop(server.Port()), eye(server.Port());
    ASSERT_TRUE(EnterWorld(eye, "Eye"));
    ASSERT_TRUE(EnterWorld(old, "Old"));
    ASSERT_TRUE(EnterWorld(duo, "Duo"));
    ASSERT_TRUE(EnterWorld(shop, "Shop"));
    const std::vector<TestClient*> all = {&old, &duo, &shop, &eye};
    old.Send(MakeWorldPos(kLevel4X, kFlagY));
    duo.Send(MakeWorldPos((kLevel4X + kLevel2X) / 2, kFlagY));
    shop.Send(MakeWorldPos(kStoreX, kFlagY));
    ASSERT_TRUE(SeesWithin(eye, kMsgPlayerArrives, old.ConnectionId(), 0, all));

    // A pet aged 29 plays once more: three stars at the level-4 flag (index 0) age it to 30
    // and pay 5 money and a potion of grade at most 0 + 3. Others do not see it meanwhile.
    size_t eyeMark = eye.Mark();
    old.Send(Start(kLevel4X, kFlagY));
    ASSERT_TRUE(SeesWithin(eye, kMsgPlayerLeaves, old.ConnectionId(), eyeMark, all));
    size_t mark = old.Mark();
    eyeMark = eye.Mark();
    WaitUntilAWinIsPlausible();
    old.Send(Stop(4, kLevel4X, kFlagY));
    ASSERT_TRUE(Barrier(old, "Old", {}));
    const auto aged = old.Since(mark, kMsgGetFarmPet);
    ASSERT_EQ(aged.size(), 1u);
    EXPECT_EQ(AgeIn(aged[0]), 30.0f);
    EXPECT_EQ(ShownMoney(old), 5);
    const auto alerts = old.Since(mark, kMsgInventoryAlert);
    ASSERT_EQ(alerts.size(), 1u);
    const int32_t prizeSlot = alerts[0].As<InventoryAlertMessage>().slot;
    ASSERT_GE(prizeSlot, 0);
    ASSERT_LT(prizeSlot, 25);
    const ShownItem prize = ShownItems(old)[static_cast<size_t>(prizeSlot)];
    EXPECT_GE(prize.kind, 1);
    EXPECT_LE(prize.kind, 6);
    EXPECT_LE(prize.grade, 3);
    EXPECT_EQ(Bag(ShownItems(old), 0, 35).size(), 1u);
    EXPECT_TRUE(SeesWithin(eye, kMsgPlayerArrives, old.ConnectionId(), eyeMark, all));

    // Now every start is answered with "petTooOld" and opens no game.
    mark = old.Mark();
    old.Send(Start(kLevel4X, kFlagY));
    old.Send(Start(kLevel4X, kFlagY));
    old.Send(Stop(4, kLevel4X, kFlagY));
    ASSERT_TRUE(Barrier(old, "Old", {}));
    EXPECT_EQ(old.Since(mark, kMsgPetTooOld).size(), 2u);
    EXPECT_TRUE(old.Since(mark, kMsgGetFarmPet).empty());
    EXPECT_TRUE(old.Since(mark, kMsgMoney).empty());

    // Two starts in a row: the second (at the level-2 flag) is ignored while the first is
    // open, so the stop pays the level-4 flag's 5, not 3.
    mark = duo.Mark();
    duo.Send(Start(kLevel4X, kFlagY));
    duo.Send(Start(kLevel2X, kFlagY));
    WaitUntilAWinIsPlausible();
    duo.Send(Stop(4, kLevel2X, kFlagY));
    ASSERT_TRUE(Barrier(duo, "Duo", {}));
    EXPECT_EQ(ShownMoney(duo), 5);
    EXPECT_TRUE(duo.Since(mark, kMsgPetTooOld).empty());

    // The store, a flag without a game and a place too far away open nothing: the stop
    // after them is a bad location and pays nothing. "getHighScores" gets no answer.
    mark = shop.Mark();
    shop.Send(Start(kStoreX, kFlagY));
    shop.Send(Start(kNoGameX, kFlagY));
    shop.Send(Start(kLevel4X, kFlagY));
    shop.Send(Stop(4, kStoreX, kFlagY));
    shop.Send(Encode(GetHighScoresMessage{.first = 3, .second = 1}));
    ASSERT_TRUE(Barrier(shop, "Shop", {}));
    for (const MessageId answer : {kMsgHighScoreTable, kMsgScoreInfo, kMsgMoney, kMsgGetFarmPet, kMsgInventoryChange,
                                   kMsgInventoryAlert, kMsgPetTooOld}) {
        EXPECT_TRUE(shop.Since(mark, answer).empty()) << answer;
    }

    // A farm player may neither start nor stop.
    TestClient farmer(server.Port());
    ASSERT_EQ(farmer.Login("Farmer", "pw").id, kMsgStartPlaying);
    farmer.Send(Start(0.0f, 1150.0f));
    EXPECT_EQ(RefusalCode(farmer.WaitFor(kMsgDisconnectOrder)), ToInt(DisconnectCode::NotFound));

    ASSERT_EQ(server.Stop(SIGTERM), 0);
    const std::map<std::string, int> totals = Totals(server);
    EXPECT_EQ(totals.at(kLevel4Title), 2);
    EXPECT_EQ(totals.at(std::string(kLevel4Title) + " 3 STARS"), 2);
    EXPECT_EQ(totals.count(kLevel2Title), 0u);
    EXPECT_EQ(totals.at("money won by players"), 10);
    EXPECT_EQ(totals.at("items won by players"), 2);
    EXPECT_EQ(totals.at("bad minigame location"), 2);  // Old's stop after "petTooOld", Shop's stop
    ServerPlayer stored(1, CurrentCalendarTime());
    stored.SetAccountName("Old");
    ASSERT_TRUE(ReadUserFile(server.Folder() + "/" + UserPath("Old"), stored, CurrentCalendarTime()));
    EXPECT_EQ(stored.pets_[0].age_, 30.0f);
    EXPECT_EQ(stored.money_, 5);
}

TEST(Minigames, GamesEndOnTheServerWhenTheWindowRunsOutOrThePlayerLeavesTheWorld) {
    // The game clock runs 100 times faster: the 900 s window passes in 9 s.
    UserFileFields boss;
    boss.name = "Boss";
    boss.password = "pw";
    boss.userId = 52;
    boss.level = 1;
    boss.occupiedPet = true;
    ServerProcess server({{"dat/worldmap.dat", WorldMap()},
                          {UserPath("Slow"), TraderFile("Slow", 51, 0)},
                          {UserPath("Boss"), UserFile(boss)}},
                         {{"WENLOW_TEST_CLOCK_SPEED", "100"}});
    ASSERT_TRUE(server.Start());
    TestClient slow(server.Port()), eye(server.Port());
    ASSERT_TRUE(EnterWorld(eye, "Boss"));
    ASSERT_TRUE(EnterWorld(slow, "Slow"));
    const std::vector<TestClient*> all = {&slow, &eye};
    const int32_t id = slow.ConnectionId();
    slow.Send(MakeWorldPos(kLevel4X, kFlagY));
    // A player who starts a game before the others were told of it is never shown to them.
    ASSERT_TRUE(SeesWithin(eye, kMsgPlayerArrives, id, 0, all));

    // A game left without a stop ends by itself when its window runs out: the player is
    // seen again, and a stop arriving afterwards pays nothing and ages nothing.
    size_t eyeMark = eye.Mark();
    slow.Send(Start(kLevel4X, kFlagY));
    ASSERT_TRUE(SeesWithin(eye, kMsgPlayerLeaves, id, eyeMark, all));
    const auto started = std::chrono::steady_clock::now();
    eyeMark = eye.Mark();
    ASSERT_TRUE(SeesWithin(eye, kMsgPlayerArrives, id, eyeMark, all, 20000));
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(7000));
    size_t mark = slow.Mark();
    slow.Send(Stop(4, kLevel4X, kFlagY));
    ASSERT_TRUE(Barrier(slow, "Slow", {&eye}));
    EXPECT_TRUE(slow.Since(mark, kMsgGetFarmPet).empty());
    EXPECT_TRUE(slow.Since(mark, kMsgMoney).empty());
    EXPECT_TRUE(slow.Since(mark, kMsgInventoryAlert).empty());

    // A move to the farm ends the next game, and so does an administrator sending the
    // player home: back in the world the player is seen at once and may start again.
    for (const bool sentHome : {false, true}) {
        SCOPED_TRACE(sentHome ? "sent home" : "moved");
        eyeMark = eye.Mark();
        slow.Send(Start(kLevel4X, kFlagY));
        ASSERT_TRUE(SeesWithin(eye, kMsgPlayerLeaves, id, eyeMark, all));
        mark = slow.Mark();
        if (sentHome) {
            eye.Send(Encode(ForceFromWorldMessage{.targetId = id}));
        } else {
            slow.Send(Encode(FarmWorldMoveMessage{.direction = 0}));
        }
        ASSERT_TRUE(SeesWithin(slow, kMsgLeaveWorld, -1, mark, all));
        eyeMark = eye.Mark();
        slow.Send(Encode(FarmWorldMoveMessage{.direction = 1, .petSlot = 0}));
        slow.Send(MakeWorldPos(kLevel4X, kFlagY));
        ASSERT_TRUE(SeesWithin(eye, kMsgPlayerArrives, id, eyeMark, all));
    }
    mark = slow.Mark();
    slow.Send(Start(kLevel4X, kFlagY));
    WaitUntilAWinIsPlausible();
    slow.Send(Stop(3, kLevel4X, kFlagY));
    ASSERT_TRUE(Barrier(slow, "Slow", {&eye}));
    ASSERT_EQ(slow.Since(mark, kMsgGetFarmPet).size(), 1u);
    EXPECT_EQ(AgeIn(slow.Since(mark, kMsgGetFarmPet)[0]), 1.0f);

    ASSERT_EQ(server.Stop(SIGTERM), 0);
    const std::map<std::string, int> totals = Totals(server);
    EXPECT_EQ(totals.at("minigame was played too long"), 1);
    EXPECT_EQ(totals.count("bad minigame location"), 0u);
    EXPECT_EQ(totals.at(std::string(kLevel4Title) + " 2 STARS"), 1);
}
}  // namespace
