#pragma once
// The server's connection manager and NetEndpoint. A pool of worker threads accepts
// connections, reads their bytes and parses them into the receive queue, turns a new and
// a lost connection into locally made "accept" and "close" packets in that same queue,
// and writes what Send queued. The game's thread only calls Send and Receive: Send copies
// the packet into each connection's send queue and returns without waiting for a socket.
//
// Connection ids come from a counter starting at 1 and are never reused while the server
// runs. Every accepted connection produces exactly one "accept" (before its first packet)
// and one "close" (after its last packet). A connection over the connection cap is
// closed at once and produces neither.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "net/net_endpoint.h"

inline constexpr uint16_t kDefaultGamePort = 443;
inline constexpr int32_t kMaxSendPayload = 4000;

struct IOCPServerSettings {
    std::string bindAddress = "0.0.0.0";  // an IPv4 address; "0.0.0.0" = every local address
    uint16_t port = kDefaultGamePort;     // 0 lets the system choose (see IOCPServer::Port)
    int32_t maxConnections = 5000;
    size_t maxQueuedBytes = 1024 * 1024;  // per connection: a client that stops reading is closed past this
    int32_t maxUnparsedBytes = 64 * 1024;  // per connection: held without a complete packet
    // Per connection: packets waiting in the receive queue; more are dropped until the game
    // has taken some, so one flooding socket cannot fill the queue that all connections share.
    int32_t maxQueuedPackets = 200;
    int32_t workerThreads = 4;
    // The network threads run this much nicer than the thread that starts them (Linux sets
    // the nice value per thread). When the processors are saturated the game thread then
    // takes the receive queue on time, and what it cannot take yet waits in the kernel,
    // whose flow control slows the senders, instead of being read only to be dropped.
    int32_t workerNiceness = 5;
};

class IOCPServer : public QueuedEndpoint {
public:
    explicit IOCPServer(IOCPServerSettings settings = {});
    ~IOCPServer() override;
    IOCPServer(const IOCPServer&) = delete;
    IOCPServer& operator=(const IOCPServer&) = delete;

    // Starts listening with the settings' address, port and connection cap and starts the
    // workers. Logs "Listening Started." or "Listening Failed.".
    bool Listen();
    bool Listen(uint16_t port, int32_t maxConnections);
    // The port actually bound (useful with port 0); 0 before a successful Listen.
    uint16_t Port() const;
    int32_t ConnectionCount() const;

    // Payloads longer than 4000 bytes (or negative lengths) send nothing. With recipients:
    // to each listed id that is connected (others are skipped); without: to every
    // connection, in ascending id order. flags are ignored.
    void Send(int32_t length, const uint8_t* payload, int32_t flags = 0,
              const RecipientList* recipients = nullptr) override;
    bool IsConnected() override { return false; }
    // Closed connections are released as soon as no worker refers to them any more, so
    // there is nothing left to release here.
    void ReleaseClosed() override {}

    // Closes one connection at once (what it still had to send is dropped); its "close"
    // packet follows as usual. Unknown ids are ignored.
    void CloseConnection(int32_t connectionId);
    // Closes one connection after what was already sent to it has been written: its
    // sending side is ended then, and the socket is closed when the peer closes or after a
    // few seconds. Later sends to it and what it sends from now on are dropped; its "close"
    // packet follows as usual. Unknown ids are ignored.
    void CloseWhenSent(int32_t connectionId) override;
    uint32_t PeerAddress(int32_t connectionId) const override;
    void BeginSendBatch() override;
    void EndSendBatch() override;
    uint64_t QueuedSendBytes() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
