// The server's receive queue under pressure: each sender holds a bounded share of it, and
// the endpoint's own connection events are never dropped, nor put ahead of what came first.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "net/memory_endpoint.h"
#include "net/message_names.h"
#include "protocol/protocol.h"
#include "tests/support/captured_log.h"

namespace {
// Every queued message as (sender, id), in order.
std::vector<std::pair<int32_t, MessageId>> Drain(MemoryEndpoint& endpoint) {
    std::vector<std::pair<int32_t, MessageId>> taken;
    uint8_t buffer[4000];
    for (;;) {
        int32_t length = 0;
        endpoint.Receive(nullptr, length);
        if (length <= 0) return taken;
        int32_t sender = 0;
        endpoint.Receive(buffer, length, &sender);
        taken.emplace_back(sender, static_cast<MessageId>(ReadLittleInt(buffer)));
    }
}

TEST(ReceiveQueue, EachSenderHoldsABoundedShare) {
    CapturedLog log;
    MemoryEndpoint endpoint(kServerSide);
    endpoint.SetReceiveShare(3);
    const NetMessage question = Encode(GetPortInfoMessage{});
    for (int i = 0; i < 5; ++i) endpoint.Deliver(7, question);
    endpoint.Deliver(8, question);
    EXPECT_EQ(endpoint.QueuedFrom(7), 3);
    EXPECT_EQ(endpoint.ReceiveDropped(), 2u);
    EXPECT_EQ(Drain(endpoint).size(), 4u);
    EXPECT_EQ(endpoint.QueuedFrom(7), 0);
    endpoint.Deliver(7, question);  // taken packets free the share again
    EXPECT_EQ(Drain(endpoint).size(), 1u);
    EXPECT_NE(log.Text().find("connection 7 holds its whole share"), std::string::npos);
}

TEST(ReceiveQueue, ConnectionEventsWaitBesideAFullQueueAndKeepTheirPlace) {
    CapturedLog log;
    MemoryEndpoint endpoint(kServerSide);
    const NetMessage question = Encode(GetPortInfoMessage{});
    for (int i = 0; i < kReceiveFifoCapacity - 2; ++i) endpoint.Deliver(1 + i % 50, question);
    endpoint.DeliverLocal(60, kMsgAccept);  // the last free slot
    endpoint.DeliverLocal(60, kMsgClose);   // beside the full queue
    endpoint.DeliverLocal(61, kMsgAccept);
    endpoint.Deliver(61, question);  // dropped: it would overtake the events waiting
    EXPECT_EQ(endpoint.ReceiveDropped(), 1u);
    const auto taken = Drain(endpoint);
    ASSERT_EQ(taken.size(), static_cast<size_t>(kReceiveFifoCapacity + 1));
    const std::vector<std::pair<int32_t, MessageId>> last(taken.end() - 3, taken.end());
    const std::vector<std::pair<int32_t, MessageId>> expected = {{60, kMsgAccept}, {60, kMsgClose}, {61, kMsgAccept}};
    EXPECT_EQ(last, expected);
    endpoint.Deliver(61, question);  // the queue is open to the network again
    EXPECT_EQ(Drain(endpoint).size(), 1u);
}
}  // namespace
