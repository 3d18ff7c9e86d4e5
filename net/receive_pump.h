#pragma once
// Empties an endpoint's receive queue through the message registry. The client calls
// ReceivePump once per frame; the server's tick calls ServerReceivePump. Payloads longer
// than 4000 bytes reach their handler cut to the first 4000.

#include "net/message_registry.h"
#include "net/net_endpoint.h"

inline constexpr int32_t kPumpBufferSize = 4000;

void ReceivePump(NetEndpoint& endpoint, const MessageRegistry& registry);
void ServerReceivePump(NetEndpoint& endpoint, const MessageRegistry& registry);
