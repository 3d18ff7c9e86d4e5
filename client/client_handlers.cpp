/*
 * Builds one typed table over the given registry and passes it, with the game, to each concern's
 * registration function in turn.
 */
#include "client/client_handlers.h"

#include "client/client_handler_table.h"

void RegisterClientHandlers(MessageRegistry& registry, ClientGame& game) {
    // The table holds only a reference to the registry, and the handlers it wraps do not capture
    // it, so it can end with this function.
    ClientHandlerTable table(registry);
    RegisterSessionHandlers(table, game);
    RegisterChatHandlers(table, game);
    RegisterGuideTextHandlers(table, game);
    RegisterFarmHandlers(table, game);
    RegisterInventoryHandlers(table, game);
    RegisterPresenceHandlers(table, game);
    RegisterTradeHandlers(table, game);
    RegisterGazetteHandlers(table, game);
    RegisterDesignHandlers(table, game);
    RegisterQuietHandlers(table, game);
}
