#include "transport/iocp_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <thread>

#include "transport/iocp_socket.h"
#include "net/message_names.h"
#include "tests/support/captured_log.h"
#include "tests/transport/loopback.h"

namespace {
constexpr MessageId kTestMessage = kMsgWorldPos;

class IOCPServerTest : public ::testing::Test {
protected:
    void Start(IOCPServerSettings settings = {}) {
        settings.bindAddress = "127.0.0.1";
        settings.port = 0;
        server_ = std::make_unique<IOCPServer>(settings);
        ASSERT_TRUE(server_->Listen());
        port_ = server_->Port();
        ASSERT_NE(port_, 0);
    }

    // Connects a client and answers the connection id from its "accept".
    int32_t ConnectClient(RawSocket& client, int receiveBuffer = 0) {
        EXPECT_TRUE(client.Connect(port_, receiveBuffer));
        const auto taken = TakeUntil(*server_, [](const std::vector<Received>& got) { return !got.empty(); });
        if (taken.size() != 1 || taken[0].Id() != kMsgAccept) {
            ADD_FAILURE() << "no accept";
            return -1;
        }
        return taken[0].senderId;
    }

    std::vector<Received> TakeUntilClose(int32_t id) {
        return TakeUntil(*server_, [id](const std::vector<Received>& got) {
            return !got.empty() && got.back().Id() == kMsgClose && got.back().senderId == id;
        });
    }

    CapturedLog log_;
    std::unique_ptr<IOCPServer> server_;
    uint16_t port_ = 0;
};

std::vector<uint8_t> Framed(const std::vector<uint8_t>& payload) {
    return BuildPacket(kPacketKindToServer, payload.data(), static_cast<int32_t>(payload.size()));
}

void Append(std::vector<uint8_t>& stream, const std::vector<uint8_t>& bytes) {
    stream.insert(stream.end(), bytes.begin(), bytes.end());
}

TEST_F(IOCPServerTest, AcceptComesBeforeTheFirstPacketAndCloseAfterTheLast) {
    Start();
    RawSocket first;
    ASSERT_TRUE(first.Connect(port_));
    std::vector<uint8_t> stream;
    for (int32_t i = 0; i < 3; ++i) Append(stream, Framed(MakePayload(kTestMessage, i)));
    ASSERT_TRUE(first.SendAll(stream));
    first.Close();

    const auto taken = TakeUntil(*server_, [](const std::vector<Received>& got) {
        return !got.empty() && got.back().Id() == kMsgClose;
    });
    ASSERT_EQ(taken.size(), 5u);
    const int32_t id = taken[0].senderId;
    EXPECT_GE(id, 1);
    EXPECT_EQ(taken[0].Id(), kMsgAccept);
    EXPECT_EQ(taken[0].payload.size(), 4u);  // a locally made packet carries only its id
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(taken[1 + i].senderId, id);
        EXPECT_EQ(taken[1 + i].payload, MakePayload(kTestMessage, i));
    }
    EXPECT_EQ(taken[4].Id(), kMsgClose);
    EXPECT_EQ(taken[4].senderId, id);
    EXPECT_TRUE(WaitFor([&] { return server_->ConnectionCount() == 0; }));

    // The next connection very likely gets the same descriptor; its id is new all the same.
    RawSocket second;
    EXPECT_GT(ConnectClient(second), id);
}

TEST_F(IOCPServerTest, ConnectionOverTheCapIsClosedWithoutAccept) {
    IOCPServerSettings settings;
    settings.maxConnections = 2;
    Start(settings);
    RawSocket a, b, extra, later;
    const int32_t idA = ConnectClient(a);
    ConnectClient(b);

    ASSERT_TRUE(extra.Connect(port_));  // the system completes the handshake; the server then closes it
    EXPECT_TRUE(extra.WaitForPeerClose());
    EXPECT_TRUE(TakeFor(*server_, 200ms).empty());
    EXPECT_EQ(server_->ConnectionCount(), 2);

    // Once a connection has gone, there is room again.
    a.Close();
    const auto closed = TakeUntilClose(idA);
    ASSERT_EQ(closed.size(), 1u);
    const int32_t idLater = ConnectClient(later);
    EXPECT_GT(idLater, idA);
    EXPECT_EQ(server_->ConnectionCount(), 2);
}

