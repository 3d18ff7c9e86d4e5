#pragma once
// An endpoint without a socket, for tests of the server core and the client: Send records
// every payload (and hands it to linked peers); Deliver frames a payload and parses it into
// the receive queue as if it had arrived from the network.

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "net/net_endpoint.h"

class MemoryEndpoint : public QueuedEndpoint {
public:
    struct SentPayload {
        std::vector<uint8_t> payload;
        bool broadcast = true;     // sent without a recipient list
        RecipientList recipients;  // the list as given
    };

    // side: the side this endpoint receives as (kServerSide for a server, kClientSide for a client).
    explicit MemoryEndpoint(const PacketSide& side) : QueuedEndpoint(side) {}

    void Send(int32_t length, const uint8_t* payload, int32_t flags = 0,
              const RecipientList* recipients = nullptr) override;
    bool IsConnected() override { return connected_; }
    void SetConnected(bool connected) { connected_ = connected; }

    // Queues payload as a packet from senderId (framed with the kind this side accepts and
    // parsed, so it goes through the same checks as network bytes).
    void Deliver(int32_t senderId, const uint8_t* payload, int32_t length);
    void Deliver(int32_t senderId, const NetMessage& message) { Deliver(senderId, message.Data(), message.Length()); }
    // Queues the locally made "accept" or "close" packet for senderId.
    void DeliverLocal(int32_t senderId, MessageId id) { PushLocalPacket(id, senderId); }

    // Links a peer: what this endpoint sends to connectionId (or broadcasts) is delivered to
    // peer as coming from idAtPeer. A client links its server under any id, the server each
    // client under its connection id.
    void Link(int32_t connectionId, MemoryEndpoint* peer, int32_t idAtPeer);
    void Unlink(int32_t connectionId);

    // Sends are delivered at once, so the connection closes at once: a linked peer is
    // unlinked and told it is no longer connected, and the "close" packet is queued here
    // (once per id).
    void CloseWhenSent(int32_t connectionId) override;
    const std::vector<int32_t>& ClosedIds() const { return closedIds_; }

    std::vector<SentPayload> TakeSent();
    const std::vector<SentPayload>& Sent() const { return sent_; }

private:
    struct LinkedPeer {
        MemoryEndpoint* peer;
        int32_t idAtPeer;
    };
    bool connected_ = true;
    std::vector<SentPayload> sent_;
    std::map<int32_t, LinkedPeer> peers_;
    std::vector<int32_t> closedIds_;
};
