// Inventory moves, the conversion shop, the idle kick and crash safety of the user files,
// against the real game-server over loopback TCP.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <thread>

#include "net/message_names.h"
#include "protocol/protocol.h"
#include "server/user_file.h"
#include "tests/server/server_harness.h"
#include "tests/server/user_files.h"

namespace {
// One inventory entry as slot, item kind and grade; the defaulted == lets whole vectors be
// compared in EXPECT_EQ.
struct Slot {
    int32_t slot;
    int kind;
    int32_t grade;
    bool operator==(const Slot&) const = default;
};

// Decodes an inventory change into its entries in message order; when flag is given, it receives
// the message's replace field.
std::vector<Slot> Entries(const Received& change, int32_t* flag = nullptr) {
    const auto message = change.As<InventoryChangeMessage>();
    if (flag) *flag = message.replace;
    std::vector<Slot> slots;
    for (const InventoryEntry& entry : message.entries) {
        slots.push_back({entry.slot, entry.item.kind_, entry.item.grade_});
    }
    return slots;
}

// items maps a slot to a (kind, grade) pair, the same pair Entries reads back, so {0, {1, 3}} puts
// kind 1 of grade 3 in slot 0.
UserFileFields Player(const std::string& name, int id, std::map<int, std::pair<int, int>> items) {
    UserFileFields account;
    account.name = name;
    account.password = "pw";
    account.userId = id;
    account.items = std::move(items);
    account.occupiedPet = true;
    return account;
}

TEST(Inventory, MovesFollowTheSlotRules) {
    ServerProcess server({{"users/mover.usr", UserFile(Player("Mover", 10, {{0, {1, 3}}, {1, {2, 0}}}))}});
    ASSERT_TRUE(server.Start());
    TestClient client(server.Port());
    ASSERT_EQ(client.Login("Mover", "pw").id, kMsgStartPlaying);
    client.WaitFor(kMsgMoney);

    size_t mark = client.Mark();
    // The move is expected to send two changes, slot 0 emptied and then slot 5 filled with kind 1
    // grade 3, and one trade state for the player's own side with nothing agreed.
    client.Send(Encode(InvMoveMessage{.from = 0, .to = 5}));
    const Received second = [&] {
        client.WaitFor(kMsgInventoryChange);
        return client.WaitFor(kMsgInventoryChange);
    }();
    ASSERT_TRUE(second.id);
    const auto changes = client.Since(mark, kMsgInventoryChange);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(Entries(changes[0]), (std::vector<Slot>{{0, 0, 0}}));
    EXPECT_EQ(Entries(changes[1]), (std::vector<Slot>{{5, 1, 3}}));
    const auto states = client.Since(mark, kMsgTradeState);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].As<TradeStateMessage>().whose, ToInt(TradeSide::Own));
    EXPECT_EQ(states[0].As<TradeStateMessage>().agreed, 0);

    // Broken rules change and send nothing: empty source, occupied target, an offer slot
    // while not trading, slots outside 0-29, a short message.
    mark = client.Mark();
    // In order: empty source 0, occupied target 5, target 27 under the offer-slot rule, then 30,
    // -1 and 30 outside 0-29.
    for (auto [from, to] : std::vector<std::pair<int, int>>{{0, 6}, {1, 5}, {1, 27}, {1, 30}, {-1, 2}, {30, 2}}) {
        client.Send(Encode(InvMoveMessage{.from = from, .to = to}));
    }
    // Cut to 8 bytes, this is the short message the rules must ignore.
    client.Send(Cut(Encode(InvMoveMessage{.from = 1}), 8));
    // The echoed chat marks the point by which the server has handled the moves before it, so an
    // empty result is not just a slow one.
    client.Send(MakeChat("done"));
    client.WaitForChat("Mover says, done");
    EXPECT_TRUE(client.Since(mark, kMsgInventoryChange).empty());
    EXPECT_TRUE(client.Since(mark, kMsgTradeState).empty());
}

TEST(Inventory, ALeavingPlayersMovesAreWrittenAtOnce) {
    // Moves do not write the file themselves; leaving must, or they are lost with the connection.
    ServerProcess server({{"users/mover.usr", UserFile(Player("Mover", 10, {{0, {1, 3}}}))}});
    ASSERT_TRUE(server.Start());
    {
        TestClient client(server.Port());
        ASSERT_EQ(client.Login("Mover", "pw").id, kMsgStartPlaying);
        client.Send(Encode(InvMoveMessage{.from = 0, .to = 7}));
        client.WaitFor(kMsgInventoryChange);
        ASSERT_TRUE(client.WaitFor(kMsgInventoryChange).id);
    }
    // The client's scope has ended its connection; the user file is read again every 30 ms, up to
    // 100 times, until slot 7 holds the moved item.
    ServerPlayer player(0, CurrentCalendarTime());
    for (int tries = 0; tries < 100 && !player.items_[7].IsOccupied(); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        ReadUserFile(server.Folder() + "/users/mover.usr", player, CurrentCalendarTime());
    }
    EXPECT_TRUE(player.items_[7].IsOccupied());
    EXPECT_FALSE(player.items_[0].IsOccupied());
}

