// The server core run in-process over the in-memory endpoint with a test clock: the seen
// table's limit, event delivery and the idle kick.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "base/c_random.h"
#include "base/deadline_timer.h"
#include "net/memory_endpoint.h"
#include "net/message_names.h"
#include "server/flx_server.h"
#include "server/markov_chat_brain.h"
#include "server/password_hash.h"
#include "server/rudoze_vizo_store.h"
#include "server/user_file.h"
#include "tests/server/in_process_server.h"
#include "tests/server/server_harness.h"
#include "tests/server/user_files.h"
#include "tests/support/captured_log.h"
#include "tests/support/whole_file.h"

namespace {
// A brain that answers every line with the same text and remembers what it heard.
class EchoBrain : public ChatBrain {
public:
    explicit EchoBrain(std::vector<std::string>* heard) : heard_(heard) {}
    Text LearnAndReply(const char* cleanedLine) override {
        heard_->push_back(cleanedLine);
        return Text("nice to meet you");
    }
    bool Save(const char*) override { return true; }

private:
    std::vector<std::string>* heard_;
};

class ServerCore : public InProcessServerTest {
protected:
    ServerServices MakeServices() override {
        ServerServices services;
        services.brain = std::make_unique<EchoBrain>(&heard_);
        return services;
    }

    void WriteUser(const std::string& name, int userId, const std::string& passwordLine, int money = 0) {
        UserFileFields account;
        account.name = name;
        account.password = passwordLine;
        account.userId = userId;
        account.money = money;
        account.occupiedPet = true;
        std::string lower = name;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::ofstream(Path("users/" + lower + ".usr")) << UserFile(account);
    }

    void LogIn(const std::vector<std::pair<int32_t, std::string>>& players) { ConnectAndLogIn(players); }
    // A clean shutdown and a new server on the same folder.
    void Restart() {
        server_.reset();
        server_ = std::make_unique<FLXServer>(ServerEnvironment{endpoint_, clock_, random_, DataFolder(folder_)},
                                              registry_, MakeServices());
    }
    // Ticks until the password work started so far is done.
    void FinishPasswordWork() {
        for (int i = 0; i < 20000 && server_->PendingLogins() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            TickAfter(1);
        }
        TickAfter(1);
    }
    int32_t LastMoneySentTo(int32_t id) {
        int32_t money = -1;
        for (const Received& message : SentTo(id)) {
            if (message.id == kMsgMoney) money = message.As<MoneyMessage>().money;
        }
        return money;
    }

    void TickAfter(uint32_t milliseconds) {
        clock_.Advance(milliseconds);
        server_->Tick();
    }

    // Payloads sent to one connection, taken from the endpoint's record.
    std::vector<Received> SentTo(int32_t id) {
        for (auto& sent : endpoint_.TakeSent()) sent_.push_back(std::move(sent));
        return MessagesTo(sent_, id);
    }
    void ForgetSent() {
        endpoint_.TakeSent();
        sent_.clear();
    }

