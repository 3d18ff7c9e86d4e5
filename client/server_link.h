#pragma once
// The client's way to the game server: connecting and dropping the connection, and the
// endpoint the messages go through. The game uses the TCP client connection; tests use an
// in-memory endpoint.

#include <cstdint>
#include <string>

class NetEndpoint;

class ServerLink {
public:
    virtual ~ServerLink() = default;
    // Drops any current connection and starts a new one; true when the attempt has started.
    virtual bool Connect(const std::string& host, uint16_t port) = 0;
    virtual void Disconnect() = 0;
    virtual NetEndpoint& Endpoint() = 0;
};