// Garbage and then two packets back to back, cut into two writes at every possible point:
// the garbage is skipped and each packet arrives once, whole and in order, whatever the
// read boundaries. (A packet followed by garbage in the same read fails the size check by
// the rules of the framing, so each unit is sent once the one before it has arrived.)
TEST_F(IOCPServerTest, PacketsSplitAcrossReadsArriveWholeAndGarbageIsSkipped) {
    Start();
    RawSocket client;
    const int32_t id = ConnectClient(client);

    int32_t sequence = 0;
    std::vector<std::vector<uint8_t>> payloads;
    const auto makeUnit = [&](size_t garbage) {
        payloads = {MakePayload(kTestMessage, sequence++, 300), MakePayload(kTestMessage, sequence++, 12)};
        std::vector<uint8_t> unit(garbage, 0x33);  // no magic word in it
        Append(unit, Framed(payloads[0]));
        Append(unit, Framed(payloads[1]));
        return unit;
    };
    const auto expectUnit = [&](const char* what, size_t cut) {
        const auto taken = TakeUntil(*server_, [](const std::vector<Received>& got) { return got.size() >= 2; });
        ASSERT_EQ(taken.size(), 2u) << what << " cut at " << cut;
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(taken[i].senderId, id);
            EXPECT_EQ(taken[i].payload, payloads[i]) << what << " cut at " << cut;
        }
    };

    for (const size_t garbage : {size_t{3}, size_t{21}}) {  // shorter and longer than a header
        const size_t unitSize = makeUnit(garbage).size();
        for (size_t cut = 1; cut < unitSize; ++cut) {
            const std::vector<uint8_t> unit = makeUnit(garbage);
            ASSERT_TRUE(client.SendAll(unit.data(), cut));
            std::this_thread::sleep_for(300us);
            ASSERT_TRUE(client.SendAll(unit.data() + cut, unit.size() - cut));
            expectUnit("split", cut);
        }
    }
    // And one unit a byte at a time.
    ASSERT_TRUE(client.SendBytewise(makeUnit(3)));
    expectUnit("bytewise", 1);
    EXPECT_FALSE(log_.Contains("Mismatch")) << log_.Text();
}

TEST_F(IOCPServerTest, UnparsedBytesOverTheCapCloseTheConnection) {
    IOCPServerSettings settings;
    settings.maxUnparsedBytes = 1024;
    Start(settings);
    RawSocket client;
    const int32_t id = ConnectClient(client);

    // A packet of 2000 bytes is larger than the cap: it can never be completed.
    const std::vector<uint8_t> packet = Framed(MakePayload(kTestMessage, 1, 1980));
    ASSERT_TRUE(client.SendAll(packet.data(), 1500));
    EXPECT_TRUE(client.WaitForPeerClose());
    const auto taken = TakeUntilClose(id);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_TRUE(log_.Contains("IOCPServer Error: connection " + std::to_string(id) + " sent 1500 bytes without a complete packet"))
        << log_.Text();
}

TEST_F(IOCPServerTest, SendGoesToOneConnectionAListOrAll) {
    Start();
    RawSocket a, b, c;
    const int32_t idA = ConnectClient(a);
    const int32_t idB = ConnectClient(b);
    const int32_t idC = ConnectClient(c);
    b.Close();
    ASSERT_EQ(TakeUntilClose(idB).size(), 1u);

    const auto toList = MakePayload(kTestMessage, 1);
    const RecipientList list = {idA, idB, idC, 9999};
    server_->Send(static_cast<int32_t>(toList.size()), toList.data(), 0, &list);
    const auto toA = MakePayload(kTestMessage, 2);
    const RecipientList onlyA = {idA};
    server_->Send(static_cast<int32_t>(toA.size()), toA.data(), 0, &onlyA);
    const auto tooLong = MakePayload(kTestMessage, 3, kMaxSendPayload + 1);
    server_->Send(static_cast<int32_t>(tooLong.size()), tooLong.data());
    const auto longest = MakePayload(kTestMessage, 4, kMaxSendPayload);
    server_->Send(static_cast<int32_t>(longest.size()), longest.data());

    std::vector<uint8_t> payload;
    ASSERT_TRUE(a.ReadPacket(payload, kPacketKindToClient));
    EXPECT_EQ(payload, toList);
    ASSERT_TRUE(a.ReadPacket(payload, kPacketKindToClient));
    EXPECT_EQ(payload, toA);
    ASSERT_TRUE(a.ReadPacket(payload, kPacketKindToClient));  // a 4020-byte packet
    EXPECT_EQ(payload, longest);

    ASSERT_TRUE(c.ReadPacket(payload, kPacketKindToClient));
    EXPECT_EQ(payload, toList);
    ASSERT_TRUE(c.ReadPacket(payload, kPacketKindToClient));
    EXPECT_EQ(payload, longest);  // nothing for C in between, and the 4001-byte payload was never sent
}

