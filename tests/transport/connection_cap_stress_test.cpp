// The server at its real connection cap: 5000 live loopback connections, the 5001st
// refused, a broadcast reaching every one of them, and 5000 closes.

#include <gtest/gtest.h>

#include <set>

#include "transport/iocp_server.h"
#include "net/message_names.h"
#include "tests/transport/loopback.h"

namespace {
// The server's cap; connection ids are expected to run from 1 to this.
constexpr int32_t kCap = 5000;

TEST(ConnectionCapStressTest, FiveThousandConnections) {
    // Both ends live in this process: two descriptors per connection and some to spare.
    const long limit = RaiseDescriptorLimit(2 * kCap + 200);
    // RaiseDescriptorLimit answers the limit it reached; below 2 * 5000 + 100 the run would fail
    // for want of descriptors, not for the server.
    if (limit < 2 * kCap + 100) GTEST_SKIP() << "descriptor limit " << limit << " is too low for this run";

    IOCPServerSettings settings;
    settings.bindAddress = "127.0.0.1";
    settings.port = 0;
    settings.maxConnections = kCap;
    IOCPServer server(settings);
    ASSERT_TRUE(server.Listen());

    std::vector<RawSocket> clients(kCap);
    std::set<int32_t> accepted;
    // Each taken entry must be an accept with an id not seen before; an ASSERT inside this lambda
    // leaves only the lambda, so a failure also stops the waits that call it.
    const auto takeAccepts = [&] {
        for (const Received& entry : TakeAvailable(server)) {
            ASSERT_EQ(entry.Id(), kMsgAccept);
            ASSERT_TRUE(accepted.insert(entry.senderId).second) << "id " << entry.senderId << " given twice";
        }
    };
    for (int32_t i = 0; i < kCap; ++i) {
        ASSERT_TRUE(clients[static_cast<size_t>(i)].Connect(server.Port())) << "connection " << i;
        if (i % 500 == 499) takeAccepts();  // keep the receive queue well below its 9999 packets
    }
    ASSERT_TRUE(WaitFor([&] {
        takeAccepts();
        return accepted.size() == static_cast<size_t>(kCap);
    }, 30000ms)) << accepted.size() << " accepted";
    EXPECT_EQ(server.ConnectionCount(), kCap);
    // With 5000 distinct ids in the set, a smallest of 1 and a largest of 5000 mean they are
    // exactly 1 to 5000.
    EXPECT_EQ(*accepted.begin(), 1);
    EXPECT_EQ(*accepted.rbegin(), kCap);

    RawSocket extra;
    ASSERT_TRUE(extra.Connect(server.Port()));
    // The connection over the cap is completed by the system, then closed by the server with no
    // accept.
    EXPECT_TRUE(extra.WaitForPeerClose(10000ms));
    EXPECT_TRUE(TakeFor(server, 300ms).empty());
    EXPECT_EQ(server.ConnectionCount(), kCap);

    const auto payload = MakePayload(kMsgWorldPos, 77, 40);
    // No recipient list: the broadcast goes to every connection.
    server.Send(static_cast<int32_t>(payload.size()), payload.data());
    std::vector<uint8_t> got;
    for (int32_t i = 0; i < kCap; ++i) {
        ASSERT_TRUE(clients[static_cast<size_t>(i)].ReadPacket(got, kPacketKindToClient)) << "connection " << i;
        ASSERT_EQ(got, payload);
    }

    std::set<int32_t> closed;
    for (int32_t i = 0; i < kCap; ++i) {
        clients[static_cast<size_t>(i)].Close();
        // Draining every 500 closes keeps the receive queue from filling while the rest close.
        if (i % 500 == 499) {
            for (const Received& entry : TakeAvailable(server)) closed.insert(entry.senderId);
        }
    }
    ASSERT_TRUE(WaitFor([&] {
        for (const Received& entry : TakeAvailable(server)) {
            EXPECT_EQ(entry.Id(), kMsgClose);
            closed.insert(entry.senderId);
        }
        return closed.size() == static_cast<size_t>(kCap);
    }, 30000ms)) << closed.size() << " closed";
    // Each accepted id closed once and no other id closed.
    EXPECT_EQ(closed, accepted);
    EXPECT_TRUE(WaitFor([&] { return server.ConnectionCount() == 0; }));
}

}  // namespace
