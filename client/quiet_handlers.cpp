#include "client/client_game.h"
#include "client/client_handler_table.h"
#include "client/client_handlers.h"
#include "protocol/unsent_messages.h"

// The client keeps no world objects, does not show the score table and does not use the port
// information: these are read (so that a short one is logged) and let go.
void RegisterQuietHandlers(ClientHandlerTable& table, ClientGame&) {
    table.On<HighScoreTableMessage>([](const HighScoreTableMessage&) {});
    table.On<PortInfoMessage>([](const PortInfoMessage&) {});
    table.On<ObjectArrivesMessage>([](const ObjectArrivesMessage&) {});
    table.On<ObjectLeavesMessage>([](const ObjectLeavesMessage&) {});
    table.On<ObjectStateMessage>([](const ObjectStateMessage&) {});
    table.On<ObjectSunkMessage>([](const ObjectSunkMessage&) {});
    table.On<PlayerSunkMessage>([](const PlayerSunkMessage&) {});
    table.On<ScoreInfoMessage>([](const ScoreInfoMessage&) {});
}
