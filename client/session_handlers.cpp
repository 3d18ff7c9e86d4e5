/*
 * Registers the handlers for connection and session messages. On connecting it records the
 * connection id, sends the login from the name and password fields, clears the status and writes
 * the name to the login history. Disconnect orders and lost connections are both reported through
 * serverDisconnected. StartPlaying stores the admin level before play begins.
 */
#include "client/client_game.h"
#include "client/client_handler_table.h"
#include "client/client_handlers.h"
#include "client/client_texts.h"
#include "client/login_history.h"
#include "protocol/inventory_messages.h"
#include "protocol/session_messages.h"

void RegisterSessionHandlers(ClientHandlerTable& table, ClientGame& game) {
    table.On<ConnectedMessage>([&game](const ConnectedMessage& message) {
        // The connection id is recorded before the login is sent.
        game.connection().welcomed(message.connectionId);
        game.session().requestGazetteAfterEula = true;
        NamePassMessage login;
        login.version = kClientVersion;
        login.name = game.nameField().text;
        login.password = game.passwordField().text;
        game.connection().send(login);
        game.setStatus("");
        // The name is written to the login history on connection, before the server has answered
        // the login.
        LoginHistory::Write(game.nameField().text, game.folder());
    });
    table.On<DisconnectOrderMessage>([&game](const DisconnectOrderMessage& message) {
        game.serverDisconnected(DisconnectOrderText(message.code));
    });
    table.On<StartPlayingMessage>([&game](const StartPlayingMessage& message) {
        game.session().adminLevel = message.level;
        game.startPlaying();
    });
    // The connection is gone: when it was open, the server has in effect sent us away.
    table.On<CloseMessage>([&game](const CloseMessage&) {
        // A close is reported only while the connection counts as connected. Otherwise it is
        // ignored.
        if (game.connection().connected()) game.serverDisconnected(kServerDisconnectedText);
    });
    table.On<MoneyMessage>([&game](const MoneyMessage& message) { game.session().SetMoney(message.money); });
    // Heartbeats and greetings need no action, but each still gets a handler.
    table.On<HeartBeatMessage>([](const HeartBeatMessage&) {});
    table.On<PlainTextGreetingMessage>([](const PlainTextGreetingMessage&) {});
}