TEST_F(IOCPServerTest, ABatchHoldsItsSendsUntilItEndsAndKeepsTheirOrder) {
    Start();
    RawSocket a, b;
    const int32_t idA = ConnectClient(a);
    const int32_t idB = ConnectClient(b);
    const RecipientList both = {idA, idB};
    const RecipientList onlyA = {idA};
    server_->BeginSendBatch();
    std::vector<std::vector<uint8_t>> sent;
    for (int32_t i = 0; i < 3; ++i) {
        sent.push_back(MakePayload(kTestMessage, i));
        server_->Send(static_cast<int32_t>(sent.back().size()), sent.back().data(), 0, i == 1 ? &onlyA : &both);
    }
    std::vector<uint8_t> payload;
    EXPECT_FALSE(a.ReadPacket(payload, kPacketKindToClient, 300ms));  // held until the batch ends
    server_->EndSendBatch();
    for (int32_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(a.ReadPacket(payload, kPacketKindToClient));
        EXPECT_EQ(payload, sent[static_cast<size_t>(i)]);
    }
    for (int32_t i : {0, 2}) {
        ASSERT_TRUE(b.ReadPacket(payload, kPacketKindToClient));
        EXPECT_EQ(payload, sent[static_cast<size_t>(i)]);
    }
    // Outside a batch a send goes out at once.
    const auto later = MakePayload(kTestMessage, 9);
    server_->Send(static_cast<int32_t>(later.size()), later.data(), 0, &onlyA);
    ASSERT_TRUE(a.ReadPacket(payload, kPacketKindToClient));
    EXPECT_EQ(payload, later);
}

TEST_F(IOCPServerTest, PeerResetGivesClose) {
    Start();
    RawSocket client;
    const int32_t id = ConnectClient(client);
    ASSERT_TRUE(client.SendAll(Framed(MakePayload(kTestMessage, 7))));
    client.Reset();
    const auto taken = TakeUntilClose(id);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(PayloadSequence(taken[0].payload), 7);
    EXPECT_EQ(server_->ConnectionCount(), 0);
}

// A client that stops reading is closed once its queue passes the cap, while the others
// keep getting everything.
TEST_F(IOCPServerTest, StalledReaderIsClosedAtTheQueueCap) {
    IOCPServerSettings settings;
    settings.maxQueuedBytes = 256 * 1024;
    Start(settings);
    RawSocket stalled, reader;
    const int32_t idStalled = ConnectClient(stalled, 4096);  // and it never reads
    const int32_t idReader = ConnectClient(reader);

    constexpr int32_t kEnd = -1;
    std::atomic<int32_t> readerGot{0};
    std::atomic<bool> readerInOrder{true};
    std::thread readerThread([&] {
        std::vector<uint8_t> payload;
        while (reader.ReadPacket(payload, kPacketKindToClient, 10000ms) && PayloadSequence(payload) != kEnd) {
            if (PayloadSequence(payload) != readerGot) readerInOrder = false;
            ++readerGot;
        }
    });
    const RecipientList both = {idStalled, idReader};
    int32_t sent = 0;
    bool readerKeptUp = true;
    while (sent < 5000 && server_->ConnectionCount() == 2) {  // at most 20 MB
        const auto payload = MakePayload(kTestMessage, sent, 4000);
        server_->Send(static_cast<int32_t>(payload.size()), payload.data(), 0, &both);
        ++sent;
        // Pace the sends so that the reader never has more than 48 packets (193 KB) unread,
        // well below the cap, however slowly a loaded machine runs its thread.
        if (sent % 16 == 0 && !WaitFor([&] { return readerGot >= sent - 32; }, 60000ms)) {
            readerKeptUp = false;
            break;
        }
    }
    EXPECT_TRUE(readerKeptUp) << "the reader stopped getting packets after " << readerGot.load();
    const auto end = MakePayload(kTestMessage, kEnd);
    server_->Send(static_cast<int32_t>(end.size()), end.data(), 0, &both);
    readerThread.join();
    EXPECT_EQ(readerGot.load(), sent);
    EXPECT_TRUE(readerInOrder.load());
    const auto taken = TakeUntilClose(idStalled);
    ASSERT_FALSE(taken.empty());
    EXPECT_EQ(taken.back().Id(), kMsgClose);
    EXPECT_TRUE(log_.Contains("IOCPServer Error: connection " + std::to_string(idStalled) + " is not reading"))
        << log_.Text();
    EXPECT_EQ(server_->ConnectionCount(), 1);
}

