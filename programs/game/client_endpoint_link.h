#pragma once
// The client's server link over the TCP client connection.

#include "client/server_link.h"
#include "transport/client_endpoint.h"

class ClientEndpointLink : public ServerLink {
public:
    bool Connect(const std::string& host, uint16_t port) override { return endpoint_.Connect(host, port); }
    void Disconnect() override { endpoint_.Disconnect(); }
    NetEndpoint& Endpoint() override { return endpoint_; }

private:
    ClientEndpoint endpoint_;
};
