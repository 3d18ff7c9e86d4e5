#pragma once
// The queue of received packets: each entry is one whole packet (header included) and the
// connection id of its sender (the client fills in its own id, which nothing uses).

#include <cstdint>
#include <memory>
#include <optional>

#include "base/fifo.h"
#include "net/net_message.h"

inline constexpr int32_t kReceiveFifoCapacity = 10000;  // at most 9999 packets

struct ReceivedPacket {
    // Kept in the queue's slot itself, so a packet costs one allocation (its bytes).
    std::optional<NetMessage> packet;
    int32_t senderId = 0;
};

using ReceiveFifo = Fifo<ReceivedPacket>;