    std::vector<MemoryEndpoint::SentPayload> sent_;
    std::vector<std::string> heard_;
};

// Hashes made at a test's cost while it lives: tests about something else than the password cost
// would otherwise spend seconds hashing at the servers' cost on a busy machine.
struct CheapPasswordHashes {
    CheapPasswordHashes() { SetPasswordHashCostForTests(1, 8192); }
    ~CheapPasswordHashes() { SetPasswordHashCostForTests(2, 19u << 20); }
};

TEST_F(ServerCore, SeenTableHoldsAHundredPlayersAndAnnouncesTheNextWhenOneLeaves) {
    // A hundred logins at the servers' password cost take seconds of hashing on a busy machine;
    // this test is about the seen table, not the hashing.
    CheapPasswordHashes cheapHashes;
    const std::string hash = HashPassword("pw");
    std::vector<std::pair<int32_t, std::string>> players;
    for (int i = 0; i < 102; ++i) {
        const std::string name = "Walker" + std::to_string(i);
        WriteUser(name, 100 + i, hash);
        players.emplace_back(10 + i, name);
    }
    LogIn(players);
    ASSERT_EQ(server_->FarmList().Count(), 102);
    ForgetSent();
    for (const auto& [id, name] : players) {
        endpoint_.Deliver(id, Encode(FarmWorldMoveMessage{.direction = 1, .petSlot = 0}));
    }
    server_->Tick();  // the moves, and each mover's first visibility update
    ASSERT_EQ(server_->WorldList().Count(), 102);
    TickAfter(1001);
    std::vector<int32_t> announced;
    for (const Received& message : SentTo(10)) {
        if (message.id != kMsgPlayerArrives) continue;
        const int32_t player = message.As<PlayerArrivesMessage>().connectionId;
        if (player != 0) announced.push_back(player);
    }
    ASSERT_EQ(announced.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(announced[static_cast<size_t>(i)], 10 + i);

    // One of the seen players leaves: it is withdrawn and the 101st is announced.
    ForgetSent();
    endpoint_.DeliverLocal(15, kMsgClose);
    TickAfter(1001);
    std::vector<std::pair<MessageId, int32_t>> changes;
    for (const Received& message : SentTo(10)) {
        if (message.id == kMsgPlayerLeaves) {
            changes.emplace_back(message.id, message.As<PlayerLeavesMessage>().connectionId);
        } else if (message.id == kMsgPlayerArrives) {
            changes.emplace_back(message.id, message.As<PlayerArrivesMessage>().connectionId);
        }
    }
    const std::vector<std::pair<MessageId, int32_t>> expected = {{kMsgPlayerLeaves, 15}, {kMsgPlayerArrives, 110}};
    EXPECT_EQ(changes, expected);
}

TEST_F(ServerCore, DesignSaleWaitsForTheOwnerAndFriendNewsWaitsForAnyone) {
    WriteUser("Designer", 700, "pw", 10);  // a plain password still logs in
    server_->QueueEvent(700, ServerEvent::kDesignSale, 6, 0, "");
    server_->QueueEvent(701, ServerEvent::kFriendLoggedOn, 0, 0, "Pal");
    for (int i = 0; i < 3; ++i) TickAfter(2100);
    EXPECT_EQ(server_->Events().size(), 2u);

    LogIn({{40, "Designer"}});
    TickAfter(2100);
    bool told = false;
    int32_t money = 0;
    for (const Received& message : SentTo(40)) {
        if (message.id == kMsgCchat && message.ChatText() == "** Someone purchased one of your pet designs!  You made $6!") {
            told = true;
        }
        if (message.id == kMsgMoney) money = message.As<MoneyMessage>().money;
    }
    EXPECT_TRUE(told);
    EXPECT_EQ(money, 16);
    EXPECT_TRUE(server_->Events().empty());
}

// The designer's half of a sale made while the designer is away is kept in a file until it
// is paid, and leaves the file once the designer's user file holding it is on disk.
TEST_F(ServerCore, ACreditForAnAbsentDesignerOutlivesARestartAndIsPaidOnce) {
    server_.reset();  // the files below are read at the start
    WriteUser("Designer", 700, "pw", 10);
    std::ofstream(Path("users/buyer.usr")) << [] {
        UserFileFields buyer;
        buyer.name = "Buyer";
        buyer.password = "pw";
        buyer.userId = 600;
        buyer.money = 100;
        return UserFile(buyer);  // no pet: the farm has room
    }();
    std::ofstream(Path(kVizoFileName)) << "0.340000\n30\n700\n1 1.000000 1.000000 1.000000 0\nSold\n"
                                          "7 0 0 0 1.000000 0.000000 1.000000 0\n0\n4 0\n2026 1 2 5 10 11 12 13\n0\n";
    Restart();
    LogIn({{40, "Buyer"}});
    endpoint_.Deliver(40, Encode(RequestNewPetMessage{.bookId = 30}));
    TickAfter(2100);
    EXPECT_EQ(LastMoneySentTo(40), 86);  // 4 sales: the price is 14, the designer's half 7
    server_->FlushSaves();
    EXPECT_EQ(ReadWholeFile(Path(kDesignCreditsFileName)), "0.340000\n700 7\n0\n");

    Restart();
    ForgetSent();
    LogIn({{41, "Designer"}});
    TickAfter(2100);
    EXPECT_EQ(LastMoneySentTo(41), 17);
    server_->FlushSaves();
    TickAfter(2100);
    server_->FlushSaves();
    EXPECT_EQ(ReadWholeFile(Path(kDesignCreditsFileName)), "0.340000\n0\n");

    Restart();
    ForgetSent();
    LogIn({{42, "Designer"}});
    TickAfter(2100);
    EXPECT_EQ(LastMoneySentTo(42), 17);
}

// The brain's file is written on a thread of its own: a line heard meanwhile is answered at
// once but learnt only after the save, so the file holds the brain as it was when the save
// began, and the line goes into the next one.
TEST(ChatBrainSave, WritesTheBrainAsItWasWhenTheSaveBegan) {
    const std::string folder = std::string(WENLOW_BINARY_DIR) + "/test-brain-save-" + std::to_string(getpid());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/markov-brain0.dat";
    auto brain = std::make_unique<MarkovChatBrain>(folder + "/");
    for (int i = 0; i < 20000; ++i) brain->Brain().learnLine("the pet number " + std::to_string(i) + " likes red potions");
    const std::string saved = brain->Brain().brainText();
    EXPECT_TRUE(brain->Save(path.c_str()));
    EXPECT_FALSE(brain->LearnAndReply("zebras like purple potions").IsEmpty());
    ASSERT_TRUE(brain->Flush());
    EXPECT_EQ(ReadWholeFile(path), saved);
    EXPECT_NE(brain->Brain().FindWord("zebras"), nullptr) << "the line heard during the save was not learnt";

    const std::string later = brain->Brain().brainText();
    EXPECT_TRUE(brain->Save(path.c_str()));
    brain.reset();  // the save under way is on disk once the brain is gone
    EXPECT_EQ(ReadWholeFile(path), later);
    std::filesystem::remove_all(folder);
}

TEST(PasswordLines, WhichAreMadeAgain) {
    EXPECT_FALSE(PasswordNeedsRehash(HashPassword("pw")));
    EXPECT_GE(PasswordHashMemory(), 19u << 20);
    EXPECT_GE(PasswordHashPasses(), 2u);
    for (const std::string& line : {std::string("pw"), HashPasswordWithCost("pw", 2, 1u << 20),
                                    HashPasswordWithCost("pw", 1, 19u << 20), std::string("$argon2id$garbled")}) {
        EXPECT_TRUE(PasswordNeedsRehash(line)) << line;
    }
}

// A plain password or a hash of an older, cheaper cost is hashed again at the next login
// that matches; a hash of today's cost is left as it is.
TEST_F(ServerCore, AWeakerPasswordLineIsHashedAgainAtTheNextLogin) {
    const std::string current = HashPassword("pw");
    const std::vector<std::pair<std::string, std::string>> accounts{
        {"Plain", "pw"}, {"Cheap", HashPasswordWithCost("pw", 2, 1u << 20)}, {"Current", current}};
    int id = 300;
    for (const auto& [name, line] : accounts) WriteUser(name, id++, line);
    LogIn({{30, "Plain"}, {31, "Cheap"}, {32, "Current"}});
    FinishPasswordWork();  // and the saves the new lines asked for
    server_->FlushSaves();
    for (const auto& [name, line] : accounts) {
        ServerPlayer saved(0, CurrentCalendarTime());
        saved.SetAccountName(name.c_str());
        ASSERT_TRUE(ReadUserFile(Path("users/" + UserFilePath(name.c_str()).substr(6)), saved, CurrentCalendarTime()));
        EXPECT_FALSE(PasswordNeedsRehash(saved.passwordLine_)) << name;
        EXPECT_TRUE(PasswordMatches(saved.passwordLine_, "PW")) << name;
        if (name == "Current") {
            EXPECT_EQ(saved.passwordLine_, current);
        }
    }
}

TEST_F(ServerCore, ShutdownWritesTheBookEvenWhenNothingChanged) {
    server_->Tick();
    ASSERT_FALSE(std::filesystem::exists(Path(kVizoFileName)));
    server_.reset();
    EXPECT_EQ(ReadWholeFile(Path(kVizoFileName)), "0.340000\n0\n");
}

// An account file of other capitals is replaced by the lower-case file at the first save,
// which removes the old one (with its password in the clear) once the new one is on disk.
TEST_F(ServerCore, AnAccountFileOfOtherCapitalsIsReplacedByOneLowerCaseFile) {
    CheapPasswordHashes cheapHashes;  // the plain password is hashed at the login; under a sanitizer that is slow
    UserFileFields account;
    account.name = "Oldie";
    account.password = "pw";
    account.userId = 42;
    account.money = 77;
    std::ofstream(Path("users/Oldie.usr")) << UserFile(account);
    server_.reset();  // the folder is listed when the server starts
    server_ = std::make_unique<FLXServer>(ServerEnvironment{endpoint_, clock_, random_, DataFolder(folder_)},
                                          registry_, MakeServices());
    LogIn({{40, "OLDIE"}});
    server_->FlushSaves();
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(Path("users"))) {
        files.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(files, std::vector<std::string>{"oldie.usr"});
    ServerPlayer saved(0, CurrentCalendarTime());
    saved.SetAccountName("oldie");
    ASSERT_TRUE(ReadUserFile(Path("users/oldie.usr"), saved, CurrentCalendarTime()));
    EXPECT_EQ(saved.userId_, 42u);
    EXPECT_EQ(saved.money_, 77);
    EXPECT_TRUE(IsPasswordHash(saved.passwordLine_));
}

// Two files of one account that differ in capitals (a crash between the new file and the
// removal of the old, or a file copied in): the start keeps the newer and says so.
TEST_F(ServerCore, OfTwoFilesOfOneAccountTheNewerIsKept) {
    struct Case {
        const char* newer;
        const char* older;
    };
    for (const Case& c : {Case{"twin.usr", "Twin.usr"}, Case{"TWIN.usr", "twin.usr"}}) {
        SCOPED_TRACE(c.newer);
        server_.reset();
        std::filesystem::remove_all(Path("users"));
        std::filesystem::create_directories(Path("users"));
        UserFileFields account;
        account.name = "Twin";
        account.password = "pw";
        account.money = 1;
        std::ofstream(Path(std::string("users/") + c.older)) << UserFile(account);
        account.money = 2;
        std::ofstream(Path(std::string("users/") + c.newer)) << UserFile(account);
        const auto past = std::filesystem::last_write_time(Path(std::string("users/") + c.newer)) - std::chrono::hours(1);
        std::filesystem::last_write_time(Path(std::string("users/") + c.older), past);

        CapturedLog log;
        server_ = std::make_unique<FLXServer>(ServerEnvironment{endpoint_, clock_, random_, DataFolder(folder_)},
                                              registry_, MakeServices());
        EXPECT_TRUE(log.Contains("two files for the account 'twin.usr'")) << log.Text();
        EXPECT_TRUE(std::filesystem::exists(Path(std::string("users/") + c.newer)));
        EXPECT_FALSE(std::filesystem::exists(Path(std::string("users/") + c.older)));
        ForgetSent();
        LogIn({{40, "twin"}});
        int32_t money = -1;
        for (const Received& message : SentTo(40)) {
            if (message.id == kMsgMoney) money = message.As<MoneyMessage>().money;
        }
        EXPECT_EQ(money, 2);
        endpoint_.DeliverLocal(40, kMsgClose);
        server_->Tick();
    }
}

// One tick takes at most its budget from the receive queue. A connection's messages keep
// their order across ticks ("accept" first), and a player whose idle time ran out is not
// closed while its "sHeartbeat" still waits in the queue.
TEST_F(ServerCore, ABudgetedPumpKeepsOrderAndSparesAPlayerWhoseHeartbeatWaits) {
    WriteUser("Sleepy", 800, "pw");
    LogIn({{60, "Sleepy"}});
    ASSERT_NE(server_->FindAnywhere(60), nullptr);
    server_->SetPumpBudget(PumpBudget{10, std::chrono::microseconds::max()});
    clock_.Advance(179000);
    for (int i = 0; i < 25; ++i) endpoint_.Deliver(60, Encode(GetPortInfoMessage{}));
    endpoint_.Deliver(60, Encode(SHeartbeatMessage{}));
    // A new connection whose "accept" and "namePass" fall into different ticks.
    for (int i = 0; i < 3; ++i) endpoint_.Deliver(60, Encode(GetPortInfoMessage{}));
    endpoint_.DeliverLocal(61, kMsgAccept);
    endpoint_.Deliver(61, MakeNamePass("Newcomer", "pw"));
    clock_.Advance(2000);  // Sleepy's 180 s are up
    ForgetSent();

    server_->Tick();
    EXPECT_EQ(endpoint_.ReceiveQueue().Count(), 21);
    EXPECT_NE(server_->FindAnywhere(60), nullptr) << "closed as idle with its heartbeat queued";
    for (int i = 0; i < 3; ++i) server_->Tick();
    EXPECT_TRUE(endpoint_.ReceiveQueue().IsEmpty());
    FinishPasswordWork();
    EXPECT_NE(server_->FindAnywhere(60), nullptr);
    const ServerPlayer* newcomer = server_->FindAnywhere(61);
    ASSERT_NE(newcomer, nullptr);
    EXPECT_TRUE(newcomer->IsLoggedIn());

    // With nothing queued, the idle check runs again.
    TickAfter(181000);
    EXPECT_EQ(server_->FindAnywhere(60), nullptr);
}

TEST_F(ServerCore, IdleKickSparesConnectionsThatNeverLoggedIn) {
    WriteUser("Idler", 800, "pw");
    endpoint_.DeliverLocal(50, kMsgAccept);  // never logs in
    LogIn({{51, "Idler"}});
    ASSERT_TRUE(server_->FarmList().Find(51)->IsLoggedIn());
    TickAfter(179 * 1000);
    EXPECT_NE(server_->FarmList().Find(51), nullptr);
    ForgetSent();
    TickAfter(2000);
    EXPECT_EQ(server_->FarmList().Find(51), nullptr);
    const auto sent = SentTo(51);
    EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [](const Received& m) { return m.id == kMsgClose; }));
    // The kicked connection is closed once its "close" has gone out; the other stays open.
    EXPECT_EQ(endpoint_.ClosedIds(), std::vector<int32_t>{51});
    TickAfter(1000 * 1000);
    EXPECT_NE(server_->FarmList().Find(50), nullptr);
    EXPECT_EQ(endpoint_.ClosedIds(), std::vector<int32_t>{51});
    // Its log-off went into the history.
    EXPECT_STREQ(server_->LogOff(0).name_, "Idler");
}
TEST_F(ServerCore, TheNonPlayerPetHearsOnlyLinesSaidNearIt) {
    WriteUser("Near", 61, "pw");
    WriteUser("Far", 62, "pw");
    LogIn({{61, "Near"}, {62, "Far"}});
    for (int32_t id : {61, 62}) endpoint_.Deliver(id, Encode(FarmWorldMoveMessage{.direction = 1, .petSlot = 0}));
    endpoint_.Deliver(61, MakeWorldPos(1800.0f, 1300.0f));
    endpoint_.Deliver(62, MakeWorldPos(1800.0f, 1250.0f));  // 400 units away: not heard
    endpoint_.Deliver(62, MakeChat("too far"));
    endpoint_.Deliver(61, MakeChat("hello, pet %"));
    endpoint_.Deliver(61, MakeChat("/who"));
    ForgetSent();
    server_->Tick();
    EXPECT_EQ(heard_, std::vector<std::string>{"hello, pet -"});
    int replies = 0;
    for (const Received& message : SentTo(62)) replies += message.id == kMsgCchat && message.ChatText() == "Dododuz says, nice to meet you";
    EXPECT_EQ(replies, 1);
}
TEST_F(ServerCore, ShortAndGarbledMessagesAreDroppedWithoutHarm) {
    WriteUser("Walker", 71, "pw", 50);
    WriteUser("Farmer", 72, "pw", 50);
    LogIn({{71, "Walker"}, {72, "Farmer"}});
    endpoint_.Deliver(71, Encode(FarmWorldMoveMessage{.direction = 1, .petSlot = 0}));
    server_->Tick();
    ASSERT_NE(server_->WorldList().Find(71), nullptr);

    CRandom random(99);
    for (const MessageName& entry : kMessageNames) {
        if (entry.handledBy == MessageSide::Client || entry.id == kMsgAccept || entry.id == kMsgClose) continue;
        for (int length = 4; length <= 64; length += 3) {
            for (int32_t sender : {71, 72, 999}) {
                std::vector<uint8_t> payload(static_cast<size_t>(length));
                for (uint8_t& byte : payload) byte = static_cast<uint8_t>(random.Next());
                for (int i = 0; i < 4; ++i) payload[static_cast<size_t>(i)] = static_cast<uint8_t>(entry.id >> (8 * i));
                endpoint_.Deliver(sender, payload.data(), length);
            }
        }
        server_->Tick();
    }
    TickAfter(1001);
    // Both players are still there and still logged in.
    const ServerPlayer* walker = server_->FindAnywhere(71);
    const ServerPlayer* farmer = server_->FindAnywhere(72);
    ASSERT_NE(walker, nullptr);
    ASSERT_NE(farmer, nullptr);
    EXPECT_TRUE(farmer->IsLoggedIn());
}

