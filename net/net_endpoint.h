#pragma once
// The interface of both transport endpoints (the client connection and the server's
// connection manager), and QueuedEndpoint, which holds the received-packet queue and
// implements Receive over it for either side.

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "net/packet.h"
#include "net/packet_parser.h"
#include "net/receive_fifo.h"
#include "net/sender_shares.h"

class NetEndpoint {
public:
    virtual ~NetEndpoint() = default;

    // Frames payload[0 .. length) as a packet and sends it. The client sends to the server;
    // the server sends to every id in recipients that is connected, or to every connection
    // when recipients is null. flags are unused (always 0).
    virtual void Send(int32_t length, const uint8_t* payload, int32_t flags = 0,
                      const RecipientList* recipients = nullptr) = 0;

    // Peek (buffer null): length = payload length of the first valid queued packet, 0 when
    // the queue is empty; invalid packets in front are dropped with a log line.
    // Take (buffer set): removes the first packet and copies at most length bytes of its
    // payload into buffer (length is lowered to what the packet has); sets *senderId and
    // fills *recipients when given. Call it only after a peek returned a positive length.
    virtual void Receive(uint8_t* buffer, int32_t& length, int32_t* senderId = nullptr,
                         RecipientList* recipients = nullptr) = 0;

    // The client: whether it holds a live connection. The server: always false.
    virtual bool IsConnected() = 0;
    // The server releases the connection objects it has closed; the client does nothing.
    virtual void ReleaseClosed() {}
    // The server: closes the connection once everything already sent to it has gone out
    // (later sends to it are dropped); its "close" packet follows as usual. Unknown ids are
    // ignored. An endpoint that cannot close connections does nothing.
    virtual void CloseWhenSent(int32_t /*connectionId*/) {}
    // The server: the IPv4 address (host byte order) a connection came from, 0 when unknown.
    virtual uint32_t PeerAddress(int32_t /*connectionId*/) const { return 0; }
    // The server: between these two calls sends are queued but not yet handed to the
    // sockets, so everything one game tick sends a connection leaves in one write. Both are
    // called from the thread that sends.
    virtual void BeginSendBatch() {}
    virtual void EndSendBatch() {}
    // The server: bytes queued for sending that the sockets have not taken yet, over every
    // connection. Takes each connection's send lock in turn: not for every tick.
    virtual uint64_t QueuedSendBytes() const { return 0; }
    // Complete packets read from the network and dropped because the receive queue, or the
    // sender's share of it, was full; over the endpoint's life.
    virtual uint64_t ReceiveDropped() const { return 0; }
};

// Peek/take over a receive queue, for any endpoint that keeps one. With shares, every packet
// that leaves the queue (taken or dropped) is taken off its sender's count.
void ReceiveFromFifo(ReceiveFifo& fifo, const PacketSide& side, uint8_t* buffer, int32_t& length,
                     int32_t* senderId, RecipientList* recipients, SenderShares* shares = nullptr);

// Packets the taking thread has moved out of the shared queue: entries[next ..] are still
// to be handed out.
struct TakenPackets {
    std::vector<ReceivedPacket> entries;
    size_t next = 0;
    bool AllHandedOut() const { return next >= entries.size(); }
};

class QueuedEndpoint : public NetEndpoint {
public:
    void Receive(uint8_t* buffer, int32_t& length, int32_t* senderId = nullptr,
                 RecipientList* recipients = nullptr) override;

    const PacketSide& Side() const { return side_; }
    ReceiveFifo& ReceiveQueue() { return receiveFifo_; }

    // Parses received bytes into the queue (any thread); returns the bytes finished with.
    // A sender holding its whole share of the queue has its further packets dropped, as
    // are packets that find the queue full; or, after KeepWhatFindsNoRoom, they are left
    // unfinished and *outOfRoom is set, for the caller to offer them again later.
    int32_t ParseReceived(const uint8_t* bytes, int32_t count, int32_t senderId, bool* outOfRoom = nullptr);
    // For a caller that can hold bytes back (a socket that can stop reading).
    void KeepWhatFindsNoRoom() { keepWhatFindsNoRoom_ = true; }
    // Queues a locally made "accept" or "close" packet. These are never dropped: when the
    // queue is full they wait in an overflow list (and packets from the network are dropped,
    // or held back after KeepWhatFindsNoRoom, until it has drained, so every connection's
    // packets keep their order). Always true.
    bool PushLocalPacket(MessageId id, int32_t senderId);
    // Packets one sender may have queued at once; 0 (the default) = no limit.
    void SetReceiveShare(int32_t packets) { shares_.SetShare(packets); }
    int32_t QueuedFrom(int32_t senderId) const { return shares_.Held(senderId); }
    // Whether the queue has room for more from the sender now (its share is not full, nor
    // the queue): a caller that can stop reading reads the sender only then.
    bool HasRoomFrom(int32_t senderId) const;
    uint64_t ReceiveDropped() const override { return dropped_.load(std::memory_order_relaxed); }
    // The taking thread moves packets out of the shared queue many at a time (under one lock)
    // and hands them out from its own list: for a server taking thousands a second. Only for
    // an endpoint that never clears its queue from another thread while it runs.
    void TakeInBatches() { batched_ = true; }

protected:
    explicit QueuedEndpoint(const PacketSide& side, int32_t capacity = kReceiveFifoCapacity)
        : side_(side), receiveFifo_(capacity) {}

private:
    void RefillFromOverflow();

    PacketSide side_;
    ReceiveFifo receiveFifo_;
    SenderShares shares_;
    std::mutex overflowMutex_;
    std::deque<ReceivedPacket> overflow_;  // local packets that found the queue full
    std::atomic<bool> overflowing_{false};
    std::atomic<uint64_t> dropped_{0};
    bool batched_ = false;
    bool keepWhatFindsNoRoom_ = false;
    TakenPackets taken_;  // moved out of the queue, not yet handed out (taking thread only)
};
