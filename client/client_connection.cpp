/*
 * Connects, waits for the welcome, closes and sends heartbeats. connected_ follows the link, and
 * awaitingWelcome_ together with connectTimer_ bounds the wait for the welcome. Both timers read
 * the shared millisecond clock.
 */
#include "client/client_connection.h"

#include "base/debug_output.h"
#include "protocol/session_messages.h"

void ClientConnection::connect() {
    if (connected_) {
        link_.Disconnect();
        connected_ = false;
    }
    const std::string host = settings_.chooseHost ? settings_.chooseHost() : std::string("127.0.0.1");
    // The wait is set even when the connect fails, so welcomeTimedOut reports the failure once
    // after 1 s; ClientGame::update then disconnects and shows the failure text.
    awaitingWelcome_ = true;
    if (!link_.Connect(host, settings_.port)) {
        DebugPrintLine("Client: cannot connect to %s port %u", host.c_str(), static_cast<unsigned>(settings_.port));
        connectTimer_.Arm(kFailedConnectWaitSeconds, clock_.Now());
        return;
    }
    connected_ = true;
    connectTimer_.Arm(kWelcomeWaitSeconds, clock_.Now());
    heartbeatTimer_.Arm(kHeartbeatSeconds, clock_.Now());
}

bool ClientConnection::close() {
    awaitingWelcome_ = false;
    if (!connected_) return false;
    link_.Disconnect();
    connected_ = false;
    return true;
}

void ClientConnection::welcomed(int32_t playerId) {
    awaitingWelcome_ = false;
    ownPlayerId_ = playerId;
}

bool ClientConnection::welcomeTimedOut() {
    if (!awaitingWelcome_ || !connectTimer_.Expired(clock_.Now())) return false;
    awaitingWelcome_ = false;
    return true;
}

void ClientConnection::heartbeat() {
    if (!connected_ || !heartbeatTimer_.Expired(clock_.Now())) return;
    heartbeatTimer_.Arm(kHeartbeatSeconds, clock_.Now());
    send(SHeartbeatMessage{});
}
