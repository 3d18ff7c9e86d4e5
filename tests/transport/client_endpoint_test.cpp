/*
 * Tests of the client end of the transport against raw loopback sockets that play the server's
 * part. They cover framing of sent packets, reassembly of packets split across reads or preceded
 * by garbage, the close reported when the server goes, sends that wait while the socket refuses,
 * Disconnect, and reuse after a refused connect. Each fixture test first calls ConnectTo, which
 * also accepts the server side. It then drives bytes from that side and pulls what the client
 * queued through TakeUntil, TakeFor and Peek. The last tests cover host choice from a local file
 * and a full round trip against the real server.
 */
#include "transport/client_endpoint.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "transport/client_host.h"
#include "transport/iocp_server.h"
#include "net/message_names.h"
#include "tests/support/captured_log.h"
#include "tests/transport/loopback.h"

namespace {
// The id every test payload is built with; the tests compare payloads byte for byte.
constexpr MessageId kTestMessage = kMsgWorldPos;

// Frames a payload as a client-bound packet, the way a server sends it.
std::vector<uint8_t> ToClient(const std::vector<uint8_t>& payload) {
    return BuildPacket(kPacketKindToClient, payload.data(), static_cast<int32_t>(payload.size()));
}

// Calls Receive with no buffer and keeps only the reported length; the tests read a positive value
// as "a packet waits" and 0 as "nothing waits".
int32_t Peek(NetEndpoint& endpoint) {
    int32_t length = 0;
    endpoint.Receive(nullptr, length);
    return length;
}

class ClientEndpointTest : public ::testing::Test {
protected:
    // Connects the client to listener and answers the server's side of the connection.
    RawSocket ConnectTo(RawListener& listener) {
        // EXPECT rather than ASSERT, because a gtest ASSERT can only be used in a function
        // returning void.
        EXPECT_TRUE(client_.Connect("127.0.0.1", listener.Port()));
        EXPECT_TRUE(client_.IsConnected());
        RawSocket peer = listener.Accept();
        EXPECT_GE(peer.Fd(), 0);
        return peer;
    }

    // Declared before client_, so it is destroyed after it and still captures what the client logs
    // while shutting down.
    CapturedLog log_;
    ClientEndpoint client_;
};

TEST_F(ClientEndpointTest, SendsFramedPacketsAndReceivesPacketsSplitAcrossReads) {
    RawListener listener;
    RawSocket server = ConnectTo(listener);

    const auto hello = MakePayload(kTestMessage, 1, 40);
    client_.Send(static_cast<int32_t>(hello.size()), hello.data());
    std::vector<uint8_t> got;
    ASSERT_TRUE(server.ReadPacket(got, kPacketKindToServer));
    EXPECT_EQ(got, hello);

    // One packet, a server-bound packet the client must skip, then one packet in three
    // pieces and a last one whole.
    const auto first = MakePayload(kTestMessage, 10);
    const auto split = MakePayload(kTestMessage, 11, 500);
    const auto last = MakePayload(kTestMessage, 12);
    std::vector<uint8_t> stream = ToClient(first);
    const auto wrongKind = BuildPacket(kPacketKindToServer, first.data(), static_cast<int32_t>(first.size()));
    stream.insert(stream.end(), wrongKind.begin(), wrongKind.end());
    ASSERT_TRUE(server.SendAll(stream));
    const auto splitPacket = ToClient(split);
    // The 7-byte first piece ends inside the header; the sleeps make each piece a separate read,
    // so the client must keep partial data between reads.
    ASSERT_TRUE(server.SendAll(splitPacket.data(), 7));
    std::this_thread::sleep_for(5ms);
    ASSERT_TRUE(server.SendAll(splitPacket.data() + 7, 200));
    std::this_thread::sleep_for(5ms);
    ASSERT_TRUE(server.SendAll(splitPacket.data() + 207, splitPacket.size() - 207));
    ASSERT_TRUE(server.SendAll(ToClient(last)));

    const auto taken = TakeUntil(client_, [](const std::vector<Received>& all) { return all.size() >= 3; });
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].payload, first);
    EXPECT_EQ(taken[1].payload, split);
    EXPECT_EQ(taken[2].payload, last);
    // Nothing more comes: the server-bound packet in the stream was skipped, not delivered.
    EXPECT_TRUE(TakeFor(client_, 50ms).empty());
}