// What waits for a client that does not read is counted until its connection goes.
TEST_F(IOCPServerTest, QueuedSendBytesCountWhatTheSocketsHaveNotTaken) {
    IOCPServerSettings settings;
    settings.maxQueuedBytes = 64 * 1024 * 1024;
    Start(settings);
    RawSocket stalled;
    const int32_t id = ConnectClient(stalled, 4096);  // and it never reads
    EXPECT_EQ(server_->QueuedSendBytes(), 0u);
    const RecipientList to = {id};
    constexpr int kPackets = 2000;  // 8 MB: more than the kernel's buffers take
    for (int i = 0; i < kPackets; ++i) {
        const auto payload = MakePayload(kTestMessage, i, 4000);
        server_->Send(static_cast<int32_t>(payload.size()), payload.data(), 0, &to);
    }
    uint64_t queued = server_->QueuedSendBytes();
    EXPECT_LE(queued, static_cast<uint64_t>(kPackets) * (kPacketHeaderSize + 4000));
    // The socket takes what its buffers hold; the rest stays counted.
    WaitFor([&] {
        const uint64_t now = server_->QueuedSendBytes();
        const bool settled = now == queued;
        queued = now;
        std::this_thread::sleep_for(50ms);
        return settled;
    });
    EXPECT_GT(queued, 2u * 1024 * 1024);
    server_->CloseConnection(id);
    EXPECT_EQ(server_->QueuedSendBytes(), 0u);
}

// Much more than the socket buffers hold, to one slow reader: the sends the socket takes
// only in part are finished later, in order, and no packet is cut.
TEST_F(IOCPServerTest, PartlyTakenSendsAreFinishedInOrder) {
    IOCPServerSettings settings;
    settings.maxQueuedBytes = 64 * 1024 * 1024;
    Start(settings);
    RawSocket client;
    ASSERT_TRUE(client.Connect(port_, 4096));
    const auto accepted = TakeUntil(*server_, [](const std::vector<Received>& got) { return !got.empty(); });
    ASSERT_EQ(accepted.size(), 1u);
    const int32_t id = accepted[0].senderId;

    constexpr int32_t kPackets = 3000;
    const RecipientList to = {id};
    for (int32_t i = 0; i < kPackets; ++i) {
        const auto payload = MakePayload(kTestMessage, i, 8 + static_cast<size_t>(i * 7919) % 3990);
        server_->Send(static_cast<int32_t>(payload.size()), payload.data(), 0, &to);
    }
    std::vector<uint8_t> payload;
    for (int32_t i = 0; i < kPackets; ++i) {
        ASSERT_TRUE(client.ReadPacket(payload, kPacketKindToClient)) << "packet " << i;
        ASSERT_EQ(payload, MakePayload(kTestMessage, i, 8 + static_cast<size_t>(i * 7919) % 3990)) << "packet " << i;
    }
}

