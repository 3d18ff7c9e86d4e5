#include "net/net_endpoint.h"

#include <algorithm>
#include <cstring>

#include "base/debug_output.h"
#include "net/log_limiter.h"
#include "net/message_names.h"

namespace {
// The payload length of a queued packet, or -1 when the packet cannot be delivered: too
// short to hold a header, recipients present (nothing this system sends has any), or no
// payload at all (which would otherwise read as an empty queue and stall it).
int32_t DeliverablePayloadLength(const QueuedPacket& packet) {
    if (packet.Length() < kPacketHeaderSize) return -1;
    const int32_t n = ReadLittleInt(packet.Data() + 12);
    if (n != 0) return -1;
    const int32_t length = packet.Length() - kPacketHeaderSize;
    return length > 0 ? length : -1;
}

// On the server, a connection event ("accept", "close") that the endpoint did not make
// itself: a client sent it to end or reset its own record behind the server's back. (The
// client does take "close" from its server, which sends it to a player gone idle.)
bool IsForgedConnectionEvent(const PacketSide& side, const QueuedPacket& packet) {
    if (side.acceptedKind != kPacketKindToServer || packet.Length() < kPacketHeaderSize + 4) return false;
    const MessageId id = static_cast<MessageId>(ReadLittleInt(packet.Data() + kPacketHeaderSize));
    return (id == kMsgAccept || id == kMsgClose) && ReadLittleInt(packet.Data() + 8) != kPacketKindLocal;
}

bool IsLocalPacket(const QueuedPacket& packet) {
    return packet.Length() >= 12 && ReadLittleInt(packet.Data() + 8) == kPacketKindLocal;
}

void TakeOffShare(SenderShares* shares, const ReceivedPacket& entry) {
    if (shares && entry.packet && !IsLocalPacket(entry.packet)) shares->Taken(entry.senderId);
}
}  // namespace

namespace {
// The packets the taking thread has moved out of the shared queue in one go, handed out one
// by one as if from the queue itself.
class TakenBatch {
public:
    TakenBatch(ReceiveFifo& fifo, TakenPackets& taken) : fifo_(fifo), taken_(taken) {}
    template <typename F>
    bool VisitFront(F&& visit) {
        if (!Refill()) return false;
        visit(taken_.entries[taken_.next]);
        return true;
    }
    bool Pop(ReceivedPacket& entry) {
        if (!Refill()) return false;
        entry = std::move(taken_.entries[taken_.next++]);
        return true;
    }

private:
    static constexpr int32_t kMost = 512;
    bool Refill() {
        if (!taken_.AllHandedOut()) return true;
        taken_.entries.clear();
        taken_.next = 0;
        return fifo_.PopSome(taken_.entries, kMost) > 0;
    }
    ReceiveFifo& fifo_;
    TakenPackets& taken_;
};

template <typename Queue>
void ReceiveFromQueue(Queue& fifo, const PacketSide& side, uint8_t* buffer, int32_t& length, int32_t* senderId,
                      RecipientList* recipients, SenderShares* shares) {
    if (!buffer) {
        for (;;) {
            int32_t peeked = 0;
            bool forged = false;
            const bool any = fifo.VisitFront([&](const ReceivedPacket& entry) {
                peeked = DeliverablePayloadLength(entry.packet);
                forged = peeked > 0 && IsForgedConnectionEvent(side, entry.packet);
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
            TakeOffShare(shares, dropped);
            // A peer can send these as fast as it likes: a few lines a second are written.
            static LogLimiter droppedLog;
            int64_t skipped = 0;
            if (!droppedLog.Allow(skipped)) continue;
            if (skipped > 0) DebugPrint("%s(%lld lines about dropped packets left out)\n", side.logPrefix,
                                        static_cast<long long>(skipped));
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
    TakeOffShare(shares, entry);
    const QueuedPacket& packet = entry.packet;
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

}  // namespace

void ReceiveFromFifo(ReceiveFifo& fifo, const PacketSide& side, uint8_t* buffer, int32_t& length,
                     int32_t* senderId, RecipientList* recipients, SenderShares* shares) {
    ReceiveFromQueue(fifo, side, buffer, length, senderId, recipients, shares);
}

void QueuedEndpoint::Receive(uint8_t* buffer, int32_t& length, int32_t* senderId, RecipientList* recipients) {
    if (!buffer && overflowing_.load() && taken_.AllHandedOut() && receiveFifo_.IsEmpty()) RefillFromOverflow();
    if (batched_) {
        TakenBatch batch(receiveFifo_, taken_);
        ReceiveFromQueue(batch, side_, buffer, length, senderId, recipients, &shares_);
    } else {
        ReceiveFromFifo(receiveFifo_, side_, buffer, length, senderId, recipients, &shares_);
    }
}

int32_t QueuedEndpoint::ParseReceived(const uint8_t* bytes, int32_t count, int32_t senderId, bool* outOfRoom) {
    PacketBudget budget;
    budget.room = overflowing_.load() ? 0 : shares_.Room(senderId);
    budget.keepWhatFindsNoRoom = keepWhatFindsNoRoom_;
    const int32_t used = ParsePackets(side_, bytes, count, receiveFifo_, senderId, &budget);
    if (outOfRoom) *outOfRoom = budget.outOfRoom;
    shares_.Added(senderId, budget.queued);
    if (budget.dropped > 0) dropped_.fetch_add(static_cast<uint64_t>(budget.dropped), std::memory_order_relaxed);
    return used;
}

bool QueuedEndpoint::HasRoomFrom(int32_t senderId) const {
    return !overflowing_.load() && shares_.Room(senderId) > 0 && !receiveFifo_.IsFull();
}

bool QueuedEndpoint::PushLocalPacket(MessageId id, int32_t senderId) {
    ReceivedPacket entry;
    const std::unique_ptr<NetMessage> local = MakeLocalPacket(kPacketKindLocal, id);
    entry.packet.Assign(local->Data(), local->Length());
    entry.senderId = senderId;
    std::lock_guard<std::mutex> lock(overflowMutex_);
    if (overflow_.empty() && receiveFifo_.Push(std::move(entry))) return true;
    if (overflow_.empty()) DebugPrintLine("%sreceive queue full: connection events wait beside it", side_.logPrefix);
    overflow_.push_back(std::move(entry));
    overflowing_ = true;
    return true;
}

void QueuedEndpoint::RefillFromOverflow() {
    std::lock_guard<std::mutex> lock(overflowMutex_);
    while (!overflow_.empty() && receiveFifo_.Push(std::move(overflow_.front()))) overflow_.pop_front();
    overflowing_ = !overflow_.empty();
}
