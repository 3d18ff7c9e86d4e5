#pragma once
// The server's "requestGazette" and "gazetteChange" handlers. The sender must be in the world
// list or the farm list (else "disconnectOrder" code 1); only administrators (account level
// 1) may change articles, anyone else's change is ignored with a log line.

#include <cstdint>

#include "protocol/gazette_messages.h"
#include "server/gazette_store.h"
#include "server/statistics_clock.h"

class ServerContext;
class ServerHandlers;
class ServerPlayer;

// Registers both handlers; gazette and clock must outlive the handlers.
void RegisterGazetteHandlers(ServerHandlers& handlers, ServerContext& server, GazetteStore& gazette,
                             const LogClock& clock = SystemLogClock());

void HandleRequestGazette(ServerContext& server, const GazetteStore& gazette, int32_t sender,
                          const RequestGazetteMessage& request);
void HandleGazetteChange(ServerContext& server, GazetteStore& gazette, const LogClock& clock, ServerPlayer& writer,
                         const GazetteChangeMessage& change);
