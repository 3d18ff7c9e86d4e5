/*
 * Keeps sockets out of tests. Send stores a copy of every valid payload and forwards it to each
 * linked peer the recipient list names, or to all peers when the list is null. The peer frames the
 * payload as a packet and parses it into its own queue. TakeSent hands the record over and leaves
 * it empty.
 */
#include "net/memory_endpoint.h"

#include <algorithm>

#include "net/message_names.h"

void MemoryEndpoint::Send(int32_t length, const uint8_t* payload, int32_t flags, const RecipientList* recipients) {
    // A negative length, or a null payload with a positive length, is dropped before anything is
    // recorded or forwarded.
    if (length < 0 || (length > 0 && !payload)) return;
    SentPayload sent;
    sent.payload.assign(payload, payload + length);
    sent.broadcast = recipients == nullptr;
    if (recipients) sent.recipients = *recipients;
    sent_.push_back(sent);
    for (const auto& [connectionId, link] : peers_) {
        if (recipients && std::find(recipients->begin(), recipients->end(), connectionId) == recipients->end()) {
            continue;
        }
        link.peer->Deliver(link.idAtPeer, payload, length);
    }
}

void MemoryEndpoint::Deliver(int32_t senderId, const uint8_t* payload, int32_t length) {
    const std::vector<uint8_t> packet = BuildPacket(Side().acceptedKind, payload, length);
    ParseReceived(packet.data(), static_cast<int32_t>(packet.size()), senderId);
}

void MemoryEndpoint::Link(int32_t connectionId, MemoryEndpoint* peer, int32_t idAtPeer) {
    peers_[connectionId] = LinkedPeer{peer, idAtPeer};
}

void MemoryEndpoint::Unlink(int32_t connectionId) { peers_.erase(connectionId); }

void MemoryEndpoint::CloseWhenSent(int32_t connectionId) {
    // A repeated close for the same id does nothing, so the close packet is queued only once.
    if (std::find(closedIds_.begin(), closedIds_.end(), connectionId) != closedIds_.end()) return;
    closedIds_.push_back(connectionId);
    const auto linked = peers_.find(connectionId);
    if (linked != peers_.end()) {
        linked->second.peer->SetConnected(false);
        peers_.erase(linked);
    }
    PushLocalPacket(kMsgClose, connectionId);
}

std::vector<MemoryEndpoint::SentPayload> MemoryEndpoint::TakeSent() {
    std::vector<SentPayload> taken;
    // Swapping leaves sent_ empty without copying the payloads.
    taken.swap(sent_);
    return taken;
}