TEST(Inventory, ConversionShopTable) {
    struct Case {
        const char* name;
        std::map<int, std::pair<int, int>> ground;
        std::vector<Slot> expected;  // empty: nothing is sent
    };
    // Ground slots 20-24: five tonics of grade 2 become one of grade 4; three elixirs of grade 6
    // become one of grade 7 despite gaps, and of five only 20-22 are used, leaving 23 and 24;
    // mixed kinds change nothing; two unequal grades of one kind are packed into 20 and 21, higher
    // grade first.
    const Case cases[] = {
        {"Tonics", {{20, {2, 2}}, {21, {2, 2}}, {22, {2, 2}}, {23, {2, 2}}, {24, {2, 2}}},
         {{20, 2, 4}, {21, 0, 0}, {22, 0, 0}, {23, 0, 0}, {24, 0, 0}}},
        {"ThreeElixirs", {{20, {5, 6}}, {22, {5, 6}}, {24, {5, 6}}},
         {{20, 5, 7}, {21, 0, 0}, {22, 0, 0}, {23, 0, 0}, {24, 0, 0}}},
        {"FiveElixirs", {{20, {5, 6}}, {21, {5, 6}}, {22, {5, 6}}, {23, {5, 6}}, {24, {5, 6}}},
         {{20, 5, 7}, {21, 0, 0}, {22, 0, 0}, {23, 5, 6}, {24, 5, 6}}},
        {"LonePhilter", {{20, {1, 2}}, {21, {6, 1}}, {22, {1, 2}}, {23, {1, 2}}}, {}},
        {"Unequal", {{20, {3, 2}}, {23, {3, 5}}}, {{20, 3, 5}, {21, 3, 2}, {22, 0, 0}, {23, 0, 0}, {24, 0, 0}}},
    };
    std::map<std::string, std::string> files;
    // Each account gets its own id, counting up from 20, one per case.
    int id = 20;
    for (const Case& c : cases) files["users/" + std::string(c.name) + ".usr"] = UserFile(Player(c.name, id++, c.ground));
    ServerProcess server(files);
    ASSERT_TRUE(server.Start());
    for (const Case& c : cases) {
        TestClient client(server.Port());
        ASSERT_EQ(client.Login(c.name, "pw").id, kMsgStartPlaying) << c.name;
        client.WaitFor(kMsgMoney);
        // Only world players may convert.
        client.Send(Encode(ConvertinstoreMessage{}));
        EXPECT_EQ(RefusalCode(client.WaitFor(kMsgDisconnectOrder)), ToInt(DisconnectCode::NotFound)) << c.name;
        client.Send(Encode(FarmWorldMoveMessage{.direction = 1, .petSlot = 0}));
        ASSERT_TRUE(client.WaitFor(kMsgLeaveFarm).id) << c.name;
        const size_t mark = client.Mark();
        client.Send(Encode(ConvertinstoreMessage{}));
        client.Send(MakeChat("done"));
        client.WaitForChat(std::string(c.name) + " says, done");
        const auto changes = client.Since(mark, kMsgInventoryChange);
        if (c.expected.empty()) {
            EXPECT_TRUE(changes.empty()) << c.name;
        } else {
            ASSERT_EQ(changes.size(), 1u) << c.name;
            int32_t flag = -1;
            EXPECT_EQ(Entries(changes[0], &flag), c.expected) << c.name;
            // The change is not a full replacement: replace is 0.
            EXPECT_EQ(flag, 0);
        }
    }
}

