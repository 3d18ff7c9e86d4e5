#include "net/packet_parser.h"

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
        : side_(side), fifo_(fifo), budget_(budget), entries_(Entries()) {
        entries_.clear();
    }
    ~PacketBatch() { Flush(); }

    bool Full() const { return static_cast<int32_t>(entries_.size()) >= kMost; }
    void Add(const uint8_t* packet, int32_t size, int32_t senderId) {
        if (Full()) Flush();
        ReceivedPacket& entry = entries_.emplace_back();
        entry.packet.Assign(packet, size);
        entry.senderId = senderId;
    }
    void Flush() {
        if (entries_.empty()) return;
        const int32_t count = static_cast<int32_t>(entries_.size());
        const int32_t pushed = fifo_.PushSome(entries_.data(), count);
        if (budget_) {
            budget_->queued += pushed;
            budget_->dropped += count - pushed;
        }
        int64_t skipped = 0;
        if (pushed < count && gFullLog.Allow(skipped)) {
            DebugPrint("%sreceiveFifo FULL! Dropping Message.  Message Size: %d%s\n", side_.logPrefix,
                       entries_[static_cast<size_t>(pushed)].packet.Length(), LeftOut(skipped).c_str());
        }
        entries_.clear();
    }

private:
    static constexpr int32_t kMost = 256;
    // One per network thread, kept from read to read so that a read allocates no list.
    static std::vector<ReceivedPacket>& Entries() {
        thread_local std::vector<ReceivedPacket> entries;
        return entries;
    }

    const PacketSide& side_;
    ReceiveFifo& fifo_;
    PacketBudget* budget_;
    std::vector<ReceivedPacket>& entries_;
};
}  // namespace

int32_t ParsePackets(const PacketSide& side, const uint8_t* bytes, int32_t count, ReceiveFifo& fifo,
                     int32_t senderId, PacketBudget* budget) {
    if (count < 0) {
        DebugPrint("%sSize from socket was negative.  %d\n", side.logPrefix, count);
        return 0;
    }
    PacketBatch batch(side, fifo, budget);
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

        int64_t skipped = 0;
        if (budget && batched >= budget->room) {
            ++budget->dropped;
            if (gShareLog.Allow(skipped)) {
                DebugPrint("%sconnection %d holds its whole share of the receive queue! Dropping Message.%s\n",
                           side.logPrefix, senderId, LeftOut(skipped).c_str());
            }
            continue;
        }
        batch.Add(bytes + magic, totalSize, senderId);
        ++batched;
    }
    if (bytesParsed > count) {
        DebugPrint("%sbytesParsed is greater than the size! bp:%d size:%d\n", side.logPrefix, bytesParsed,
                   count);
        return count;
    }
    return bytesParsed;
}
