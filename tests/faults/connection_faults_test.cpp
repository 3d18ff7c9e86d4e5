// Clients that misbehave at the socket level: silent, trickling, not reading, reset in the
// middle of a packet, and thousands coming and going. The real game-server must keep
// serving everyone else, drop only the offender, and accept a new account afterwards.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "net/message_names.h"
#include "net/packet.h"
#include "tests/faults/fault_sockets.h"
#include "tests/support/descriptor_limit.h"
#include "tests/server/server_harness.h"

namespace {
std::vector<uint8_t> Packet(const NetMessage& message) {
    return BuildPacket(kPacketKindToServer, message.Data(), message.Length());
}

class ConnectionFaults : public ::testing::Test {
protected:
    void StartServer(std::map<std::string, std::string> files = {}) {
        server_ = std::make_unique<ServerProcess>(std::move(files));
        ASSERT_TRUE(server_->Start()) << server_->Log();
    }
    // A logged-in farm player who hears who joins and leaves.
    std::unique_ptr<TestClient> Watcher() {
        auto watcher = std::make_unique<TestClient>(server_->Port());
        EXPECT_EQ(watcher->Login("Watcher", "pw").id, kMsgStartPlaying) << server_->Log();
        return watcher;
    }
    void ExpectFreshLogin() { EXPECT_EQ(FreshLoginProblem(*server_), ""); }

    std::unique_ptr<ServerProcess> server_;
};

TEST_F(ConnectionFaults, SilentClientIsGreetedKeptAndBlocksNobody) {
    StartServer();
    const int silent = ConnectLoopback(server_->Port());
    ASSERT_GE(silent, 0);
    ExpectFreshLogin();
    // A connection that never logs in is not dropped (it read its greeting and nothing else).
    EXPECT_FALSE(PeerClosed(silent, 300));
    ::close(silent);
    ExpectFreshLogin();
}

TEST_F(ConnectionFaults, LoginSentByteByByteOverSecondsLogsIn) {
    StartServer();
    TestClient slow(server_->Port());
    ASSERT_TRUE(slow.IsOpen());
    const std::vector<uint8_t> packet = Packet(MakeNamePass("Trickle", "pw"));
    const auto pause = std::chrono::milliseconds(2500) / packet.size();
    std::thread trickle([&] {
        for (const uint8_t byte : packet) {
            slow.SendRaw({byte});
            std::this_thread::sleep_for(pause);
        }
    });
    // Others are served while the packet dribbles in.
    ExpectFreshLogin();
    trickle.join();
    const Received reply = slow.WaitFor(kMsgStartPlaying, 5000);
    EXPECT_EQ(reply.id, kMsgStartPlaying) << server_->Log();
    ExpectFreshLogin();
}

TEST_F(ConnectionFaults, ClientThatNeverReadsIsDroppedAtItsQueueCap) {
    // Six long articles: each request for the whole Gazette is answered with about 18 KB.
    std::string gazette = "0.340000\n";
    for (int article = 1; article <= 6; ++article) {
        gazette += std::to_string(article) + "\nEditor\n01/02/03\n" + std::string(2900, 'a' + article) + "\n";
    }
    gazette += "1000\n";
    StartServer({{"gazette.dat", gazette}});
    auto watcher = Watcher();

    const int stalled = ConnectLoopback(server_->Port(), 4096);
    ASSERT_GE(stalled, 0);
    ASSERT_TRUE(SendAllBytes(stalled, Packet(MakeNamePass("Stalled", "pw"))));
    ASSERT_EQ(watcher->WaitForChat("** NEW PLAYER Stalled has joined.").id, kMsgCchat) << server_->Log();

    std::vector<uint8_t> requests;
    const std::vector<uint8_t> one = Packet(Encode(RequestGazetteMessage{.all = 1}));
    for (int i = 0; i < 100; ++i) requests.insert(requests.end(), one.begin(), one.end());
    Received left;
    // At most 20000 requests (360 MB of answers); the server must give up long before.
    for (int burst = 0; burst < 200 && !left.id; ++burst) {
        if (!SendAllBytes(stalled, requests)) break;  // the server has closed it
        left = watcher->WaitForChat("** Stalled has left the game.", 20);
    }
    if (!left.id) left = watcher->WaitForChat("** Stalled has left the game.", 5000);
    EXPECT_EQ(left.id, kMsgCchat) << "the non-reading client was never dropped\n" << server_->Log();
    EXPECT_NE(server_->Log().find("is not reading; more than"), std::string::npos) << server_->Log();
    ::close(stalled);

    // The watcher kept getting its messages all along, and the server takes new players.
    watcher->Send(MakeChat("still here"));
    EXPECT_EQ(watcher->WaitForChat("Watcher says, still here").id, kMsgCchat) << server_->Log();
    ExpectFreshLogin();
}

TEST_F(ConnectionFaults, PeerResetInTheMiddleOfAPacketDropsOnlyThatPlayer) {
    StartServer();
    auto watcher = Watcher();
    const std::vector<uint8_t> chat = Packet(MakeChat("this line is cut off before it ends"));
    struct Cut {
        const char* name;
        size_t bytes;
    };
    const Cut cuts[] = {{"Halfheader", kPacketHeaderSize / 2}, {"Halfpayload", kPacketHeaderSize + 12}};
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.name);
        const int fd = ConnectLoopback(server_->Port());
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(SendAllBytes(fd, Packet(MakeNamePass(cut.name, "pw"))));
        ASSERT_EQ(watcher->WaitForChat(std::string("** NEW PLAYER ") + cut.name + " has joined.").id, kMsgCchat);
        ASSERT_TRUE(SendAllBytes(fd, chat.data(), cut.bytes));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the server reads the piece first
        ResetAndClose(fd);
        EXPECT_EQ(watcher->WaitForChat(std::string("** ") + cut.name + " has left the game.").id, kMsgCchat)
            << server_->Log();
    }
    ExpectFreshLogin();
}