TEST(IdleKick, SilentPlayersAreClosedAfterTheIdleTime) {
    // The game clock runs 100 times faster: the 180 s idle limit passes in 1.8 s.
    ServerProcess server({{"startingPet.dat", DesignBlock("Starter", -1)}}, {{"WENLOW_TEST_CLOCK_SPEED", "100"}});
    ASSERT_TRUE(server.Start());
    TestClient nameless(server.Port());
    TestClient sleepy(server.Port());
    TestClient active(server.Port());
    ASSERT_EQ(sleepy.Login("Sleepy", "pw").id, kMsgStartPlaying);
    ASSERT_EQ(active.Login("Active", "pw").id, kMsgStartPlaying);
    const auto started = std::chrono::steady_clock::now();
    Received closed;
    // Active sends a heartbeat each round while Sleepy is awaited in 200 ms slices, for up to six
    // seconds.
    while (!closed.id && std::chrono::steady_clock::now() - started < std::chrono::seconds(6)) {
        active.Send(Encode(SHeartbeatMessage{}));
        closed = sleepy.WaitFor(kMsgClose, 200);
    }
    ASSERT_TRUE(closed.id);
    // At least a second must pass, so a close sent straight after the login would fail the test.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1000));
    EXPECT_TRUE(active.WaitForChat("** Sleepy has left the game.").id);
    // The kicked connection is no longer a player, and the server ends it once the "close" is out.
    EXPECT_TRUE(sleepy.WaitClosed());
    // Heartbeats kept the other player; the connection that never logged in was never kicked.
    for (int i = 0; i < 5; ++i) {
        active.Send(Encode(SHeartbeatMessage{}));
        active.Drain(200);
    }
    EXPECT_FALSE(active.Since(0, kMsgClose).size());
    active.Send(MakeChat("awake"));
    EXPECT_TRUE(active.WaitForChat("Active says, awake").id);
    // The connection that never logged in, open through the whole wait, can still log in.
    EXPECT_EQ(nameless.Login("Late", "pw").id, kMsgStartPlaying);
}

TEST(CrashSafety, EveryUserFileLoadsAfterAKillDuringSaves) {
    // The clock runs 200 times faster, so every player's file is written every 0.6 s.
    ServerProcess server({{"startingPet.dat", DesignBlock("Starter", -1)}}, {{"WENLOW_TEST_CLOCK_SPEED", "200"}});
    // A fixed seed makes each run draw the same kill times and target slots.
    std::mt19937 random(12345);
    constexpr int kPlayers = 30;
    for (int round = 0; round < 4; ++round) {
        ASSERT_TRUE(server.Start()) << server.Log();
        std::vector<std::unique_ptr<TestClient>> clients;
        for (int i = 0; i < kPlayers; ++i) {
            clients.push_back(std::make_unique<TestClient>(server.Port()));
            clients.back()->Send(MakeNamePass("Saver" + std::to_string(i), "pw"));
        }
        // Logins finish on the password worker; on a busy machine that can take a while,
        // and the kill must come while files are being saved, not before the first one.
        for (auto& client : clients) {
            const Received answer = client->WaitFor(kMsgStartPlaying, 20000);
            if (answer.id == 0) {
                std::string ids;
                for (const Received& m : client->Log()) ids += " " + std::to_string(m.id);
                // On a timeout the failure names the round, whether the connection is open, the
                // message ids it got, and the server log.
                FAIL() << "round " << round << " open " << client->IsOpen() << " got" << ids << "\n" << server.Log();
            }
        }
        // random() % 1200 gives 0-1199, so each round runs 400 to 1599 ms before the kill.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(400 + random() % 1200);
        while (std::chrono::steady_clock::now() < until) {
            for (auto& client : clients) {
                client->Send(Encode(SHeartbeatMessage{}));
                client->Send(Encode(InvMoveMessage{.from = 0, .to = 1 + static_cast<int32_t>(random() % 19)}));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        server.Kill();
        // A temporary file may be left beside a file that was being replaced; the files
        // themselves must all be whole. The next start clears the temporaries away.

        int files = 0;
        int temporaries = 0;
        for (const auto& entry : std::filesystem::directory_iterator(server.Folder() + "/users")) {
            const std::string name = entry.path().filename().string();
            // Leftover temporaries are counted but not read.
            if (name.find(".tmp") != std::string::npos) {
                ++temporaries;
                continue;
            }
            ASSERT_EQ(entry.path().extension(), ".usr") << name;
            ++files;
            const std::string contents = server.ReadFile("users/" + name);
            ServerPlayer player(1, CurrentCalendarTime());
            // Drops the 4-character ".usr", so "Saver3.usr" gives the account name "Saver3".
            player.SetAccountName(name.substr(0, name.size() - 4).c_str());
            ASSERT_TRUE(ReadUserFile(entry.path().string(), player, CurrentCalendarTime())) << name;
            // Reading a file and writing the player back must give the same text, so every file is
            // whole and in the writer's own form.
            EXPECT_EQ(UserFileText(player), contents) << name << " round " << round;
        }
        EXPECT_GT(files, 0);
        // The count depends on when the kill fell, so it is recorded in the test report rather
        // than checked.
        RecordProperty("temporaries_round_" + std::to_string(round), temporaries);
    }
    // A last start and stop, after which only .usr files may remain in users.
    ASSERT_TRUE(server.Start());
    server.Stop(SIGTERM);
    for (const auto& entry : std::filesystem::directory_iterator(server.Folder() + "/users")) {
        EXPECT_EQ(entry.path().extension(), ".usr") << entry.path();
    }
}
}  // namespace
