#include "net/packet_parser.h"

#include <cstring>

#include "base/debug_output.h"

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

}  // namespace

int32_t ParsePackets(const PacketSide& side, const uint8_t* bytes, int32_t count, ReceiveFifo& fifo,
                     int32_t senderId) {
    if (count < 0) {
        DebugPrint("%sSize from socket was negative.  %d\n", side.logPrefix, count);
        return 0;
    }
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

        if (fifo.IsFull()) {
            DebugPrint("%sreceiveFifo FULL! Dropping Message.  Message Size: %d\n", side.logPrefix, totalSize);
            continue;
        }
        ReceivedPacket entry;
        entry.packet = std::make_unique<NetMessage>(totalSize);
        entry.packet->WriteBytes(bytes + magic, totalSize);
        entry.senderId = senderId;
        fifo.Push(std::move(entry));  // full in the meantime: the entry is released here
    }
    if (bytesParsed > count) {
        DebugPrint("%sbytesParsed is greater than the size! bp:%d size:%d\n", side.logPrefix, bytesParsed,
                   count);
        return count;
    }
    return bytesParsed;
}
