#include "net/receive_pump.h"

#include <algorithm>

namespace {
template <typename Dispatch>
void Pump(NetEndpoint& endpoint, Dispatch&& dispatch) {
    uint8_t buffer[kPumpBufferSize];
    int32_t length = 0;
    endpoint.Receive(nullptr, length);
    while (length > 0) {
        length = std::min(length, kPumpBufferSize);
        int32_t senderId = 0;
        endpoint.Receive(buffer, length, &senderId);
        dispatch(senderId, buffer, length);
        endpoint.Receive(nullptr, length);
    }
}
}  // namespace

void ReceivePump(NetEndpoint& endpoint, const MessageRegistry& registry) {
    Pump(endpoint, [&](int32_t, const uint8_t* payload, int32_t length) { registry.DispatchToClient(payload, length); });
}

void ServerReceivePump(NetEndpoint& endpoint, const MessageRegistry& registry) {
    Pump(endpoint, [&](int32_t senderId, const uint8_t* payload, int32_t length) {
        registry.DispatchToServer(senderId, payload, length);
    });
}
