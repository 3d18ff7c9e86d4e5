#include "net/net_endpoint.h"

#include <algorithm>
#include <cstring>

#include "base/debug_output.h"
#include "net/message_names.h"

namespace {
// The payload length of a queued packet, or -1 when the packet cannot be delivered: too
// short to hold a header, recipients present (nothing this system sends has any), or no
// payload at all (which would otherwise read as an empty queue and stall it).
int32_t DeliverablePayloadLength(const NetMessage& packet) {
    if (packet.Length() < kPacketHeaderSize) return -1;
    const int32_t n = ReadLittleInt(packet.Data() + 12);
    if (n != 0) return -1;
    const int32_t length = packet.Length() - kPacketHeaderSize;
    return length > 0 ? length : -1;
}

// On the server, a connection event ("accept", "close") that the endpoint did not make
// itself: a client sent it to end or reset its own record behind the server's back. (The
// client does take "close" from its server, which sends it to a player gone idle.)
bool IsForgedConnectionEvent(const PacketSide& side, const NetMessage& packet) {
    if (side.acceptedKind != kPacketKindToServer || packet.Length() < kPacketHeaderSize + 4) return false;
    const MessageId id = static_cast<MessageId>(ReadLittleInt(packet.Data() + kPacketHeaderSize));
    return (id == kMsgAccept || id == kMsgClose) && ReadLittleInt(packet.Data() + 8) != kPacketKindLocal;
}
}  // namespace

void ReceiveFromFifo(ReceiveFifo& fifo, const PacketSide& side, uint8_t* buffer, int32_t& length,
                     int32_t* senderId, RecipientList* recipients) {
    if (!buffer) {
        for (;;) {
            int32_t peeked = 0;
            bool forged = false;
            const bool any = fifo.VisitFront([&](const ReceivedPacket& entry) {
                peeked = DeliverablePayloadLength(*entry.packet);
                forged = peeked > 0 && IsForgedConnectionEvent(side, *entry.packet);
            });
            if (!any) {
                length = 0;
                return;
            }
            if (peeked > 0 && !forged) {
                length = peeked;
                return;
            }
            ReceivedPacket dropped;
            fifo.Pop(dropped);
            if (forged) {
                DebugPrint("%sconnection event sent by connection %d ... dropping.\n", side.logPrefix, dropped.senderId);
            } else {
                DebugPrint("%sInvalid message size ... dropping.\n", side.logPrefix);
            }
        }
    }

    ReceivedPacket entry;
    if (!fifo.Pop(entry) || !entry.packet) {
        length = 0;
        return;
    }
    const NetMessage& packet = *entry.packet;
    if (senderId) *senderId = entry.senderId;
    if (recipients) recipients->clear();
    int32_t n = packet.Length() >= 16 ? ReadLittleInt(packet.Data() + 12) : 0;
    const int32_t maxIds = std::max(0, (packet.Length() - kPacketHeaderSize) / 4);
    n = std::clamp(n, 0, maxIds);
    if (recipients) {
        for (int32_t i = 0; i < n; ++i) recipients->push_back(ReadLittleInt(packet.Data() + 16 + 4 * i));
    }
    const int32_t start = kPacketHeaderSize + 4 * n;
    const int32_t available = std::max(0, packet.Length() - start);
    length = std::clamp(length, 0, available);
    if (length > 0) std::memcpy(buffer, packet.Data() + start, static_cast<size_t>(length));
}

bool QueuedEndpoint::PushLocalPacket(MessageId id, int32_t senderId) {
    ReceivedPacket entry;
    entry.packet = MakeLocalPacket(kPacketKindLocal, id);
    entry.senderId = senderId;
    return receiveFifo_.Push(std::move(entry));
}
