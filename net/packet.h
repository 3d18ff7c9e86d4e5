#pragma once
// The packet around every message on the wire, all fields little-endian:
//   0  magic 0xDEADBEEF (bytes EF BE AD DE)
//   4  total size, header included: 20 + 4 * n + payload length
//   8  kind: 1 = server to client, 2 = client to server
//  12  recipient count n (0 in every packet this system sends)
//  16  n recipient ids
//  16 + 4n  payload length (written by senders, ignored by receivers)
//  20 + 4n  payload: message id and fields
// Receivers take the payload length from the total size.

#include <cstdint>
#include <memory>
#include <vector>

#include "base/hash_name.h"
#include "net/net_message.h"

inline constexpr uint32_t kPacketMagic = 0xDEADBEEFu;
inline constexpr int32_t kPacketHeaderSize = 20;
inline constexpr int32_t kPacketKindToClient = 1;
inline constexpr int32_t kPacketKindToServer = 2;
// The connection events an endpoint makes itself ("accept", "close"). The parser queues only
// the kind its side accepts, so no peer can make a packet of this kind; on the server,
// "accept" and "close" of any other kind are dropped when they are taken from the queue.
inline constexpr int32_t kPacketKindLocal = 3;
// Size of the locally made connection-event packets ("accept", "close").
inline constexpr int32_t kLocalPacketSize = 24;

using RecipientList = std::vector<int32_t>;

// Appends one packet to out. recipients may be null (n = 0).
void AppendPacket(std::vector<uint8_t>& out, int32_t kind, const uint8_t* payload, int32_t payloadLength,
                  const RecipientList* recipients = nullptr);
std::vector<uint8_t> BuildPacket(int32_t kind, const uint8_t* payload, int32_t payloadLength,
                                 const RecipientList* recipients = nullptr);

// A whole packet as the receive queue holds it (for the locally made "accept" and "close"
// packets: 24 bytes whose payload is only the id).
std::unique_ptr<NetMessage> MakePacketMessage(int32_t kind, const uint8_t* payload, int32_t payloadLength);
std::unique_ptr<NetMessage> MakeLocalPacket(int32_t kind, MessageId id);

// Little-endian int32 at bytes[offset]; the caller guarantees the 4 bytes exist.
// Four little-endian bytes at at.
inline void WriteLittleInt(uint8_t* at, int32_t value) {
    const uint32_t u = static_cast<uint32_t>(value);
    at[0] = static_cast<uint8_t>(u);
    at[1] = static_cast<uint8_t>(u >> 8);
    at[2] = static_cast<uint8_t>(u >> 16);
    at[3] = static_cast<uint8_t>(u >> 24);
}

inline int32_t ReadLittleInt(const uint8_t* bytes) {
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
}
