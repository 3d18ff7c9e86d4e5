// Logins attacked from the network, against the real game-server over loopback TCP: rights
// used before the password is checked, connection events forged by a client, and password
// guessing.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>
#include <thread>

#include "net/message_names.h"
#include "net/packet.h"
#include "tests/server/server_harness.h"
#include "tests/server/user_files.h"

namespace {
std::vector<uint8_t> Packets(std::initializer_list<NetMessage> messages) {
    std::vector<uint8_t> bytes;
    for (const NetMessage& message : messages) AppendPacket(bytes, kPacketKindToServer, message.Data(), message.Length());
    return bytes;
}

class LoginSecurity : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server_.Start()) << server_.Log(); }
    std::unique_ptr<TestClient> JoinWorld(const std::string& name) { return ::JoinWorld(server_.Port(), name); }
    ServerProcess server_{{{"startingPet.dat", DesignBlock("Starter", -1)},
                           {"users/boss.usr", AdministratorFile("Boss", "right", 900)}}};
};

// An administrator's account name with a wrong password, and administrator requests in the
// same write: none of them may run with the account's rights.
TEST_F(LoginSecurity, NothingRunsWithAnAccountsRightsBeforeItsPasswordMatches) {
    auto victim = JoinWorld("Victim");
    const size_t victimMark = victim->Mark();

    TestClient attacker(server_.Port());
    attacker.WaitFor(kMsgConnected);
    attacker.SendRaw(Packets({MakeNamePass("Boss", "wrong"),
                              Encode(GazetteChangeMessage{.position = GazetteChangeMessage::kNewArticle,
                                                          .number = 1,
                                                          .body = "Forged article"}),
                              Encode(ForceFromWorldMessage{.targetId = victim->ConnectionId()}),
                              MakeChat("/ban Victim")}));
    const Received refusal = attacker.WaitFor(kMsgDisconnectOrder);
    ASSERT_TRUE(refusal.id) << server_.Log();
    EXPECT_EQ(refusal.As<DisconnectOrderMessage>().code, ToInt(DisconnectCode::WrongPassword));

    // The victim is still in the world and can talk; the Gazette holds no article.
    victim->Send(MakeChat("still walking"));
    EXPECT_TRUE(victim->WaitForChat("Victim says, still walking").id);
    EXPECT_TRUE(victim->Since(victimMark, kMsgLeaveWorld).empty());
    EXPECT_TRUE(victim->Since(victimMark, kMsgDisconnectOrder).empty());
    const size_t beforeGazette = victim->Mark();
    victim->Send(Encode(RequestGazetteMessage{.all = 1}));
    victim->Send(MakeChat("read it"));
    ASSERT_TRUE(victim->WaitForChat("Victim says, read it").id);
    for (const Received& page : victim->Since(beforeGazette, kMsgGazettePage)) {
        EXPECT_EQ(page.As<GazettePageMessage>().body.find("Forged"), std::string::npos);
    }
    EXPECT_FALSE(server_.FileExists("gazette.dat") &&
                 server_.ReadFile("gazette.dat").find("Forged") != std::string::npos);
    EXPECT_NE(server_.Log().find("which has not logged in"), std::string::npos) << server_.Log();

    // The right password still logs the administrator in, with its rights.
    TestClient boss(server_.Port());
    const Received start = boss.Login("Boss", "right");
    ASSERT_EQ(start.id, kMsgStartPlaying) << server_.Log();
    EXPECT_EQ(start.As<StartPlayingMessage>().level, ToInt(AccountLevel::Administrator));
}
// "accept" and "close" are made by the server's transport for each connection; the same
// messages sent by a client must neither reset nor remove its record.
TEST_F(LoginSecurity, ConnectionEventsSentByAClientAreDropped) {
    auto watcher = JoinWorld("Watcher");
    auto forger = JoinWorld("Forger");
    const size_t watcherMark = watcher->Mark();
    const size_t forgerMark = forger->Mark();
    forger->SendRaw(Packets({Encode(CloseMessage{}), Encode(AcceptMessage{}), MakeChat("after the forgery")}));
    EXPECT_TRUE(watcher->WaitForChat("Forger says, after the forgery").id) << server_.Log();
    EXPECT_TRUE(forger->WaitForChat("Forger says, after the forgery").id);
    forger->Drain(200);
    EXPECT_TRUE(forger->Since(forgerMark, kMsgConnected).empty());
    EXPECT_TRUE(forger->Since(forgerMark, kMsgPlainTextGreeting).empty());
    for (const std::string& text : watcher->ChatsSince(watcherMark)) {
        EXPECT_EQ(text.find("has left the game"), std::string::npos) << text;
    }
    EXPECT_NE(server_.Log().find("connection event sent by connection"), std::string::npos);
}
// Sixteen connections guess one account's password as fast as the server answers: each
// refused connection is closed, only a handful of guesses are ever checked, every failure is
// logged without the password, and a guess made while the account waits is refused unchecked.
TEST_F(LoginSecurity, GuessingOnePasswordIsSlowedDownAndLogged) {
    std::atomic<int> refused{0}, leftOpen{0};
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    std::vector<std::thread> guessers;
    for (int i = 0; i < 16; ++i) {
        guessers.emplace_back([&, i] {
            for (int n = 0; std::chrono::steady_clock::now() < until; ++n) {
                TestClient guesser(server_.Port());
                const Received reply = guesser.Login("Boss", "gs" + std::to_string(i) + "x" + std::to_string(n % 10));
                if (RefusalCode(reply) == ToInt(DisconnectCode::WrongPassword)) {
                    ++refused;
                    if (!guesser.WaitClosed(2000)) ++leftOpen;
                }
                if (RefusalCode(reply) == ToInt(DisconnectCode::AlreadyOnline)) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // another guess is being checked
                }
            }
        });
    }
    for (std::thread& guesser : guessers) guesser.join();
    EXPECT_GT(refused.load(), 10);
    EXPECT_EQ(leftOpen.load(), 0);

    const std::string log = server_.Log();
    size_t checked = 0;
    for (size_t at = log.find("wrong password for account 'Boss' from 127.0.0.1"); at != std::string::npos;
         at = log.find("wrong password for account 'Boss'", at + 1)) {
        ++checked;
    }
    // Three free failures, a fourth, then one after a second's wait: never the hundreds the
    // server could check in that time.
    EXPECT_GE(checked, 4u) << log;
    EXPECT_LE(checked, 6u) << log;
    EXPECT_EQ(log.find("gs0x"), std::string::npos);
    EXPECT_NE(log.find("refused unchecked after wrong passwords"), std::string::npos);

    // While the account waits even the right password is refused, so guesses tell nothing;
    // another account from the same address still logs in.
    TestClient owner(server_.Port());
    EXPECT_EQ(RefusalCode(owner.Login("Boss", "right")), ToInt(DisconnectCode::WrongPassword));
    TestClient other(server_.Port());
    EXPECT_EQ(other.Login("Bystander", "pw").id, kMsgStartPlaying);
}
}  // namespace
