#include "server/gazette_handlers.h"

#include "base/debug_output.h"
#include "net/message_registry.h"
#include "server/server_context.h"
#include "server/server_handlers.h"
#include "server/gazette_messages.h"

void HandleRequestGazette(ServerContext& server, const GazetteStore& gazette, int32_t sender, NetMessage& message) {
    if (!server.FindAnywhere(sender)) {
        server.SendDisconnectOrder(sender, 1);
        return;
    }
    int32_t all = 0;
    if (!ReadRequestGazette(message, all)) {
        DebugPrintLine("Client Error: malformed requestGazette from %d", sender);
        return;
    }
    for (const NetMessage& page : GazettePages(gazette, all)) server.SendTo(sender, page);
}

void HandleGazetteChange(ServerContext& server, GazetteStore& gazette, const LogClock& clock, int32_t sender,
                         NetMessage& message) {
    const ServerPlayer* writer = server.FindAnywhere(sender);
    if (!writer) {
        server.SendDisconnectOrder(sender, 1);
        return;
    }
    if (writer->level_ != 1) {
        DebugPrintLine("Client Error: gazetteChange from %d, who is not an administrator", sender);
        return;
    }
    GazetteChange change;
    if (!ReadGazetteChange(message, change)) {
        DebugPrintLine("Client Error: malformed gazetteChange from %d", sender);
        return;
    }
    const std::vector<NetMessage> pages =
        ApplyGazetteChange(gazette, change, writer->ShownName(), LogDateText(clock.Now()));
    if (pages.empty()) return;
    DebugPrintLine("Gazette: %s wrote article %d at position %d", writer->ShownName(), change.number, change.position);
    for (const NetMessage& page : pages) server.SendTo(sender, page);
}

void RegisterGazetteHandlers(ServerHandlers& handlers, ServerContext& server, GazetteStore& gazette,
                             const LogClock& clock) {
    handlers.Add("requestGazette", [&server, &gazette](int32_t sender, NetMessage& message) {
        HandleRequestGazette(server, gazette, sender, message);
    });
    handlers.Add("gazetteChange", [&server, &gazette, &clock](int32_t sender, NetMessage& message) {
        HandleGazetteChange(server, gazette, clock, sender, message);
    });
}