TEST_F(ConnectionFaults, FiveThousandConnectionsComeAndGo) {
    constexpr long kTotal = 5000;
    constexpr long kPerRound = 2500;
    const long limit = RaiseDescriptorLimit(kPerRound + 200);  // the server inherits it
    const long held = std::min(kPerRound, limit - 200);
    ASSERT_GT(held, 100) << "descriptor limit " << limit;
    if (held < kPerRound) {
        std::printf("descriptor hard limit %ld: %ld connections at a time instead of %ld\n", limit, held, kPerRound);
    }
    StartServer();
    auto watcher = Watcher();

    long opened = 0;
    for (int round = 0; opened < kTotal; ++round) {
        std::vector<int> sockets;
        const long count = std::min(held, kTotal - opened);
        for (long i = 0; i < count; ++i) {
            const int fd = ConnectLoopback(server_->Port());
            ASSERT_GE(fd, 0) << "connection " << opened + i << "\n" << server_->Log();
            sockets.push_back(fd);
        }
        opened += count;
        // The last one to arrive was greeted: every earlier accept has been dealt with.
        uint8_t greeting[kPacketHeaderSize];
        EXPECT_EQ(::recv(sockets.back(), greeting, sizeof greeting, MSG_WAITALL), kPacketHeaderSize)
            << "round " << round;
        for (size_t i = 0; i < sockets.size(); ++i) {
            if ((i + static_cast<size_t>(round)) % 2 == 0) {
                ::close(sockets[i]);
            } else {
                ResetAndClose(sockets[i]);
            }
        }
        ExpectFreshLogin();
    }
    // The watcher was never disturbed.
    watcher->Send(MakeChat("after the crowd"));
    EXPECT_EQ(watcher->WaitForChat("Watcher says, after the crowd", 10000).id, kMsgCchat) << server_->Log();
}

}  // namespace
