#pragma once
// Cuts a received byte stream into packets and queues every complete packet of the kind
// this side accepts. Runs on network threads; several may parse into one queue at once.

#include <climits>
#include <cstdint>

#include "net/packet.h"
#include "net/receive_fifo.h"

struct PacketSide {
    int32_t acceptedKind;  // kPacketKindToClient on the client, kPacketKindToServer on the server
    const char* logPrefix;  // "Client Error: " or "IOCPServer Error: "
};

inline constexpr PacketSide kClientSide{kPacketKindToClient, "Client Error: "};
inline constexpr PacketSide kServerSide{kPacketKindToServer, "IOCPServer Error: "};

// Scans count bytes, queues each complete packet (with senderId) and returns how many
// leading bytes it has finished with; the caller discards those. Garbage before a packet
// is skipped; a packet whose total size is not the distance to the next magic word is
// dropped with a log line; an incomplete packet at the end is left for more bytes.
//
// budget (optional): at most budget->room packets are queued (the rest are dropped with a
// log line that is rate-limited); budget->queued tells how many were, budget->dropped how
// many complete packets were dropped, over the room or for a full queue. With
// keepWhatFindsNoRoom, the first packet over the room or finding the queue full is not
// dropped: parsing stops there, the answer is where it begins (so the caller keeps it and
// what follows for later) and outOfRoom is set.
struct PacketBudget {
    int32_t room = INT32_MAX;
    bool keepWhatFindsNoRoom = false;
    int32_t queued = 0;
    int32_t dropped = 0;
    bool outOfRoom = false;
};
int32_t ParsePackets(const PacketSide& side, const uint8_t* bytes, int32_t count, ReceiveFifo& fifo,
                     int32_t senderId, PacketBudget* budget = nullptr);