// Garbage longer than a header, then a packet whose magic word is cut by the read: the
// start of the magic word is kept with the garbage's remains, so the packet still arrives.
TEST_F(ClientEndpointTest, PacketWhoseMagicIsCutAfterGarbageArrives) {
    RawListener listener;
    RawSocket server = ConnectTo(listener);
    const auto payload = MakePayload(kTestMessage, 5);
    const auto packet = ToClient(payload);
    // Each round leaves 1, 2 or 3 bytes of the packet's start behind 21 bytes of 0x33, then sends
    // the rest; the previous round's packet has already been taken, so rounds do not mix.
    for (size_t cut = 1; cut <= 3; ++cut) {
        std::vector<uint8_t> first(21, 0x33);
        first.insert(first.end(), packet.begin(), packet.begin() + static_cast<std::ptrdiff_t>(cut));
        ASSERT_TRUE(server.SendAll(first));
        std::this_thread::sleep_for(5ms);
        ASSERT_TRUE(server.SendAll(packet.data() + cut, packet.size() - cut));
        const auto taken = TakeUntil(client_, [](const std::vector<Received>& all) { return !all.empty(); });
        ASSERT_EQ(taken.size(), 1u) << "cut " << cut;
        EXPECT_EQ(taken[0].payload, payload);
    }
}

TEST_F(ClientEndpointTest, ServerCloseQueuesExactlyOneCloseAndDropsWhatWasNotPumped) {
    RawListener listener;
    RawSocket server = ConnectTo(listener);
    ASSERT_TRUE(server.SendAll(ToClient(MakePayload(kTestMessage, 1))));
    // Wait until the packet is queued on the client before closing, so the close races nothing
    // still in flight.
    ASSERT_TRUE(WaitFor([&] { return Peek(client_) > 0; }));
    server.Close();

    ASSERT_TRUE(WaitFor([&] { return !client_.IsConnected(); }));
    const auto taken = TakeFor(client_, 100ms);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].Id(), kMsgClose);
    // The close is made locally and carries only its 4-byte id.
    EXPECT_EQ(taken[0].payload.size(), 4u);
    EXPECT_EQ(client_.PendingSendCount(), 0);
}

TEST_F(ClientEndpointTest, SendWithoutConnectionSendsNothing) {
    const auto payload = MakePayload(kTestMessage, 1);
    client_.Send(static_cast<int32_t>(payload.size()), payload.data());
    EXPECT_FALSE(client_.IsConnected());
    EXPECT_EQ(client_.PendingSendCount(), 0);
    EXPECT_EQ(Peek(client_), 0);
}

TEST_F(ClientEndpointTest, RefusedConnectLeavesNoHandlerAndEmptyQueues) {
    const uint16_t port = UnusedLoopbackPort();
    // Connect may fail at once or start and fail later; the test accepts both.
    const bool started = client_.Connect("127.0.0.1", port);
    if (started) {
        const auto payload = MakePayload(kTestMessage, 1);
        client_.Send(static_cast<int32_t>(payload.size()), payload.data());  // queued while connecting, if at all
    }
    EXPECT_TRUE(WaitFor([&] { return !client_.IsConnected(); }));
    EXPECT_EQ(client_.PendingSendCount(), 0);
    EXPECT_TRUE(TakeFor(client_, 50ms).empty());

    // The endpoint is usable again afterwards.
    RawListener listener;
    RawSocket server = ConnectTo(listener);
    const auto payload = MakePayload(kTestMessage, 2);
    client_.Send(static_cast<int32_t>(payload.size()), payload.data());
    std::vector<uint8_t> got;
    ASSERT_TRUE(server.ReadPacket(got, kPacketKindToServer));
    EXPECT_EQ(got, payload);
}

// The server does not read, so the socket soon refuses; everything sent meanwhile waits in
// sendFifo and leaves, in order and uncut, once the server reads again.
TEST_F(ClientEndpointTest, QueuedSendsLeaveInOrderWhenTheSocketIsWritable) {
    RawListener listener(4096);
    RawSocket server = ConnectTo(listener);
    // A first packet that arrives shows that the connect has finished.
    const auto probe = MakePayload(kTestMessage, -2);
    client_.Send(static_cast<int32_t>(probe.size()), probe.data());
    std::vector<uint8_t> got;
    ASSERT_TRUE(server.ReadPacket(got, kPacketKindToServer));
    ASSERT_EQ(got, probe);

    int32_t sent = 0;
    // Sizes vary from 8 to 1507 bytes so packet boundaries fall at many offsets; for i = 12, 12 *
    // 131 = 1572, 1572 % 1500 = 72, giving 80 bytes.
    const auto payloadFor = [](int32_t i) { return MakePayload(kTestMessage, i, 8 + static_cast<size_t>(i * 131) % 1500); };
    // Sends until one of them has to wait in the queue, which shows the socket has stopped taking
    // bytes.
    while (client_.PendingSendCount() == 0 && sent < 100000) {
        const auto payload = payloadFor(sent++);
        client_.Send(static_cast<int32_t>(payload.size()), payload.data());
    }
    ASSERT_GT(client_.PendingSendCount(), 0) << "the socket never refused";
    // These 500 are sent while the queue is not empty, so they must leave behind the queued ones
    // and not ahead of them.
    for (int32_t i = 0; i < 500; ++i) {
        const auto payload = payloadFor(sent++);
        client_.Send(static_cast<int32_t>(payload.size()), payload.data());
    }
    for (int32_t i = 0; i < sent; ++i) {
        ASSERT_TRUE(server.ReadPacket(got, kPacketKindToServer)) << "packet " << i;
        ASSERT_EQ(got, payloadFor(i)) << "packet " << i;
    }
    EXPECT_TRUE(WaitFor([&] { return client_.PendingSendCount() == 0; }));
}

