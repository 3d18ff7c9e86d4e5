/*
 * Drains an endpoint's receive queue through one loop, Pump. The client variant hands every
 * message to client handlers. The server variant stops at a message or time budget and lets a
 * per-sender filter drop messages before its handlers.
 */
#include "net/receive_pump.h"

#include <algorithm>

#include "net/packet.h"

namespace {
// Returns whether the queue was emptied.
template <typename Dispatch>
bool Pump(NetEndpoint& endpoint, const PumpBudget& budget, Dispatch&& dispatch) {
    using Clock = std::chrono::steady_clock;
    const bool timed = budget.time != std::chrono::microseconds::max();
    const Clock::time_point deadline = timed ? Clock::now() + budget.time : Clock::time_point::max();
    uint8_t buffer[kPumpBufferSize];
    int32_t length = 0;
    int32_t taken = 0;
    // Called without a buffer to learn the next queued message's length; the loop runs while that
    // is positive.
    endpoint.Receive(nullptr, length);
    while (length > 0) {
        // The budget is checked before a message is taken, so what is left stays queued; the
        // default budget is untimed and never stops early.
        if (taken >= budget.messages || (timed && Clock::now() >= deadline)) return false;
        length = std::min(length, kPumpBufferSize);
        int32_t senderId = 0;
        endpoint.Receive(buffer, length, &senderId);
        dispatch(senderId, buffer, length);
        ++taken;
        endpoint.Receive(nullptr, length);
    }
    return true;
}
}  // namespace

void ReceivePump(NetEndpoint& endpoint, const MessageRegistry& registry) {
    Pump(endpoint, PumpBudget{},
         [&](int32_t, const uint8_t* payload, int32_t length) { registry.DispatchToClient(payload, length); });
}

bool ServerReceivePump(NetEndpoint& endpoint, const MessageRegistry& registry, const PumpBudget& budget,
                       const PumpFilter& filter) {
    return Pump(endpoint, budget, [&](int32_t senderId, const uint8_t* payload, int32_t length) {
        // A payload shorter than its 4-byte id skips the filter and goes straight to the handler.
        if (filter && length >= 4 && !filter(senderId, static_cast<MessageId>(ReadLittleInt(payload)))) return;
        registry.DispatchToServer(senderId, payload, length);
    });
}
