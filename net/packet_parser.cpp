#include "net/packet_parser.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/debug_output.h"
#include "net/log_limiter.h"

namespace {
constexpr uint8_t kMagicBytes[4] = {0xEF, 0xBE, 0xAD, 0xDE};

// Position of the first whole magic word at or after from, or -1. A magic word cut off by
// the end of the data counts as absent.
int32_t FindMagic(const uint8_t* bytes, int32_t from, int32_t count) {
    while (count - from >= 4) {
        const void* hit = std::memchr(bytes + from, kMagicBytes[0], static_cast<size_t>(count - from - 3));
        if (!hit) return -1;
        const int32_t at = static_cast<int32_t>(static_cast<const uint8_t*>(hit) - bytes);
        if (std::memcmp(bytes + at, kMagicBytes, 4) == 0) return at;
        from = at + 1;
    }
    return -1;
}

// A flooding peer makes these lines as fast as it sends: a few a second are written.
LogLimiter gFullLog;
LogLimiter gShareLog;

std::string LeftOut(int64_t skipped) {
    return skipped > 0 ? "  (" + std::to_string(skipped) + " such lines left out)" : std::string();
}
}  // namespace

namespace {
// The packets of one read, queued together under one lock of the queue: network threads
// then meet the game thread at the queue once a read, not twice a packet.
class PacketBatch {
public:
    PacketBatch(const PacketSide& side, ReceiveFifo& fifo, PacketBudget* budget)
        : side_(side), fifo_(fifo), budget_(budget), entries_(Entries()), starts_(Starts()) {
        entries_.clear();
        starts_.clear();
    }

    bool Full() const { return static_cast<int32_t>(entries_.size()) >= kMost; }
    // start: where the packet begins in the bytes being parsed.
    void Add(const uint8_t* packet, int32_t size, int32_t senderId, int32_t start) {
        ReceivedPacket& entry = entries_.emplace_back();
        entry.packet.Assign(packet, size);
        entry.senderId = senderId;
        starts_.push_back(start);
    }
    // Queues what it holds. Packets that find the queue full are dropped, or, when the budget
    // keeps them, left out: the answer is then where the first of them begins (else -1).
    int32_t Flush() {
        if (entries_.empty()) return -1;
        const int32_t count = static_cast<int32_t>(entries_.size());
        const int32_t pushed = fifo_.PushSome(entries_.data(), count);
        if (budget_) budget_->queued += pushed;
        const int32_t firstLeft = pushed < count ? starts_[static_cast<size_t>(pushed)] : -1;
        const int32_t leftSize = pushed < count ? entries_[static_cast<size_t>(pushed)].packet.Length() : 0;
        entries_.clear();
        starts_.clear();
        if (pushed == count) return -1;
        if (budget_ && budget_->keepWhatFindsNoRoom) {
            budget_->outOfRoom = true;
            return firstLeft;
        }
        if (budget_) budget_->dropped += count - pushed;
        int64_t skipped = 0;
        if (gFullLog.Allow(skipped)) {
            DebugPrint("%sreceiveFifo FULL! Dropping Message.  Message Size: %d%s\n", side_.logPrefix, leftSize,
                       LeftOut(skipped).c_str());
        }
        return -1;
    }

private:
    static constexpr int32_t kMost = 256;
    // One per network thread, kept from read to read so that a read allocates no list.
    static std::vector<ReceivedPacket>& Entries() {
        thread_local std::vector<ReceivedPacket> entries;
        return entries;
    }
    static std::vector<int32_t>& Starts() {
        thread_local std::vector<int32_t> starts;
        return starts;
    }

    const PacketSide& side_;
    ReceiveFifo& fifo_;
    PacketBudget* budget_;
    std::vector<ReceivedPacket>& entries_;
    std::vector<int32_t>& starts_;
};
}  // namespace

int32_t ParsePackets(const PacketSide& side, const uint8_t* bytes, int32_t count, ReceiveFifo& fifo,
                     int32_t senderId, PacketBudget* budget) {
    if (count < 0) {
        DebugPrint("%sSize from socket was negative.  %d\n", side.logPrefix, count);
        return 0;
    }
    PacketBatch batch(side, fifo, budget);
    int32_t keptFrom = -1;  // where the packets left out for want of room begin
    int32_t batched = 0;  // packets of this read so far, against the sender's room
    int32_t bytesParsed = 0;
    int32_t step = 0;
    for (;;) {
        bytesParsed += step;
        step = 0;
        if (count - bytesParsed < 16) break;
        const int32_t magic = FindMagic(bytes, bytesParsed, count);
        if (magic < 0) {
            bytesParsed = count;
            break;
        }
        bytesParsed = magic;
        if (count - magic < 16) break;

        const int32_t totalSize = ReadLittleInt(bytes + magic + 4);
        const int32_t next = FindMagic(bytes, magic + 4, count);
        const bool reachedEnd = next < 0;
        const int32_t distance = reachedEnd ? count - magic : next - magic;
        if (totalSize != distance) {
            if (reachedEnd) break;  // incomplete: wait for more bytes
            DebugPrint("%sSize Mismatch! packet: %d  calculated: %d\n", side.logPrefix, totalSize, distance);
            step = distance;
            continue;
        }
        step = totalSize;
        if (ReadLittleInt(bytes + magic + 8) != side.acceptedKind) continue;
        if (count - magic < totalSize) break;

        if (budget && batched >= budget->room) {
            if (budget->keepWhatFindsNoRoom) {
                budget->outOfRoom = true;
                keptFrom = magic;
                break;
            }
            ++budget->dropped;
            int64_t skipped = 0;
            if (gShareLog.Allow(skipped)) {
                DebugPrint("%sconnection %d holds its whole share of the receive queue! Dropping Message.%s\n",
                           side.logPrefix, senderId, LeftOut(skipped).c_str());
            }
            continue;
        }
        if (batch.Full()) {
            keptFrom = batch.Flush();
            if (keptFrom >= 0) break;
        }
        batch.Add(bytes + magic, totalSize, senderId, magic);
        ++batched;
    }
    const int32_t keptInLastBatch = batch.Flush();
    if (keptInLastBatch >= 0) keptFrom = keptFrom >= 0 ? std::min(keptFrom, keptInLastBatch) : keptInLastBatch;
    if (keptFrom >= 0) return keptFrom;  // the rest waits for room
    if (bytesParsed > count) {
        DebugPrint("%sbytesParsed is greater than the size! bp:%d size:%d\n", side.logPrefix, bytesParsed,
                   count);
        return count;
    }
    return bytesParsed;
}