TEST(UserFileReading, AFileCutShortAnywhereLoadsWhatItHolds) {
    UserFileFields account;
    account.name = "Cut";
    account.password = "pw";
    account.money = 12;
    account.banFlag = 1;
    account.banTime = "2999 1 1 2 0 0 0 0";
    account.items = {{0, {1, 2}}};
    const std::string whole = UserFile(account);
    for (size_t cut = 0; cut <= whole.size(); cut += 7) {
        ServerPlayer player(1, CurrentCalendarTime());
        player.SetAccountName("Cut");
        const bool read = ReadUserFileText(whole.substr(0, cut), player, CurrentCalendarTime());
        if (!read) continue;
        EXPECT_STREQ(player.accountName_, "Cut");
        // A file that ends before its ban flag leaves the player unbanned.
        if (cut < whole.find("\n1\n", whole.find("2999"))) {
            EXPECT_EQ(player.banFlag_, 0) << cut;
        }
    }
    ServerPlayer player(1, CurrentCalendarTime());
    player.SetAccountName("cut");
    ASSERT_TRUE(ReadUserFileText(whole, player, CurrentCalendarTime()));
    EXPECT_STREQ(player.accountName_, "Cut");  // the file's spelling wins
    EXPECT_EQ(player.banFlag_, 1);
    EXPECT_EQ(player.money_, 12);
    EXPECT_EQ(UserFileText(player), whole);
}
}  // namespace
