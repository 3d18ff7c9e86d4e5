#include "client/client_game.h"
#include "client/client_handler_table.h"
#include "client/client_handlers.h"
#include "protocol/gazette_messages.h"

void RegisterGazetteHandlers(ClientHandlerTable& table, ClientGame& game) {
    table.On<GazettePageMessage>([&game](const GazettePageMessage& page) {
        // The answer to the request after the EULA: the newest article, shown as the summary.
        if (page.all == 0) game.openGazetteSummary();
        if (page.position < 0 || page.position >= kGazetteEntryCount) return;
        GazetteEntry& entry = game.gazette()[static_cast<size_t>(page.position)];
        entry.icon = page.number;
        entry.date = page.date;
        entry.author = page.author;
        entry.body = page.body;
    });
}
