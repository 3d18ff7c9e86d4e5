#pragma once
// The client's connection to the game server. The game's thread calls Connect, Send,
// Receive (through ReceivePump) and Disconnect; the connection's SocketHandler thread
// parses received bytes into the receive queue, sends the packets that the socket could
// not take at once, and notices when the server goes away (a locally made "close" packet
// is then queued and everything else still queued is dropped).
//
// Packets leave in the order Send was called: while older packets wait in sendFifo, a new
// one queues behind them, and a packet the socket takes only in part is finished before
// anything else is sent.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "transport/client_socket_handler.h"
#include "base/fifo.h"
#include "net/net_endpoint.h"

inline constexpr int32_t kSendFifoCapacity = 10000;  // at most 9999 packets

class ClientEndpoint : public QueuedEndpoint {
public:
    ClientEndpoint();
    ~ClientEndpoint() override;
    ClientEndpoint(const ClientEndpoint&) = delete;
    ClientEndpoint& operator=(const ClientEndpoint&) = delete;

    // Drops any current connection and starts connecting to host:port. True when the
    // attempt has started; a refused or unreachable server ends it later without a message
    // (IsConnected turns false, nothing is queued).
    bool Connect(const std::string& host, uint16_t port);
    // Drops the connection and empties both queues.
    void Disconnect();
    // Whether a connection exists or is being made.
    bool IsConnected() override;

    // Sends to the server as one packet (recipients, when given, go into its header).
    // Without a connection, or with sendFifo full, the packet is lost.
    void Send(int32_t length, const uint8_t* payload, int32_t flags = 0,
              const RecipientList* recipients = nullptr) override;

    // Packets waiting in sendFifo.
    int32_t PendingSendCount() const { return sendFifo_.Count(); }
    uint16_t ServerPort() const { return serverPort_; }

    // The handler thread's callback: bytes finished with, or -1 to end the thread.
    int32_t OnSocketEvent(SocketHandler& handler, const SocketEvents& events, const uint8_t* bytes, int32_t count);

private:
    // Forgets the current handler (its thread ends by itself) and empties both queues.
    void DropConnectionLocked();
    // Gives the oldest queued packets to the socket until it refuses one.
    void FlushSendFifoLocked();
    void ReleaseFinishedHandlers();

    std::recursive_mutex connectionMutex_;
    std::unique_ptr<SocketHandler> socketHandler_;  // m_socketHandler
    // Handlers whose own thread dropped the connection; released by the game's thread.
    std::vector<std::unique_ptr<SocketHandler>> finishedHandlers_;
    Fifo<std::unique_ptr<NetMessage>> sendFifo_{kSendFifoCapacity};
    int32_t sendOffset_ = 0;  // bytes of the packet at the front of sendFifo_ already sent
    uint16_t serverPort_ = 0;
    uint32_t serverAddress_ = 0;
};