// A close asked for after a burst of sends to a slow reader: every packet reaches it, in
// order, then the end of the stream; a send after the request is dropped; the server
// reports one "close" once the peer has closed too, and a peer that never closes is
// closed after the linger time.
TEST_F(IOCPServerTest, CloseWhenSentDeliversEverythingQueuedThenEndsTheStream) {
    IOCPServerSettings settings;
    settings.maxQueuedBytes = 64 * 1024 * 1024;
    Start(settings);
    RawSocket client, silent;
    const int32_t id = ConnectClient(client, 4096);
    const int32_t idSilent = ConnectClient(silent);

    constexpr int32_t kPackets = 600;  // about 2.4 MB, far more than the socket buffers hold
    const RecipientList to = {id};
    for (int32_t i = 0; i < kPackets; ++i) {
        const auto payload = MakePayload(kTestMessage, i, 4000);
        server_->Send(static_cast<int32_t>(payload.size()), payload.data(), 0, &to);
    }
    server_->CloseWhenSent(id);
    const auto late = MakePayload(kTestMessage, kPackets, 8);
    server_->Send(static_cast<int32_t>(late.size()), late.data(), 0, &to);
    server_->CloseWhenSent(idSilent);
    server_->CloseWhenSent(9999);  // unknown: ignored

    std::vector<uint8_t> payload;
    for (int32_t i = 0; i < kPackets; ++i) {
        ASSERT_TRUE(client.ReadPacket(payload, kPacketKindToClient)) << "packet " << i;
        ASSERT_EQ(PayloadSequence(payload), i);
    }
    EXPECT_FALSE(client.ReadPacket(payload, kPacketKindToClient, 2000ms)) << "a packet after the close request";
    EXPECT_TRUE(client.WaitForPeerClose(100ms));
    EXPECT_TRUE(TakeFor(*server_, 200ms).empty()) << "close reported before the peer closed";
    client.Close();
    const auto taken = TakeUntilClose(id);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].Id(), kMsgClose);

    // The silent peer also saw the end of the stream; it never closes, so the server does.
    EXPECT_TRUE(silent.WaitForPeerClose(2000ms));
    const auto closedSilent = TakeUntil(
        *server_, [](const std::vector<Received>& got) { return !got.empty(); },
        kCloseLinger + 3000ms);
    ASSERT_EQ(closedSilent.size(), 1u);
    EXPECT_EQ(closedSilent[0].Id(), kMsgClose);
    EXPECT_EQ(closedSilent[0].senderId, idSilent);
    EXPECT_EQ(server_->ConnectionCount(), 0);
}

// Clients come and go while the game thread sends to all of them, to lists holding closed
// ids and closes some itself. Run under the sanitizers this is the use-after-free and
// data-race check; here it checks that every connection gets one accept, then its packets,
// then one close.
TEST_F(IOCPServerTest, ClosesRacingWithSendsStayOrdered) {
    IOCPServerSettings settings;
    settings.maxQueuedBytes = 64 * 1024;
    Start(settings);
    constexpr int kThreads = 6;
    constexpr int kRounds = 15;
    std::atomic<int> running{kThreads};
    std::vector<std::thread> clients;
    for (int t = 0; t < kThreads; ++t) {
        clients.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                RawSocket client;
                if (!client.Connect(port_)) continue;
                client.SendAll(Framed(MakePayload(kTestMessage, round)));
                std::vector<uint8_t> payload;
                client.ReadPacket(payload, kPacketKindToClient, 20ms);
                if ((round + t) % 2 == 0) {
                    client.Reset();
                } else {
                    client.Close();
                }
            }
            --running;
        });
    }

    std::map<int32_t, std::vector<MessageId>> history;
    std::set<int32_t> open;
    const auto payload = MakePayload(kTestMessage, 0, 600);
    int32_t step = 0;
    const auto pump = [&] {
        for (const Received& entry : TakeFor(*server_, 1ms)) {
            history[entry.senderId].push_back(entry.Id());
            if (entry.Id() == kMsgAccept) open.insert(entry.senderId);
            if (entry.Id() == kMsgClose) open.erase(entry.senderId);
        }
    };
    while (running > 0) {
        pump();
        server_->Send(static_cast<int32_t>(payload.size()), payload.data());
        RecipientList list(open.begin(), open.end());
        list.push_back(1);  // long closed by now
        server_->Send(static_cast<int32_t>(payload.size()), payload.data(), 0, &list);
        if (++step % 7 == 0 && !open.empty()) server_->CloseConnection(*open.begin());
    }
    for (std::thread& client : clients) client.join();
    ASSERT_TRUE(WaitFor([&] {
        pump();
        return open.empty() && server_->ConnectionCount() == 0;
    })) << open.size() << " connections never closed";

    EXPECT_GT(history.size(), 10u);
    for (const auto& [id, kinds] : history) {
        ASSERT_GE(kinds.size(), 2u) << "id " << id;
        EXPECT_EQ(kinds.front(), kMsgAccept) << "id " << id;
        EXPECT_EQ(kinds.back(), kMsgClose) << "id " << id;
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), kMsgAccept), 1) << "id " << id;
        EXPECT_EQ(std::count(kinds.begin(), kinds.end(), kMsgClose), 1) << "id " << id;
    }
}

