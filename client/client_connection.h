#pragma once
// The client's side of the connection: connecting to the chosen host, waiting for the
// server's welcome (1 s after a failed attempt, 5 s after one that started), the heartbeat
// every 60 s, and sending typed messages.

#include <cstdint>
#include <functional>
#include <string>

#include "base/deadline_timer.h"
#include "client/server_link.h"
#include "net/net_endpoint.h"
#include "protocol/protocol_message.h"

struct ConnectionSettings {
    // The host of each attempt: the program passes ChooseServerHost ("127.0.0.1" while
    // "localIP.txt" exists, otherwise the configured host).
    std::function<std::string()> chooseHost;
    uint16_t port = 443;
};

class ClientConnection {
public:
    static constexpr int32_t kFailedConnectWaitSeconds = 1;
    static constexpr int32_t kWelcomeWaitSeconds = 5;
    static constexpr int32_t kHeartbeatSeconds = 60;

    ClientConnection(ServerLink& link, const MillisecondSource& clock, ConnectionSettings settings)
        : link_(link), clock_(clock), settings_(std::move(settings)) {}

    // Closes an open connection first, then connects to the chosen host. Every
    // attempt waits for the welcome again: 1 s when it could not start, 5 s when it did.
    void connect();
    // Closes the connection; false when there was none.
    bool close();

    // The server's "connected": the welcome has arrived.
    void welcomed(int32_t playerId);
    // True once when the wait for the welcome has run out (the wait then ends).
    bool welcomeTimedOut();
    // Sends "sHeartbeat" when connected and 60 s have passed since the last one.
    void heartbeat();

    template <class M>
    void send(const M& message) {
        if (!connected_) return;
        NetMessage out = Encode(message);
        link_.Endpoint().Send(out.Length(), out.Data());
    }

    bool connected() const { return connected_; }
    bool awaitingWelcome() const { return awaitingWelcome_; }
    int32_t ownPlayerId() const { return ownPlayerId_; }
    const ConnectionSettings& settings() const { return settings_; }

private:
    ServerLink& link_;
    const MillisecondSource& clock_;
    ConnectionSettings settings_;
    bool connected_ = false;
    bool awaitingWelcome_ = false;
    int32_t ownPlayerId_ = 0;
    DeadlineTimer connectTimer_;
    DeadlineTimer heartbeatTimer_;
};
