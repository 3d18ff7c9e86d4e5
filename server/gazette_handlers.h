#pragma once
// The server's "requestGazette" and "gazetteChange" handlers. The sender must be in the world
// list or the farm list (else "disconnectOrder" code 1); only administrators (account level
// 1) may change articles, anyone else's change is ignored with a log line.

#include <cstdint>

#include "net/net_message.h"
#include "server/gazette_store.h"
#include "server/statistics_clock.h"

class ServerContext;
class ServerHandlers;

// Registers both handlers; gazette and clock must outlive the handlers.
void RegisterGazetteHandlers(ServerHandlers& handlers, ServerContext& server, GazetteStore& gazette,
                             const LogClock& clock = SystemLogClock());

void HandleRequestGazette(ServerContext& server, const GazetteStore& gazette, int32_t sender, NetMessage& message);
void HandleGazetteChange(ServerContext& server, GazetteStore& gazette, const LogClock& clock, int32_t sender,
                         NetMessage& message);
