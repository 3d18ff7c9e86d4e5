// Accounts and login against the real game-server over loopback TCP.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <csignal>

#include "net/message_names.h"
#include "tests/server/server_harness.h"
#include "tests/server/user_files.h"

namespace {
// The starting-pet file given to every LoginTest server as startingPet.dat.
const std::string kStartingPet = DesignBlock("Starter", -1);

// Builds a stored account with password "right" that nobody is logged into at the start. It is
// used for the wrong-password refusal and later for a successful login after that refusal.
std::string OfflineUser() {
    UserFileFields account;
    account.name = "Offline";
    account.password = "right";
    return UserFile(account);
}

// Each test gets a fresh server process seeded with three files: the starting pet, the Offline
// account, and a name index listing "Taken". The test expects "TAKEN" to be refused even though no
// user file exists for it.
class LoginTest : public ::testing::Test {
protected:
    // An assertion in SetUp stops the test before any client connects if the server fails to
    // start, and prints the server's log.
    void SetUp() override { ASSERT_TRUE(server_.Start()) << server_.Log(); }
    ServerProcess server_{{{"startingPet.dat", kStartingPet},
                           {"users/offline.usr", OfflineUser()},
                           {"names/ta-names.dat", "Taken\n************************************\n"}}};
};

TEST_F(LoginTest, NewAccountGetsStateInOrderAndAHashedUserFile) {
    TestClient client(server_.Port());
    ASSERT_TRUE(client.IsOpen());
    // The order check and every Since call read the client's log from this index on, and the
    // expected order begins with the plain-text greeting.
    const size_t mark = client.Mark();
    const Received reply = client.Login("Tester1", "Secret");
    ASSERT_EQ(reply.id, kMsgStartPlaying) << server_.Log();
    const StartPlayingMessage start = reply.As<StartPlayingMessage>();
    EXPECT_EQ(start.userId, 1);  // the first account
    EXPECT_EQ(start.connectionId, client.ConnectionId());
    EXPECT_EQ(start.level, ToInt(AccountLevel::Player));
    // Waiting for the join notice ensures the whole login burst, which ends in a chat message, has
    // been read before the log is inspected.
    client.WaitForChat("** NEW PLAYER Tester1 has joined.");

    std::vector<MessageId> ids;
    for (size_t i = mark; i < client.Log().size(); ++i) ids.push_back(client.Log()[i].id);
    const std::vector<MessageId> expected = {kMsgPlainTextGreeting, kMsgConnected,  kMsgStartPlaying, kMsgGetPetLibIDs,
                                             kMsgInventoryChange,   kMsgGetFarmPet, kMsgMoney,        kMsgCchat};
    ASSERT_GE(ids.size(), expected.size());
    // Only the first expected.size() ids are compared, so further messages after the burst do not
    // fail the check. The cast gives the iterator offset a signed type.
    EXPECT_EQ(std::vector<MessageId>(ids.begin(), ids.begin() + static_cast<long>(expected.size())), expected);

    const auto inventory = client.Since(mark, kMsgInventoryChange).at(0).As<InventoryChangeMessage>();
    EXPECT_EQ(inventory.replace, 1);
    // The inventory is a full replacement of 30 entries whose slots run 0 to 29 in order, with a
    // Brew in slot 0 and a Tonic in slot 11.
    ASSERT_EQ(inventory.entries.size(), 30u);
    for (int i = 0; i < 30; ++i) ASSERT_EQ(inventory.entries[static_cast<size_t>(i)].slot, i);
    EXPECT_EQ(inventory.entries[0].item.kind_, static_cast<int8_t>(ItemKind::Brew));
    EXPECT_EQ(inventory.entries[11].item.kind_, static_cast<int8_t>(ItemKind::Tonic));
    EXPECT_EQ(client.Since(mark, kMsgGetFarmPet).at(0).As<GetFarmPetMessage>().slot, 0);

    // Waits until the user file holds an argon2id hash, so the checks do not race the server's
    // save.
    const std::string file = server_.WaitForFileWith("users/tester1.usr", "$argon2id$");
    EXPECT_EQ(file.rfind("0.340000\n1 0\nTester1\n$argon2id$", 0), 0u) << file;
    EXPECT_EQ(file.find("Secret"), std::string::npos);
    // The name index is written after the user file, never before it.
    EXPECT_NE(server_.WaitForFileWith("names/te-names.dat", "Tester1").find("Tester1"), std::string::npos);
    EXPECT_TRUE(server_.FileExists("log"));
}

TEST_F(LoginTest, ReturningPlayerWithOtherCapitalsFindsTheSameAccount) {
    {
        TestClient first(server_.Port());
        // The inner scope destroys first, closing its connection before the second login is tried.
        ASSERT_EQ(first.Login("Tester1", "Secret").id, kMsgStartPlaying);
    }
    TestClient again(server_.Port());
    // The first connection's close may still be on its way: retry while the name is online.
    Received reply;
    // Makes up to 20 attempts 100 ms apart, about 2 s in all, for the server to see the close. Any
    // reply other than an already-online refusal ends the loop and is checked below.
    for (int attempt = 0; attempt < 20; ++attempt) {
        // Both name and password differ in case from the first login, and the test expects them to
        // open the same account, user id 1.
        reply = again.Login("tESTER1", "SECRET");
        if (RefusalCode(reply) != ToInt(DisconnectCode::AlreadyOnline)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_EQ(reply.id, kMsgStartPlaying);
    EXPECT_EQ(reply.As<StartPlayingMessage>().userId, 1);
    // A returning player's notice lacks the NEW PLAYER prefix that the first login produced.
    again.WaitForChat("** Tester1 has joined.");
}

TEST_F(LoginTest, RefusalsCarryTheirCodes) {
    {
        TestClient owner(server_.Port());
        ASSERT_EQ(owner.Login("Bill1", "pw").id, kMsgStartPlaying);
        // Waiting for Money, the last of the login state, makes Bill1 fully online before the
        // refusals are tried.
        owner.WaitFor(kMsgMoney);

        struct Case {
            std::string name;
            std::string password;
            float version;
            int code;
        };
        // Each case opens its own connection and expects a DisconnectOrder with the given code.
        // The two non-current client versions share one code. Empty, slash, dot-leading, colon and
        // 990-character names share another with the empty password. BILL1 and Bi11l are expected
        // to get the same code while Bill1 is online.
        const Case cases[] = {
            {"Someone", "pw", 0.33f, 6},
            {"Someone", "pw", 0.35f, 6},
            {"", "pw", kClientVersion, 2},
            {"Someone", "", kClientVersion, 2},
            {"a/b", "pw", kClientVersion, 2},
            {".hidden", "pw", kClientVersion, 2},
            {"a:b", "pw", kClientVersion, 2},
            {"Offline", "wrong", kClientVersion, 3},
            {"BILL1", "pw", kClientVersion, 5},
            {"TAKEN", "pw", kClientVersion, 4},
            {"Bi11l", "pw", kClientVersion, 5},
            {std::string(990, 'x'), "pw", kClientVersion, 2},
        };
        for (const Case& c : cases) {
            TestClient client(server_.Port());
            const Received reply = client.Login(c.name, c.password, c.version);
            ASSERT_EQ(reply.id, kMsgDisconnectOrder) << c.name;
            // The name is cut to 20 characters in the failure message, so the 990-character case
            // stays readable.
            EXPECT_EQ(reply.As<DisconnectOrderMessage>().code, c.code) << c.name.substr(0, 20) << " " << c.version;
        }
        // The owner was not disturbed.
        owner.Send(MakeChat("still here"));
        EXPECT_TRUE(owner.WaitForChat("Bill1 says, still here").id);
    }
    // Once the owner has gone the name is free again, and a refused login does not keep its
    // name taken.
    const std::pair<std::string, std::string> returning[] = {{"bill1", "pw"}, {"Offline", "right"}};
    // bill1 shows the owner's name is free once the owner leaves. Offline shows that its earlier
    // wrong-password refusal left nothing holding the name.
    for (const auto& [name, password] : returning) {
        Received reply;
        for (int tries = 0; tries < 50; ++tries) {  // the owner's close may still be on its way
            // A fresh client is made on each try, because a refused login ends with a disconnect
            // order.
            TestClient again(server_.Port());
            reply = again.Login(name, password);
            if (RefusalCode(reply) != ToInt(DisconnectCode::AlreadyOnline)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_EQ(reply.id, kMsgStartPlaying) << name;
    }
    // A handler that cannot find its sender answers code 1: "fire" needs a world player.
    TestClient farmer(server_.Port());
    ASSERT_EQ(farmer.Login("Farmer", "pw").id, kMsgStartPlaying);
    farmer.Send(Encode(FireMessage{}));
    const Received order = farmer.WaitFor(kMsgDisconnectOrder);
    ASSERT_TRUE(order.id);
    EXPECT_EQ(order.As<DisconnectOrderMessage>().code, ToInt(DisconnectCode::NotFound));
}

// Names are stored cut to 25 characters: a longer typed name is the same account, so it
// cannot open a second session of it, and it logs into that account once the first has gone.
TEST_F(LoginTest, ALongerNameIsTheSameAccountCutTo25) {
    const std::string stored = "Abcdefghijklmnopqrstuvwxy";  // 25 characters
    ASSERT_EQ(stored.size(), 25u);
    {
        TestClient owner(server_.Port());
        ASSERT_EQ(owner.Login(stored, "pw").id, kMsgStartPlaying);
        // Each typed name cuts to the stored 25 characters. For example, stored + "Zed" is 28
        // characters whose first 25 are stored, and the all-capitals one differs only in case. So
        // all three are expected to be refused as already online.
        for (const std::string& typed : {stored + "z", stored + "Zed", "ABCDEFGHIJKLMNOPQRSTUVWXY" + std::string("!")}) {
            TestClient second(server_.Port());
            EXPECT_EQ(RefusalCode(second.Login(typed, "pw")), ToInt(DisconnectCode::AlreadyOnline)) << typed;
        }
        owner.Send(MakeChat("still here"));
        EXPECT_TRUE(owner.WaitForChat(stored + " says, still here").id);
    }
    Received reply;
    for (int tries = 0; tries < 50; ++tries) {  // the owner's close may still be on its way
        TestClient again(server_.Port());
        // stored + "extra" is 30 characters. Cut to 25 it names the same account, hence user id 1
        // below.
        reply = again.Login(stored + "extra", "pw");
        if (RefusalCode(reply) != ToInt(DisconnectCode::AlreadyOnline)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(reply.id, kMsgStartPlaying);
    EXPECT_EQ(reply.As<StartPlayingMessage>().userId, 1);  // the same account, not a new one
}

TEST(LoginFiles, BansAndOldFilesAndPlainPasswords) {
    UserFileFields banned;
    banned.name = "Banned";
    banned.password = "pw";
    // A ban time ahead with the ban flag set. The test expects a temporary-ban refusal even though
    // the password is typed as "PW" against "pw".
    banned.banTime = DateFromNow(30);
    banned.banFlag = 1;
    // Copies banned's password and ban flag. Only the name, the user id and a ban time ending
    // within the minute differ, and this login is expected to succeed.
    UserFileFields almost = banned;
    almost.name = "Almost";
    almost.userId = 501;
    almost.banTime = DateFromNow(0);  // ends within the minute
    UserFileFields forever;
    forever.name = "Forever";
    forever.password = "pw";
    forever.userId = 502;
    // There is no ban time, only level 10, yet the test expects a permanent-ban refusal.
    forever.level = 10;
    UserFileFields old;
    // An old file version with a plain password. Loading it is expected to change the account as
    // the comment before client d describes.
    old.version = "0.210000";
    old.name = "OldTimer";
    old.password = "OldPass";
    old.userId = 503;
    old.money = 120;
    old.occupiedPet = true;
    old.items = {{3, {4, 9}}};  // grade 9 is limited to 7

    UserFileFields designer;
    designer.name = "Designer";
    designer.password = "pw";
    designer.userId = 504;
    designer.money = 33;
    designer.occupiedPet = true;
    designer.savedDesign = true;

    // OldTimer's file name keeps its capitals while the other four are lowercase. The login as
    // oldtimer must still find it.
    ServerProcess server({{"users/banned.usr", UserFile(banned)},
                          {"users/designer.usr", UserFile(designer)},
                          {"users/almost.usr", UserFile(almost)},
                          {"users/forever.usr", UserFile(forever)},
                          {"users/OldTimer.usr", UserFile(old)}});
    ASSERT_TRUE(server.Start());

    TestClient a(server.Port());
    Received reply = a.Login("banned", "PW");
    ASSERT_EQ(reply.id, kMsgDisconnectOrder);
    EXPECT_EQ(reply.As<DisconnectOrderMessage>().code, ToInt(DisconnectCode::TemporarilyBanned));

    TestClient b(server.Port());
    reply = b.Login("Forever", "pw");
    ASSERT_EQ(reply.id, kMsgDisconnectOrder);
    EXPECT_EQ(reply.As<DisconnectOrderMessage>().code, ToInt(DisconnectCode::PermanentlyBanned));

    TestClient c(server.Port());
    ASSERT_EQ(c.Login("Almost", "pw").id, kMsgStartPlaying);

    // Version 0.21: display name NONE, no minutes, pets and designs emptied, 50 money added;
    // the mixed-case file name is still found.
    TestClient d(server.Port());
    const size_t mark = d.Mark();
    reply = d.Login("oldtimer", "oldpass");
    ASSERT_EQ(reply.id, kMsgStartPlaying) << server.Log();
    EXPECT_EQ(reply.As<StartPlayingMessage>().userId, 503);
    // The 120 stored plus the 50 added for the old version gives 170.
    EXPECT_EQ(d.WaitFor(kMsgMoney).As<MoneyMessage>().money, 170);
    EXPECT_TRUE(d.Since(mark, kMsgGetFarmPet).empty());
    EXPECT_TRUE(d.Since(mark, kMsgGetPetDef).empty());
    // Every book id is -1 once the designs are emptied.
    for (int32_t id : d.Since(mark, kMsgGetPetLibIDs).at(0).As<GetPetLibIDsMessage>().bookIds) EXPECT_EQ(id, -1);
    d.WaitForChat("** OldTimer has joined.");

    // The plain password is rewritten hashed at the next save; the ban of Almost is cleared.
    const std::string rewritten = server.WaitForFileWith("users/oldtimer.usr", "$argon2id$");
    // The rewritten file, now under a lowercase name, starts with the current version, user id
    // 503, the name in its stored capitals and then the hash.
    EXPECT_EQ(rewritten.rfind("0.340000\n503 0\nOldTimer\n$argon2id$", 0), 0u) << rewritten;
    EXPECT_NE(rewritten.find("\nNONE\n170 "), std::string::npos);
    // The item line "4 7 0" shows the stored grade 9 cut down to 7.
    EXPECT_NE(rewritten.find("\n4 7 0\n"), std::string::npos);
    const std::string almostFile = server.WaitForFileWith("users/almost.usr", "$argon2id$");
    EXPECT_NE(almostFile.find("$argon2id$"), std::string::npos);
    // A current file: the design slot and the pet come back, in the state order.
    TestClient e(server.Port());
    const size_t start = e.Mark();
    ASSERT_EQ(e.Login("Designer", "pw").id, kMsgStartPlaying);
    e.WaitFor(kMsgMoney);
    std::vector<MessageId> order;
    // Later messages (join notices, a heartbeat) may already have been read with the state.
    for (size_t i = start; i < e.Log().size(); ++i) {
        order.push_back(e.Log()[i].id);
        // Stops at Money, the end of the login state, so later messages stay out of the
        // comparison.
        if (order.back() == kMsgMoney) break;
    }
    // With a saved design, a GetPetDef comes right after StartPlaying; the new account's order in
    // the first test has none.
    const std::vector<MessageId> expected = {kMsgPlainTextGreeting, kMsgConnected, kMsgStartPlaying, kMsgGetPetDef,
                                             kMsgGetPetLibIDs, kMsgInventoryChange, kMsgGetFarmPet, kMsgMoney};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(e.Since(start, kMsgGetPetDef).at(0).As<GetPetDefMessage>().slot, 2);
    EXPECT_EQ(e.Since(start, kMsgGetPetLibIDs).at(0).As<GetPetLibIDsMessage>().bookIds[2], 44);
    EXPECT_EQ(e.Since(start, kMsgMoney).at(0).As<MoneyMessage>().money, 33);
    // A stop by SIGTERM is expected to exit with status 0.
    EXPECT_EQ(server.Stop(SIGTERM), 0);
}

TEST(GameServerProgram, HelpAndCleanShutdown) {
    const std::string program = std::string(WENLOW_BINARY_DIR) + "/bin/game-server --help";
    // Runs the binary with --help through the shell and reads its output. pclose returning 0 means
    // the program exited with status 0.
    FILE* help = popen(program.c_str(), "r");
    ASSERT_NE(help, nullptr);
    char text[2048] = {};
    // Reads at most 2047 bytes, leaving the last byte of the zero-filled buffer untouched. Only
    // the n bytes read are searched.
    const size_t n = fread(text, 1, sizeof text - 1, help);
    EXPECT_EQ(pclose(help), 0);
    EXPECT_NE(std::string(text, n).find("--port"), std::string::npos);

    // A server with no seeded files must create its users and names directories and its log
    // itself.
    ServerProcess server;
    ASSERT_TRUE(server.Start());
    EXPECT_TRUE(server.FileExists("users"));
    EXPECT_TRUE(server.FileExists("names"));
    EXPECT_TRUE(server.FileExists("log"));
    TestClient client(server.Port());
    ASSERT_EQ(client.Login("Saver", "pw").id, kMsgStartPlaying);
    client.Send(MakeChat("hello"));
    client.WaitForChat("Saver says, hello");
    // SIGINT is expected to stop the server with status 0, leaving its tick-time summary in the
    // log and Saver's user file under a lowercase name.
    EXPECT_EQ(server.Stop(SIGINT), 0);
    EXPECT_NE(server.Log().find("FLXServer tick times (run):"), std::string::npos) << server.Log();
    EXPECT_TRUE(server.FileExists("users/saver.usr"));
}
}  // namespace
