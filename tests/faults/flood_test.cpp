// One socket floods the real game-server with packets as fast as loopback carries them while
// others log in and chat: the others are served, the flooder is read only as fast as its own
// share of the receive queue frees up (the rest waits in its socket, so the queue drops
// nothing), and the log grows by a few lines a second, not one per dropped packet.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "net/message_names.h"
#include "net/packet.h"
#include "tests/faults/fault_sockets.h"
#include "tests/server/server_harness.h"

namespace {
TEST(Flooding, OneConnectionCannotStarveTheOthersOrFloodTheLog) {
    ServerProcess server;
    ASSERT_TRUE(server.Start()) << server.Log();
    const int flooder = ConnectLoopback(server.Port());
    ASSERT_GE(flooder, 0);
    std::vector<uint8_t> burst;
    const NetMessage question = Encode(GetPortInfoMessage{});
    for (int i = 0; i < 4000; ++i) AppendPacket(burst, kPacketKindToServer, question.Data(), question.Length());
    std::atomic<bool> stop{false};
    std::atomic<int64_t> sent{0};
    std::thread flood([&] {
        while (!stop && SendAllBytes(flooder, burst)) sent += 4000;
    });

    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the queue is under pressure
    for (int i = 0; i < 6; ++i) {
        const std::string name = "Patient" + std::to_string(i);
        TestClient client(server.Port());
        ASSERT_EQ(client.Login(name, "pw").id, kMsgStartPlaying) << name;
        client.Send(MakeChat("heard through the flood"));
        EXPECT_TRUE(client.WaitForChat(name + " says, heard through the flood").id) << name;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    stop = true;
    ::shutdown(flooder, SHUT_RDWR);
    flood.join();
    ::close(flooder);

    EXPECT_GT(sent.load(), 100000);  // the flood was real
    const std::string log = server.Log();
    EXPECT_EQ(log.find("Dropping Message"), std::string::npos);
    EXPECT_LT(log.size(), 200u * 1024u) << "the log grew by " << log.size() << " bytes";
    EXPECT_EQ(FreshLoginProblem(server), "");
}
}  // namespace