TEST_F(IOCPServerTest, DestroyingTheServerClosesEveryConnection) {
    Start();
    RawSocket a, b;
    ConnectClient(a);
    ConnectClient(b);
    const auto payload = MakePayload(kTestMessage, 5);
    server_->Send(static_cast<int32_t>(payload.size()), payload.data());
    server_.reset();
    EXPECT_TRUE(a.WaitForPeerClose());
    EXPECT_TRUE(b.WaitForPeerClose());
}

TEST_F(IOCPServerTest, ListenFailsOnABadAddressOrABusyPort) {
    Start();
    IOCPServerSettings busy;
    busy.bindAddress = "127.0.0.1";
    busy.port = port_;
    IOCPServer second(busy);
    EXPECT_FALSE(second.Listen());
    EXPECT_EQ(second.Port(), 0);

    IOCPServerSettings bad;
    bad.bindAddress = "not-an-address";
    bad.port = 0;
    IOCPServer third(bad);
    EXPECT_FALSE(third.Listen());
    EXPECT_TRUE(log_.Contains("Listening Failed.")) << log_.Text();
}

}  // namespace

// Connections that send far faster than the game takes their packets are read only as fast
// as the receive queue frees up: the rest waits in the kernel (or, when other connections
// took the free slots first, in the connection), so nothing is dropped, every sender's order
// holds, and no sender exceeds its share. Cases: one sender against its share; three whose
// shares together exceed the whole queue.
TEST_F(IOCPServerTest, FastSendersAreReadAsTheQueueFreesUpAndLoseNothing) {
    struct Case {
        int32_t share;
        int32_t senders;
        int32_t packets;  // each
    };
    for (const Case c : {Case{50, 1, 20000}, Case{20000, 3, 12000}}) {
        IOCPServerSettings settings;
        settings.maxQueuedPackets = c.share;
        Start(settings);
        std::vector<RawSocket> clients(static_cast<size_t>(c.senders));
        std::map<int32_t, int32_t> next;  // sender id -> the sequence expected next
        for (RawSocket& client : clients) next[ConnectClient(client)] = 0;
        std::vector<uint8_t> stream;
        for (int32_t i = 0; i < c.packets; ++i) Append(stream, Framed(MakePayload(kTestMessage, i, 16)));
        std::vector<std::thread> senders;
        for (RawSocket& client : clients) senders.emplace_back([&] { EXPECT_TRUE(client.SendAll(stream)); });

        int32_t taken = 0;
        int32_t mostHeld = 0;
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (taken < c.senders * c.packets && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(2ms);  // a slow game: the queue fills between takes
            for (const auto& [id, expected] : next) mostHeld = std::max(mostHeld, server_->QueuedFrom(id));
            for (const Received& got : TakeAvailable(*server_)) {
                ASSERT_TRUE(next.count(got.senderId));
                ASSERT_EQ(PayloadSequence(got.payload), next[got.senderId]++) << "lost or out of order";
                ++taken;
            }
        }
        for (std::thread& sender : senders) sender.join();
        EXPECT_EQ(taken, c.senders * c.packets) << "share " << c.share;
        EXPECT_LE(mostHeld, c.share);
        EXPECT_EQ(server_->ReceiveDropped(), 0u) << "share " << c.share;
        EXPECT_FALSE(log_.Contains("Dropping")) << log_.Text();
        server_.reset();
    }
}
