#pragma once
// Empties an endpoint's receive queue through the message registry. The client calls
// ReceivePump once per frame; the server's tick calls ServerReceivePump. Payloads longer
// than 4000 bytes reach their handler cut to the first 4000.

#include <chrono>
#include <cstdint>
#include <functional>

#include "net/message_registry.h"
#include "net/net_endpoint.h"

inline constexpr int32_t kPumpBufferSize = 4000;

// How much one call of the server's pump may take: at most this many messages, and no new
// message once this much time has passed. What is left stays queued, in order, for the next
// call. The default takes everything.
struct PumpBudget {
    int32_t messages = INT32_MAX;
    std::chrono::microseconds time = std::chrono::microseconds::max();
};

// Whether a message from the sender goes to its handler; a message it refuses is dropped
// (and counts against the pump's budget like any other).
using PumpFilter = std::function<bool(int32_t senderId, MessageId id)>;

void ReceivePump(NetEndpoint& endpoint, const MessageRegistry& registry);
// True when the queue was emptied; false when the budget ran out first.
bool ServerReceivePump(NetEndpoint& endpoint, const MessageRegistry& registry, const PumpBudget& budget = {},
                       const PumpFilter& filter = {});
