/*
 * Serves the Gazette to clients. A request sends the sender the pages GazettePages builds, all of
 * them when request.all is set; a change from an administrator is applied with the writer's shown
 * name and the clock's date, and the resulting pages go to the writer alone.
 */
#include "server/gazette_handlers.h"

#include "base/debug_output.h"
#include "server/gazette_pages.h"
#include "server/server_context.h"
#include "server/server_handlers.h"

void HandleRequestGazette(ServerContext& server, const GazetteStore& gazette, int32_t sender,
                          const RequestGazetteMessage& request) {
    for (const GazettePageMessage& page : GazettePages(gazette, request.all)) server.Send(sender, page);
}

void HandleGazetteChange(ServerContext& server, GazetteStore& gazette, const LogClock& clock, ServerPlayer& writer,
                         const GazetteChangeMessage& change) {
    // Any other level is logged and ignored, leaving the store unchanged.
    if (writer.level_ != ToInt(AccountLevel::Administrator)) {
        DebugPrintLine("Client Error: gazetteChange from %d, who is not an administrator", writer.connectionId_);
        return;
    }
    const std::vector<GazettePageMessage> pages =
        ApplyGazetteChange(gazette, change, writer.ShownName(), LogDateText(clock.Now()));
    // An empty result means nothing changed, so nothing is logged or sent.
    if (pages.empty()) return;
    DebugPrintLine("Gazette: %s wrote article %d at position %d", writer.ShownName(), change.number, change.position);
    for (const GazettePageMessage& page : pages) server.Send(writer.connectionId_, page);
}

void RegisterGazetteHandlers(ServerHandlers& handlers, ServerContext& server, GazetteStore& gazette,
                             const LogClock& clock) {
    // The lambdas hold server, gazette and clock by reference, so all three must outlive the
    // registered handlers.
    handlers.On<RequestGazetteMessage>(SenderIn::Anywhere,
                                       [&server, &gazette](ServerPlayer& player, const RequestGazetteMessage& request) {
                                           HandleRequestGazette(server, gazette, player.connectionId_, request);
                                       });
    handlers.On<GazetteChangeMessage>(SenderIn::Anywhere, [&server, &gazette, &clock](ServerPlayer& writer,
                                                                                      const GazetteChangeMessage& change) {
        HandleGazetteChange(server, gazette, clock, writer, change);
    });
}