TEST_F(ClientEndpointTest, DisconnectEmptiesBothQueues) {
    RawListener listener(4096);
    RawSocket server = ConnectTo(listener);
    ASSERT_TRUE(server.SendAll(ToClient(MakePayload(kTestMessage, 1))));
    ASSERT_TRUE(WaitFor([&] { return Peek(client_) > 0; }));
    const auto payload = MakePayload(kTestMessage, 2, 1000);
    // Fill the send queue the same way, so Disconnect has both a received packet and pending sends
    // to discard.
    for (int32_t i = 0; i < 5000 && client_.PendingSendCount() == 0; ++i) {
        client_.Send(static_cast<int32_t>(payload.size()), payload.data());
    }
    ASSERT_GT(client_.PendingSendCount(), 0);

    client_.Disconnect();
    EXPECT_FALSE(client_.IsConnected());
    EXPECT_EQ(client_.PendingSendCount(), 0);
    EXPECT_EQ(Peek(client_), 0);
    EXPECT_TRUE(server.WaitForPeerClose());
}

TEST_F(ClientEndpointTest, ConnectingTwiceToOneNameResolvesItOnce) {
    RawListener listener;
    // Emptying the cache first makes the lookup counted below the only one.
    ClearHostCache();
    const int32_t before = HostLookupCount();
    ASSERT_TRUE(client_.Connect("localhost", listener.Port()));
    RawSocket first = listener.Accept();
    // The second Connect is served from the cache, so the lookup count rises by exactly one.
    ASSERT_TRUE(client_.Connect("localhost", listener.Port()));
    RawSocket second = listener.Accept();
    EXPECT_EQ(HostLookupCount(), before + 1);
    EXPECT_TRUE(first.WaitForPeerClose());  // the second Connect dropped the first connection
    EXPECT_GE(second.Fd(), 0);
}

TEST(ChooseServerHostTest, LocalFileSelectsLoopback) {
    const std::filesystem::path previous = std::filesystem::current_path();
    // A per-process folder keeps parallel runs from sharing one localIP.txt, which is looked for
    // in the current folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("wenlow-host-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    std::filesystem::remove("localIP.txt");
    EXPECT_EQ(ChooseServerHost("game.example.org"), "game.example.org");
    EXPECT_EQ(ChooseServerHost(), kDefaultServerHost);
    std::fclose(std::fopen("localIP.txt", "w"));  // empty: only its presence counts
    EXPECT_EQ(ChooseServerHost("game.example.org"), "127.0.0.1");
    // Restore the current folder before removing the one we stood in.
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}

// The two ends together: accept, a request, a reply to its sender, and the close.
TEST(TransportLoopbackTest, ClientAndServerTalk) {
    IOCPServerSettings settings;
    settings.bindAddress = "127.0.0.1";
    // Port 0 lets the system pick a free port, read back through server.Port().
    settings.port = 0;
    IOCPServer server(settings);
    ASSERT_TRUE(server.Listen());
    ClientEndpoint client;
    ASSERT_TRUE(client.Connect("127.0.0.1", server.Port()));
    const auto request = MakePayload(kTestMessage, 1);
    client.Send(static_cast<int32_t>(request.size()), request.data());

    const auto atServer = TakeUntil(server, [](const std::vector<Received>& all) { return all.size() >= 2; });
    ASSERT_EQ(atServer.size(), 2u);
    EXPECT_EQ(atServer[0].Id(), kMsgAccept);
    EXPECT_EQ(atServer[1].payload, request);
    // The connection id the server gave this client, used below to address the reply and to match
    // its close.
    const int32_t id = atServer[1].senderId;

    const auto reply = MakePayload(kTestMessage, 2, 3000);
    const RecipientList to = {id};
    server.Send(static_cast<int32_t>(reply.size()), reply.data(), 0, &to);
    const auto atClient = TakeUntil(client, [](const std::vector<Received>& all) { return !all.empty(); });
    ASSERT_EQ(atClient.size(), 1u);
    EXPECT_EQ(atClient[0].payload, reply);

    client.Disconnect();
    const auto closed = TakeUntil(server, [](const std::vector<Received>& all) { return !all.empty(); });
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].Id(), kMsgClose);
    EXPECT_EQ(closed[0].senderId, id);
}

}  // namespace
