// SIGKILL in the middle of save bursts: many players change their items and buy pets whose
// designer is away while new accounts are created, and the server is killed at a random
// moment. After a restart every user file and the name index still load, no account saved
// before the crash is lost, no user id is handed out twice, the designer is paid at least
// for every sale the buyers' files show, and the server serves a new login.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "base/calendar_time.h"
#include "net/message_names.h"
#include "base/name_index.h"
#include "server/server_player.h"
#include "server/user_file.h"
#include "tests/faults/fault_sockets.h"
#include "tests/server/server_harness.h"
#include "tests/server/user_files.h"

namespace {
using Clock = std::chrono::steady_clock;

// Timers run 40 times faster: the periodic save comes every 3 s, the idle kick after 4.5 s.
constexpr int kClockSpeed = 40;
constexpr int kSavers = 30;
constexpr int kBuyers = 4;
constexpr int kBuyerMoney = 1000000;
constexpr int kDesignerId = 9000;
constexpr int kBookId = 30;

struct Account {
    int32_t userId = 0;
    Clock::time_point confirmed;  // when "startPlaying" arrived
};

// Reads a user file as the server does; false when it does not load.
bool LoadUser(const std::filesystem::path& path, ServerPlayer& player) {
    return ReadUserFile(path.string(), player, CurrentCalendarTime());
}

// The money the account's file holds; -1 when it does not load.
int32_t MoneyOnDisk(const std::filesystem::path& folder, const std::string& name) {
    ServerPlayer player(0, CurrentCalendarTime());
    player.SetAccountName(name.c_str());
    return LoadUser(folder / UserFilePath(name.c_str()), player) ? player.money_ : -1;
}

UserFileFields AccountFile(const std::string& name, int userId, int money) {
    UserFileFields account;
    account.name = name;
    account.password = "pw";
    account.userId = userId;
    account.money = money;
    return account;
}

// The designer of the one book entry, and buyers with money and empty farms.
std::map<std::string, std::string> DesignerAndBuyers() {
    std::map<std::string, std::string> files{{"startingPet.dat", DesignBlock("Starter", -1)}};
    files["users/maker.usr"] = UserFile(AccountFile("Maker", kDesignerId, 0));
    for (int i = 0; i < kBuyers; ++i) {
        files["users/buyer" + std::to_string(i) + ".usr"] =
            UserFile(AccountFile("Buyer" + std::to_string(i), kDesignerId + 1 + i, kBuyerMoney));
    }
    files["petTemplateLibrary.dat"] = "0.340000\n" + std::to_string(kBookId) + "\n" + std::to_string(kDesignerId) +
                                      "\n1 1.000000 1.000000 1.000000 0\nSold\n"
                                      "7 0 0 0 1.000000 0.000000 1.000000 0\n0\n0 0\n2026 1 2 5 10 11 12 13\n0\n";
    return files;
}

// Buys the book's design again and again, releasing each pet; records the price of every
// purchase the server confirmed.
void BuyUntilGone(TestClient& buyer, std::vector<int32_t>& prices) {
    int32_t money = kBuyerMoney;
    for (;;) {
        const size_t mark = buyer.Mark();
        buyer.Send(Encode(RequestNewPetMessage{.bookId = kBookId}));
        const Received pet = buyer.WaitFor(kMsgGetFarmPet, 1000);
        if (pet.id != kMsgGetFarmPet) return;  // the server is gone
        const std::vector<Received> moneys = buyer.Since(mark, kMsgMoney);
        if (moneys.empty()) return;
        const int32_t left = moneys.back().As<MoneyMessage>().money;
        prices.push_back(money - left);
        money = left;
        buyer.Send(Encode(ReleasePetMessage{.slot = pet.As<GetFarmPetMessage>().slot}));
        if (buyer.WaitFor(kMsgReleaseFarmPet, 1000).id != kMsgReleaseFarmPet) return;
    }
}

// The designer's share of the purchases a buyer's file shows: the confirmed purchases whose
// prices add up to what the file says was spent (one more may have been in flight).
int64_t SharesOnDisk(const std::vector<int32_t>& prices, int32_t spent, int64_t& inFlightShare) {
    int64_t total = 0, shares = 0;
    for (const int32_t price : prices) {
        if (total == spent) return shares;
        total += price;
        shares += price / 2;
    }
    if (total != spent) inFlightShare = (spent - total) / 2;  // a purchase the kill cut off before its reply
    return shares;
}

TEST(CrashDuringSaves, EveryFileLoadsAfterAKillAndNothingSavedIsLost) {
    const unsigned seed = static_cast<unsigned>(Clock::now().time_since_epoch().count());
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    ServerProcess server(DesignerAndBuyers(), {{"WENLOW_TEST_CLOCK_SPEED", std::to_string(kClockSpeed)}});
    ASSERT_TRUE(server.Start()) << server.Log();
    const std::filesystem::path folder = server.Folder();

    // Every saver moves its first potion from slot 0 to slot 1 and waits for the periodic save.
    std::map<std::string, Account> accounts;
    std::vector<std::unique_ptr<TestClient>> savers;
    for (int i = 0; i < kSavers; ++i) {
        const std::string name = "Saver" + std::to_string(i);
        savers.push_back(std::make_unique<TestClient>(server.Port()));
        const Received reply = savers.back()->Login(name, "pw");
        ASSERT_EQ(reply.id, kMsgStartPlaying) << server.Log();
        accounts[name] = {reply.As<StartPlayingMessage>().userId, Clock::now()};
        savers.back()->Send(Encode(InvMoveMessage{.from = 0, .to = 1}));
    }
    const auto savedMove = [&](const std::string& name) {
        ServerPlayer player(0, CurrentCalendarTime());
        player.SetAccountName(name.c_str());
        return LoadUser(folder / UserFilePath(name.c_str()), player) && player.items_[1].kind_ != 0;
    };
    const auto everyMoveSaved = Clock::now() + std::chrono::seconds(15);
    for (bool all = false; !all && Clock::now() < everyMoveSaved;) {
        for (auto& saver : savers) saver->Send(Encode(SHeartbeatMessage{}));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        all = true;
        for (int i = 0; i < kSavers && all; ++i) all = savedMove("Saver" + std::to_string(i));
    }
    for (int i = 0; i < kSavers; ++i) ASSERT_TRUE(savedMove("Saver" + std::to_string(i))) << "Saver" << i;

    // The burst: savers move the potion between slots 1 and 2, two threads create accounts,
    // and the server dies at a random moment.
    std::atomic<bool> stop{false};
    std::mutex accountsMutex;
    std::thread movers([&] {
        for (int step = 0; !stop; ++step) {
            for (auto& saver : savers) {
                saver->Send(Encode(InvMoveMessage{.from = step % 2 == 0 ? 1 : 2, .to = step % 2 == 0 ? 2 : 1}));
                if (step % 20 == 0) saver->Send(Encode(SHeartbeatMessage{}));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    std::vector<std::unique_ptr<TestClient>> buyers;
    for (int i = 0; i < kBuyers; ++i) {
        buyers.push_back(std::make_unique<TestClient>(server.Port()));
        ASSERT_EQ(buyers.back()->Login("Buyer" + std::to_string(i), "pw").id, kMsgStartPlaying) << server.Log();
    }
    std::vector<std::vector<int32_t>> prices(kBuyers);
    std::vector<std::thread> buying;
    for (int i = 0; i < kBuyers; ++i) buying.emplace_back([&, i] { BuyUntilGone(*buyers[i], prices[i]); });
    std::vector<std::thread> creators;
    for (int t = 0; t < 2; ++t) {
        creators.emplace_back([&, t] {
            std::vector<std::unique_ptr<TestClient>> keep;  // logged-in players are saved too
            for (int n = 0; !stop; ++n) {
                const std::string name = "Burst" + std::to_string(t) + "n" + std::to_string(n);
                keep.push_back(std::make_unique<TestClient>(server.Port()));
                const Received reply = keep.back()->Login(name, "pw");
                if (reply.id != kMsgStartPlaying) break;  // the server is gone
                std::lock_guard<std::mutex> lock(accountsMutex);
                accounts[name] = {reply.As<StartPlayingMessage>().userId, Clock::now()};
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(1500, 3000)(random)));
    server.Kill();
    const Clock::time_point killed = Clock::now();
    stop = true;
    movers.join();
    for (std::thread& creator : creators) creator.join();
    for (std::thread& buyer : buying) buyer.join();
    savers.clear();
    buyers.clear();

    // What the buyers' files show was spent is owed to the designer, half of each price.
    int64_t owed = 0, inFlight = 0, allShares = 0;
    int32_t highestPrice = 0;
    size_t purchases = 0;
    for (int i = 0; i < kBuyers; ++i) {
        const int32_t money = MoneyOnDisk(folder, "Buyer" + std::to_string(i));
        ASSERT_GE(money, 0) << "Buyer" << i;
        owed += SharesOnDisk(prices[i], kBuyerMoney - money, inFlight);
        purchases += prices[i].size();
        for (const int32_t price : prices[i]) {
            allShares += price / 2;
            highestPrice = std::max(highestPrice, price);
        }
    }
    EXPECT_GT(purchases, 0u) << "no purchase was made before the kill";

    // Every file left behind loads, whole, and no two accounts share a user id.
    std::set<int32_t> ids;
    std::map<std::string, int32_t> onDisk;  // account name -> user id
    std::vector<std::filesystem::path> unfinished;  // a replacement cut short by the kill
    std::vector<std::string> notIndexed;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "users")) {
        if (entry.path().extension() != ".usr") {
            unfinished.push_back(entry.path());
            continue;
        }
        ServerPlayer player(0, CurrentCalendarTime());
        const std::string stem = entry.path().stem().string();
        player.SetAccountName(stem.c_str());
        ASSERT_TRUE(LoadUser(entry.path(), player)) << entry.path();
        EXPECT_EQ(UserFileText(player), server.ReadFile("users/" + entry.path().filename().string()))
            << "not a whole file: " << entry.path();
        EXPECT_TRUE(ids.insert(static_cast<int32_t>(player.userId_)).second) << "user id " << player.userId_ << " twice";
        // The user file is written before the index entry: a kill between the two leaves an
        // account the index does not name yet, which its next login adds.
        if (IsNameFree(player.accountName_, folder.string() + "/")) notIndexed.push_back(player.accountName_);
        onDisk[player.accountName_] = static_cast<int32_t>(player.userId_);
        if (stem.rfind("saver", 0) == 0) {
            // The potion is in one of the two slots it moved between; nothing was lost or doubled.
            int occupied = 0;
            for (const ItemSlot& item : player.items_) occupied += item.IsOccupied() ? 1 : 0;
            EXPECT_EQ(occupied, 2) << stem;
            EXPECT_TRUE(player.items_[1].IsOccupied() != player.items_[2].IsOccupied()) << stem;
        }
    }

    // Every saver survived, and so did every account confirmed two seconds before the kill.
    int burstLost = 0;
    for (const auto& [name, account] : accounts) {
        const auto found = onDisk.find(name);
        if (found == onDisk.end()) {
            ++burstLost;
            EXPECT_LT(killed - account.confirmed, std::chrono::seconds(2)) << name << " lost";
            continue;
        }
        EXPECT_EQ(found->second, account.userId) << name;
    }
    std::printf("%zu accounts, %d created just before the kill were not yet on disk\n", accounts.size(),
                burstLost);

    // The restarted server loads them, with the same ids, and still creates accounts.
    ASSERT_TRUE(server.Start()) << server.Log();
    {
        // The designer, away during every sale, is paid what the buyers' files show they
        // paid (and at most the sales that were in flight on top of it).
        TestClient maker(server.Port());
        ASSERT_EQ(maker.Login("Maker", "pw").id, kMsgStartPlaying) << server.Log();
        maker.Drain(1500);  // credits come with the event delivery, every 2 s of game time
        int32_t paid = -1;
        for (const Received& message : maker.Since(0, kMsgMoney)) paid = message.As<MoneyMessage>().money;
        EXPECT_GE(paid, owed) << "design credits lost in the crash";
        EXPECT_LE(paid, allShares + kBuyers * (highestPrice / 2 + 1)) << "design credits paid more than once";
        std::printf("%zu purchases confirmed; the designer was paid %d, the buyers' files show %lld owed\n",
                    purchases, paid, static_cast<long long>(owed));
    }
    for (const auto& path : unfinished) EXPECT_FALSE(std::filesystem::exists(path)) << "left over: " << path;
    for (const auto& [name, userId] : onDisk) {
        if (name == "Maker") continue;  // logged in above
        TestClient client(server.Port());
        const Received reply = client.Login(name, "pw");
        ASSERT_EQ(reply.id, kMsgStartPlaying) << name << " code " << RefusalCode(reply) << "\n" << server.Log();
        EXPECT_EQ(reply.As<StartPlayingMessage>().userId, userId) << name;
    }
    // An account lost with the crash can be created again (the index never names an account
    // whose file did not reach the disk); its id is never one handed out before.
    for (const auto& [name, account] : accounts) {
        if (onDisk.count(name)) continue;
        TestClient client(server.Port());
        const Received reply = client.Login(name, "pw");
        ASSERT_EQ(reply.id, kMsgStartPlaying) << name << " code " << RefusalCode(reply) << "\n" << server.Log();
        const int32_t userId = reply.As<StartPlayingMessage>().userId;
        EXPECT_EQ(ids.count(userId), 0u) << "user id " << userId << " handed out again";
    }
    // The logins above put the accounts the index missed into it.
    if (!notIndexed.empty()) std::printf("%zu accounts were missing from the name index\n", notIndexed.size());
    ASSERT_EQ(server.Stop(SIGTERM), 0);
    for (const std::string& name : notIndexed) {
        EXPECT_FALSE(IsNameFree(name.c_str(), folder.string() + "/")) << name << " still not in the index";
    }
    ASSERT_TRUE(server.Start()) << server.Log();
    EXPECT_EQ(FreshLoginProblem(server), "");
}

// The names in every index file of the folder.
std::vector<std::string> IndexedNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    if (!std::filesystem::exists(folder / "names")) return names;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "names")) {
        std::ifstream file(entry.path());
        for (std::string line; std::getline(file, line) && line != kNameIndexEnd;) names.push_back(line);
    }
    return names;
}

// Accounts made as fast as three clients can, and a kill at a random moment: no name the
// index holds may lack its user file (the name could never be used again). Runs
// WENLOW_CRASH_RUNS times (3 unless set; 50 for a long run).
TEST(CrashDuringAccountCreation, NoNameIsTakenWithoutItsAccount) {
    const char* runsSetting = std::getenv("WENLOW_CRASH_RUNS");
    const int runs = runsSetting ? std::max(1, std::atoi(runsSetting)) : 3;
    const unsigned seed = static_cast<unsigned>(Clock::now().time_since_epoch().count());
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    size_t created = 0, checked = 0;
    const auto started = Clock::now();
    for (int run = 0; run < runs; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        ServerProcess server({{"startingPet.dat", DesignBlock("Starter", -1)}});
        ASSERT_TRUE(server.Start()) << server.Log();
        std::atomic<bool> stop{false};
        std::atomic<size_t> made{0};
        std::vector<std::thread> creators;
        for (int t = 0; t < 3; ++t) {
            creators.emplace_back([&, t] {
                std::vector<std::unique_ptr<TestClient>> keep;
                for (int n = 0; !stop; ++n) {
                    keep.push_back(std::make_unique<TestClient>(server.Port()));
                    if (keep.back()->Login("Crash" + std::to_string(t) + "n" + std::to_string(n), "pw").id !=
                        kMsgStartPlaying) {
                        break;
                    }
                    ++made;
                }
            });
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(200, 1200)(random)));
        server.Kill();
        stop = true;
        for (std::thread& creator : creators) creator.join();
        created += made;
        const std::filesystem::path folder = server.Folder();
        for (const std::string& name : IndexedNames(folder)) {
            ++checked;
            EXPECT_TRUE(std::filesystem::exists(folder / UserFilePath(name.c_str()))) << name << " taken, no account";
        }
    }
    std::printf("%d runs, %zu accounts made, %zu indexed names checked, %.1f s\n", runs, created, checked,
                std::chrono::duration<double>(Clock::now() - started).count());
}

}  // namespace
