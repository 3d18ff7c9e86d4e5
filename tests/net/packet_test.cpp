/*
 * Tests the packet layer. BuildPacket puts a 20-byte header (magic word, total size, kind and
 * payload length) in front of a payload. ParsePackets scans a run of bytes for packets of its
 * side's kind, queues them in a ReceiveFifo with a sender id, and returns how many bytes it has
 * finished with. ReceiveFromFifo hands payloads out, first reporting the next payload's length
 * when given no buffer. Above that, ReceivePump and ServerReceivePump dispatch queued payloads by
 * message id through a MessageRegistry, and MemoryEndpoint links endpoints in memory. Each drop
 * log line is pinned by its exact text.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "base/debug_output.h"
#include "net/memory_endpoint.h"
#include "net/message_names.h"
#include "net/packet_parser.h"
#include "net/receive_pump.h"
#include "tests/support/captured_log.h"

namespace {
// A payload is the message id followed by each field, each a 4-byte little-endian int, so its size
// is 4 plus 4 per field. The buffer is sized exactly to that.
std::vector<uint8_t> PayloadOf(MessageId id, std::vector<int32_t> fields = {}) {
    NetMessage m(4 + 4 * static_cast<int32_t>(fields.size()));
    m.WriteInt(static_cast<int32_t>(id));
    for (int32_t f : fields) m.WriteInt(f);
    return std::vector<uint8_t>(m.Data(), m.Data() + m.Length());
}

std::vector<uint8_t> ToClient(MessageId id, std::vector<int32_t> fields = {}) {
    const auto payload = PayloadOf(id, fields);
    // The client side accepts only packets of this kind.
    return BuildPacket(kPacketKindToClient, payload.data(), static_cast<int32_t>(payload.size()));
}

void Append(std::vector<uint8_t>& a, const std::vector<uint8_t>& b) { a.insert(a.end(), b.begin(), b.end()); }

int32_t Parse(const std::vector<uint8_t>& bytes, ReceiveFifo& fifo, const PacketSide& side = kClientSide,
              int32_t sender = 5) {
    // The return value is the count of bytes the parser is done with; the caller keeps the rest
    // for the next call.
    return ParsePackets(side, bytes.data(), static_cast<int32_t>(bytes.size()), fifo, sender);
}

// The ids of the queued packets, in order (the queue is emptied).
std::vector<MessageId> Drain(ReceiveFifo& fifo, const PacketSide& side = kClientSide) {
    std::vector<MessageId> ids;
    for (;;) {
        int32_t length = 0;
        // With a null buffer the call only reports the next payload's length, which is 0 when the
        // queue is empty. The second call copies the payload and removes it from the queue. The
        // payload's first int is the message id.
        ReceiveFromFifo(fifo, side, nullptr, length, nullptr, nullptr);
        if (length <= 0) return ids;
        std::vector<uint8_t> payload(static_cast<size_t>(length));
        ReceiveFromFifo(fifo, side, payload.data(), length, nullptr, nullptr);
        ids.push_back(static_cast<MessageId>(ReadLittleInt(payload.data())));
    }
}
}  // namespace

TEST(Packet, HeaderLayout) {
    const auto payload = PayloadOf(kMsgMoney, {7});
    const auto packet = BuildPacket(kPacketKindToServer, payload.data(), 8);
    ASSERT_EQ(packet.size(), 28u);
    // Bytes 0-3 hold the magic word, 4-7 the total size 28, 8-11 the kind, 12-15 are zero here
    // with no recipients, and 16-19 hold the payload length 8.
    const uint8_t header[20] = {0xEF, 0xBE, 0xAD, 0xDE, 28, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(packet.data(), header, 20));
    EXPECT_EQ(0, std::memcmp(packet.data() + 20, payload.data(), 8));
    const RecipientList two{3, 4};
    // Each recipient adds 4 bytes, so two of them make 36 instead of 28.
    EXPECT_EQ(BuildPacket(1, payload.data(), 8, &two).size(), 36u);
    const auto local = MakeLocalPacket(kPacketKindToServer, kMsgAccept);
    // A local packet carries just a message id, placed right after the 20-byte header.
    EXPECT_EQ(local->Length(), kLocalPacketSize);
    EXPECT_EQ(static_cast<MessageId>(ReadLittleInt(local->Data() + 20)), kMsgAccept);
}

TEST(ParsePackets, TwoPacketsInOneReadAreQueuedInOrder) {
    ReceiveFifo fifo(kReceiveFifoCapacity);
    std::vector<uint8_t> bytes = ToClient(kMsgMoney, {1});
    Append(bytes, ToClient(kMsgCchat));
    // Both packets are complete, so every byte is used.
    EXPECT_EQ(Parse(bytes, fifo), static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(Drain(fifo), (std::vector<MessageId>{kMsgMoney, kMsgCchat}));
}

TEST(ParsePackets, SplitPacketIsQueuedOnceTheRestArrives) {
    // The client keeps the bytes the parser has not finished with and parses them again.
    ReceiveFifo fifo(kReceiveFifoCapacity);
    const auto packet = ToClient(kMsgMoney, {1, 2, 3});
    std::vector<uint8_t> kept(packet.begin(), packet.begin() + 10);
    // Ten bytes do not even hold the header, so nothing is used or queued.
    EXPECT_EQ(Parse(kept, fifo), 0);
    EXPECT_TRUE(fifo.IsEmpty());
    kept.insert(kept.end(), packet.begin() + 10, packet.end());
    EXPECT_EQ(Parse(kept, fifo), static_cast<int32_t>(packet.size()));
    EXPECT_EQ(Drain(fifo), std::vector<MessageId>{kMsgMoney});

    // Cut inside the payload, with 16 header bytes present: still waits.
    std::vector<uint8_t> part(packet.begin(), packet.begin() + 22);
    // The declared 36 bytes exceed the 22 present, so the parser again uses nothing.
    EXPECT_EQ(Parse(part, fifo), 0);
    EXPECT_TRUE(fifo.IsEmpty());
}

TEST(ParsePackets, GarbageIsSkippedSilently) {
    CapturedLog log;
    ReceiveFifo fifo(kReceiveFifoCapacity);
    std::vector<uint8_t> bytes = {1, 2, 3};
    Append(bytes, ToClient(kMsgMoney));
    // Bytes before the first magic word are counted as used and discarded without a log line.
    EXPECT_EQ(Parse(bytes, fifo), static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(Drain(fifo), std::vector<MessageId>{kMsgMoney});
    EXPECT_EQ(log.Text(), "");

    // No magic at all: everything is discarded. A cut-off magic word counts as absent.
    std::vector<uint8_t> noise(40, 0xEF);
    noise.push_back(0xBE);
    noise.push_back(0xAD);
    // All 42 bytes are used, including the three that begin a magic word, and nothing is queued.
    EXPECT_EQ(Parse(noise, fifo), 42);
    EXPECT_TRUE(fifo.IsEmpty());
}

TEST(ParsePackets, SizeMismatchDropsOnlyThatPacket) {
    CapturedLog log;
    ReceiveFifo fifo(kReceiveFifoCapacity);
    std::vector<uint8_t> bad = ToClient(kMsgMoney, {1});
    bad[4] += 1;  // declares 29 bytes, holds 28
    std::vector<uint8_t> bytes = bad;
    Append(bytes, ToClient(kMsgCchat));
    // The parser measures a packet up to the next magic word or the end of the bytes. Here it
    // finds 28 bytes against the declared 29, so only this packet is dropped, with a log line, and
    // parsing goes on at the next magic word.
    EXPECT_EQ(Parse(bytes, fifo), static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(Drain(fifo), std::vector<MessageId>{kMsgCchat});
    EXPECT_EQ(log.Text(), "Client Error: Size Mismatch! packet: 29  calculated: 28\n");
}

TEST(ParsePackets, MagicInsideAPayloadDropsThatPacket) {
    CapturedLog log;
    ReceiveFifo fifo(kReceiveFifoCapacity);
    std::vector<uint8_t> bytes = ToClient(kMsgMoney, {static_cast<int32_t>(kPacketMagic)});
    Append(bytes, ToClient(kMsgCchat));
    Parse(bytes, fifo);
    EXPECT_EQ(Drain(fifo), std::vector<MessageId>{kMsgCchat});
    // The id followed by a field equal to the magic word puts a magic word at offset 24. The first
    // packet therefore measures 24 against its declared 28 and is dropped. The test checks only
    // that this line appears in the log.
    EXPECT_NE(log.Text().find("Size Mismatch! packet: 28  calculated: 24"), std::string::npos);
}

TEST(ParsePackets, OtherKindIsSkippedSilentlyAndServerSideLogsWithItsPrefix) {
    CapturedLog log;
    ReceiveFifo fifo(kReceiveFifoCapacity);
    const auto payload = PayloadOf(kMsgNamePass);
    std::vector<uint8_t> bytes = BuildPacket(kPacketKindToServer, payload.data(), 4);
    Append(bytes, ToClient(kMsgMoney));
    Parse(bytes, fifo);
    // The client side skips a to-server packet without a log line.
    EXPECT_EQ(Drain(fifo), std::vector<MessageId>{kMsgMoney});
    EXPECT_EQ(log.Text(), "");

    // Parsed again on the server side with sender 77, only the to-server packet is queued.
    Parse(bytes, fifo, kServerSide, 77);
    int32_t length = 0, sender = 0;
    ReceiveFromFifo(fifo, kServerSide, nullptr, length, nullptr, nullptr);
    ASSERT_EQ(length, 4);
    uint8_t buffer[4];
    ReceiveFromFifo(fifo, kServerSide, buffer, length, &sender, nullptr);
    EXPECT_EQ(static_cast<MessageId>(ReadLittleInt(buffer)), kMsgNamePass);
    EXPECT_EQ(sender, 77);
    EXPECT_TRUE(fifo.IsEmpty());

    // A negative size uses nothing and logs with the server-side prefix.
    EXPECT_EQ(ParsePackets(kServerSide, bytes.data(), -1, fifo, 1), 0);
    EXPECT_EQ(log.Text(), "IOCPServer Error: Size from socket was negative.  -1\n");
}

TEST(ParsePackets, FullQueueDropsWithAMessage) {
    CapturedLog log;
    ReceiveFifo fifo(kReceiveFifoCapacity);
    const auto packet = ToClient(kMsgMoney, {1});
    std::vector<uint8_t> many;
    for (int i = 0; i < 9999; ++i) Append(many, packet);
    Parse(many, fifo);
    EXPECT_EQ(fifo.Count(), 9999);
    // The 9999 packets fill the queue without a single log line.
    EXPECT_TRUE(fifo.IsFull());
    EXPECT_EQ(log.Text(), "");
    PacketBudget budget;
    // The PacketBudget reports, for one call, how many packets were queued and how many were
    // dropped.
    ParsePackets(kClientSide, packet.data(), static_cast<int32_t>(packet.size()), fifo, 0, &budget);
    EXPECT_EQ(fifo.Count(), 9999);
    EXPECT_EQ(budget.queued, 0);
    EXPECT_EQ(budget.dropped, 1);
    // The size in the message is the whole packet, header included.
    EXPECT_EQ(log.Text(), "Client Error: receiveFifo FULL! Dropping Message.  Message Size: 28\n");
}

// A queued packet keeps small packets in itself and larger ones on the heap; either way a
// move hands over exactly its bytes and leaves the source without a packet.
TEST(QueuedPacket, KeepsItsBytesWhereverTheyLiveThroughMoves) {
    // Sizes 1, kInlineBytes, one past it and 4000 cover both kinds of storage and the boundary
    // between them. Each byte gets a value from its index and the size, so a mix-up between
    // packets shows.
    for (const int32_t size : {1, QueuedPacket::kInlineBytes, QueuedPacket::kInlineBytes + 1, 4000}) {
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        for (int32_t i = 0; i < size; ++i) bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 7 + size);
        QueuedPacket first(bytes.data(), size);
        QueuedPacket second(std::move(first));
        EXPECT_TRUE(first.Empty()) << size;
        QueuedPacket third;
        const std::vector<uint8_t> other(3000, 0x55);
        third.Assign(other.data(), 3000);  // replaced below, heap and all
        // Move assignment onto a target that holds its own heap bytes must replace them with the
        // source's bytes.
        third = std::move(second);
        EXPECT_TRUE(second.Empty()) << size;
        ASSERT_EQ(third.Length(), size);
        EXPECT_EQ(std::vector<uint8_t>(third.Data(), third.Data() + size), bytes) << size;
    }
}

TEST(ParsePackets, ManyThreadsIntoOneQueue) {
    // Server workers parse into one queue while the main thread takes packets out.
    ReceiveFifo fifo(kReceiveFifoCapacity);
    constexpr int kThreads = 4;
    constexpr int kPerThread = 3000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&fifo, t] {
            // Each thread sends packets numbered 0 to 2999 in runs of ten. Each payload holds the
            // id, the thread number and the packet number.
            for (int i = 0; i < kPerThread; i += 10) {
                std::vector<uint8_t> bytes;
                for (int k = 0; k < 10; ++k) {
                    const auto payload = PayloadOf(kMsgSchat, {t, i + k});
                    Append(bytes, BuildPacket(kPacketKindToServer, payload.data(), 12));
                }
                // Room for every thread's ten at once: the threads may all pass this check together.
                while (fifo.Count() > kReceiveFifoCapacity - 1 - kThreads * 10) std::this_thread::yield();
                Parse(bytes, fifo, kServerSide, 100 + t);
            }
        });
    }
    std::vector<int32_t> next(kThreads, 0);
    int received = 0;
    // The main thread takes packets as they come, yielding when the queue is empty, until all
    // 12000 have arrived.
    while (received < kThreads * kPerThread) {
        int32_t length = 0;
        ReceiveFromFifo(fifo, kServerSide, nullptr, length, nullptr, nullptr);
        if (length == 0) {
            std::this_thread::yield();
            continue;
        }
        ASSERT_EQ(length, 12);
        uint8_t buffer[12];
        int32_t sender = 0;
        ReceiveFromFifo(fifo, kServerSide, buffer, length, &sender, nullptr);
        const int32_t thread = ReadLittleInt(buffer + 4);
        ASSERT_EQ(sender, 100 + thread);
        // next holds, for each thread, the number expected next, so any reordering within one
        // sender fails.
        ASSERT_EQ(ReadLittleInt(buffer + 8), next[static_cast<size_t>(thread)]++);  // per sender in order
        ++received;
    }
    // Every packet has been taken by this point, so the queue must be empty once the workers
    // finish.
    for (auto& t : threads) t.join();
    EXPECT_TRUE(fifo.IsEmpty());
}

TEST(Receive, InvalidPacketsAreDroppedAtThePeek) {
    CapturedLog log;
    ReceiveFifo fifo(kReceiveFifoCapacity);
    const auto payload = PayloadOf(kMsgMoney, {9});
    const RecipientList one{42};
    // This packet with one recipient is queued now and turns out to be one of the three dropped
    // later.
    Parse(BuildPacket(kPacketKindToClient, payload.data(), 8, &one), fifo);
    // Too short for a header (declared 12 bytes, next magic 12 bytes on) and payload-less.
    const std::vector<uint8_t> tiny = {0xEF, 0xBE, 0xAD, 0xDE, 12, 0, 0, 0, 1, 0, 0, 0};
    std::vector<uint8_t> bytes = tiny;
    Append(bytes, BuildPacket(kPacketKindToClient, nullptr, 0));
    Append(bytes, ToClient(kMsgCchat));
    Parse(bytes, fifo);
    // All four entries are queued. The three bad ones are dropped only when a peek meets them,
    // each with a log line.
    EXPECT_EQ(fifo.Count(), 4);
    EXPECT_EQ(Drain(fifo), std::vector<MessageId>{kMsgCchat});
    const std::string dropped = "Client Error: Invalid message size ... dropping.\n";
    EXPECT_EQ(log.Text(), dropped + dropped + dropped);
}

TEST(Receive, TakeReportsRecipientsAndNeverCopiesPastThePacket) {
    ReceiveFifo fifo(kReceiveFifoCapacity);
    ReceivedPacket entry;
    const auto payload = PayloadOf(kMsgMoney, {9});
    const RecipientList two{42, 43};
    const auto bytes = BuildPacket(kPacketKindToClient, payload.data(), 8, &two);
    entry.packet.Assign(bytes.data(), static_cast<int32_t>(bytes.size()));
    entry.senderId = 3;
    // Pushing straight into the queue bypasses the parser.
    fifo.Push(std::move(entry));
    uint8_t buffer[64] = {};
    int32_t length = 64, sender = 0;
    RecipientList recipients{1, 2, 3};
    // length goes in as the buffer's room and comes out as the payload length, 8. The recipient
    // list is overwritten with the packet's own list, and the sender is the one that was pushed.
    ReceiveFromFifo(fifo, kClientSide, buffer, length, &sender, &recipients);
    EXPECT_EQ(length, 8);
    EXPECT_EQ(recipients, two);
    EXPECT_EQ(sender, 3);
    EXPECT_EQ(ReadLittleInt(buffer + 4), 9);
}

TEST(ReceivePump, DispatchesEverythingAndCutsLongPayloads) {
    MessageRegistry registry;
    std::vector<int32_t> lengths;
    // Register takes a name, a client handler and a server handler. An empty handler leaves that
    // side unhandled.
    registry.Register("cchat", [&](NetMessage& m) { lengths.push_back(m.Length()); }, {});
    registry.Register("money", [&](NetMessage& m) { lengths.push_back(-m.Length()); }, {});
    MemoryEndpoint client(kClientSide);
    NetMessage big(5000);
    big.WriteInt(static_cast<int32_t>(kMsgCchat));
    std::vector<uint8_t> text(4996, 'a');
    big.WriteBytes(text.data(), 4996);
    // The cchat payload is 5000 bytes: the id followed by 4996 bytes of text.
    client.Deliver(0, big);
    const auto money = PayloadOf(kMsgMoney, {1});
    client.Deliver(0, money.data(), 8);
    client.DeliverLocal(0, kMsgClose);  // no close handler: dropped silently
    ReceivePump(client, registry);
    // Handlers see the message after its id. The cchat text is cut to 3996 bytes, and the 8-byte
    // money payload shows 4. The money handler negates its length so the two entries can be told
    // apart.
    EXPECT_EQ(lengths, (std::vector<int32_t>{3996, -4}));
    // The pump runs until the queue is empty, including the close message it drops.
    EXPECT_TRUE(client.ReceiveQueue().IsEmpty());
}

TEST(ReceivePump, ServerPumpPassesSendersAndLinkedEndpointsTalk) {
    MessageRegistry registry;
    std::vector<std::pair<int32_t, MessageId>> seen;
    registry.Register("accept", {}, [&](int32_t s, NetMessage&) { seen.emplace_back(s, kMsgAccept); });
    registry.Register("namePass", {}, [&](int32_t s, NetMessage&) { seen.emplace_back(s, kMsgNamePass); });
    int clientCalls = 0;
    registry.Register("connected", [&](NetMessage&) { ++clientCalls; }, {});

    MemoryEndpoint server(kServerSide), alice(kClientSide), bob(kClientSide);
    // Link takes an id, an endpoint and an id there. The server knows alice as 11 and bob as 12,
    // and alice knows the server as 0.
    server.Link(11, &alice, 0);
    server.Link(12, &bob, 0);
    alice.Link(0, &server, 11);
    server.DeliverLocal(11, kMsgAccept);
    const auto namePass = PayloadOf(kMsgNamePass);
    // Sent by alice, this arrives at the server with sender 11, the id alice has there.
    alice.Send(4, namePass.data());
    ServerReceivePump(server, registry);
    EXPECT_EQ(seen, (std::vector<std::pair<int32_t, MessageId>>{{11, kMsgAccept}, {11, kMsgNamePass}}));

    const auto connected = PayloadOf(kMsgConnected);
    const RecipientList onlyBob{12, 99};
    // A recipient list reaches only the linked ids in it: bob as 12, while 99 matches no endpoint.
    server.Send(4, connected.data(), 0, &onlyBob);
    server.Send(4, connected.data());
    ReceivePump(alice, registry);
    EXPECT_EQ(clientCalls, 1);
    ReceivePump(bob, registry);
    // Bob got both sends, while alice got only the broadcast.
    EXPECT_EQ(clientCalls, 3);
    // TakeSent returns the record of sends and clears it.
    const auto sent = server.TakeSent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_FALSE(sent[0].broadcast);
    EXPECT_EQ(sent[0].recipients, onlyBob);
    EXPECT_TRUE(sent[1].broadcast);
    EXPECT_TRUE(server.Sent().empty());
}

// A server that takes packets out of its queue in batches hands them out exactly as one that
// takes them one by one: each sender's in order, "accept" first and "close" last, packets
// queued while a batch is being handed out after it; a sender's share is freed as its
// packets are handed out, not when they leave the queue in a batch.
TEST(Receive, TakingInBatchesKeepsEverySendersOrderAndShare) {
    MemoryEndpoint server(kServerSide);
    // The share is set high enough that no packet in this test is refused.
    server.TakeInBatches();
    server.SetReceiveShare(2000);
    std::vector<std::pair<int32_t, int32_t>> expected;  // sender, number (-1 accept, -2 close)
    const auto deliver = [&](int32_t sender, int32_t number) {
        const auto payload = PayloadOf(kMsgSchat, {number});
        server.Deliver(sender, payload.data(), 8);
        expected.emplace_back(sender, number);
    };
    for (int32_t sender : {7, 8}) {
        server.DeliverLocal(sender, kMsgAccept);
        expected.emplace_back(sender, -1);
    }
    // After both accepts, packets 0 to 1199 alternate between senders 7 and 8.
    for (int32_t i = 0; i < 1200; ++i) deliver(7 + i % 2, i);

    std::vector<std::pair<int32_t, int32_t>> seen;
    const auto takeOne = [&] {
        int32_t length = 0;
        server.Receive(nullptr, length);
        if (length == 0) return false;
        uint8_t buffer[8] = {};
        int32_t sender = 0;
        server.Receive(buffer, length, &sender);
        const auto id = static_cast<MessageId>(ReadLittleInt(buffer));
        seen.emplace_back(sender, id == kMsgAccept ? -1 : id == kMsgClose ? -2 : ReadLittleInt(buffer + 4));
        return true;
    };
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(takeOne());
    // Ten handed out, the rest of the first batch still waits in the taker's hands.
    EXPECT_EQ(server.QueuedFrom(7) + server.QueuedFrom(8), 1200 - 8);
    // These arrive while the first batch is being handed out, and they must come after all of it.
    for (int32_t i = 1200; i < 1300; ++i) deliver(7 + i % 2, i);
    for (int32_t sender : {7, 8}) {
        server.DeliverLocal(sender, kMsgClose);
        expected.emplace_back(sender, -2);
    }
    while (takeOne()) {
    }
    // The check is against the exact delivery order across both senders, not only the order within
    // each sender.
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(server.QueuedFrom(7) + server.QueuedFrom(8), 0);
}

// A caller that can hold bytes back gets the packets that find no room (over the sender's
// share or a full queue) left unfinished, not dropped: parsing stops where the first of them
// begins, and offering the rest again once there is room queues every packet in order.
TEST(ParsePackets, PacketsThatFindNoRoomAreLeftForTheCallerWhenItKeepsThem) {
    CapturedLog log;
    struct Case {
        const char* what;
        int32_t capacity;  // of the queue
        int32_t room;      // the sender's share left
    };
    // A queue of capacity 4 stands for the full-queue case, and a share of 3 left stands for the
    // share case. The stream is ten to-server packets, each with an 8-byte payload.
    for (const Case& c : {Case{"full queue", 4, INT32_MAX}, Case{"share", kReceiveFifoCapacity, 3}}) {
        ReceiveFifo fifo(c.capacity);
        std::vector<uint8_t> stream;
        for (int32_t i = 0; i < 10; ++i) {
            const auto payload = PayloadOf(kMsgSchat, {i});
            Append(stream, BuildPacket(kPacketKindToServer, payload.data(), static_cast<int32_t>(payload.size())));
        }
        const int32_t packetSize = static_cast<int32_t>(stream.size()) / 10;
        std::vector<int32_t> seen;
        int32_t offset = 0;
        for (int round = 0; round < 10 && offset < static_cast<int32_t>(stream.size()); ++round) {
            PacketBudget budget;
            budget.room = c.room;
            // With keepWhatFindsNoRoom set, a packet that finds no room ends the parse instead of
            // being dropped.
            budget.keepWhatFindsNoRoom = true;
            const int32_t used = ParsePackets(kServerSide, stream.data() + offset,
                                              static_cast<int32_t>(stream.size()) - offset, fifo, 5, &budget);
            // Parsing stops on a packet boundary, so the bytes used are exactly those of the
            // queued packets.
            EXPECT_EQ(used, budget.queued * packetSize) << c.what;
            EXPECT_EQ(budget.dropped, 0) << c.what;
            // outOfRoom is set exactly when bytes are left over for the next round.
            EXPECT_EQ(budget.outOfRoom, offset + used < static_cast<int32_t>(stream.size())) << c.what;
            offset += used;
            // The queue is emptied each round, so the next round finds room again. The packet
            // number sits after the header and the id.
            ReceivedPacket entry;
            while (fifo.Pop(entry)) seen.push_back(ReadLittleInt(entry.packet.Data() + kPacketHeaderSize + 4));
        }
        EXPECT_EQ(seen, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9})) << c.what;
    }
    // Holding packets back is not a drop, so nothing is logged in either case.
    EXPECT_EQ(log.Text(), "");
}
