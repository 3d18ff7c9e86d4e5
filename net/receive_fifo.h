#pragma once
// The queue of received packets: each entry is one whole packet (header included) and the
// connection id of its sender (the client fills in its own id, which nothing uses).

#include <cstdint>
#include <memory>

#include "base/fifo.h"
#include "net/queued_packet.h"

inline constexpr int32_t kReceiveFifoCapacity = 10000;  // at most 9999 packets

struct ReceivedPacket {
    QueuedPacket packet;  // empty in a slot without a packet
    int32_t senderId = 0;
};

using ReceiveFifo = Fifo<ReceivedPacket>;
