/*
 * Serializes packets in the layout of packet.h. AppendPacket writes the header, recipient ids and
 * payload into a byte vector, and BuildPacket does the same into a fresh vector. MakePacketMessage
 * copies that vector into a NetMessage of exactly its size, and MakeLocalPacket builds its 4-byte
 * payload from a message id.
 */
#include "net/packet.h"

#include <cstring>

void AppendPacket(std::vector<uint8_t>& out, int32_t kind, const uint8_t* payload, int32_t payloadLength,
                  const RecipientList* recipients) {
    // A negative length counts as no payload, so the total never falls below the header and the
    // copy at the end is skipped.
    if (payloadLength < 0) payloadLength = 0;
    const int32_t n = recipients ? static_cast<int32_t>(recipients->size()) : 0;
    // Example: two recipients and 8 payload bytes give 20 + 8 + 8 = 36.
    const int32_t total = kPacketHeaderSize + 4 * n + payloadLength;
    const size_t start = out.size();
    // The pointer is taken only after the resize, because a resize may reallocate the vector's
    // storage.
    out.resize(start + static_cast<size_t>(total));
    uint8_t* p = out.data() + start;
    WriteLittleInt(p, static_cast<int32_t>(kPacketMagic));
    WriteLittleInt(p + 4, total);
    WriteLittleInt(p + 8, kind);
    WriteLittleInt(p + 12, n);
    for (int32_t i = 0; i < n; ++i) WriteLittleInt(p + 16 + 4 * i, (*recipients)[static_cast<size_t>(i)]);
    WriteLittleInt(p + 16 + 4 * n, payloadLength);
    if (payloadLength > 0) std::memcpy(p + 20 + 4 * n, payload, static_cast<size_t>(payloadLength));
}

std::vector<uint8_t> BuildPacket(int32_t kind, const uint8_t* payload, int32_t payloadLength,
                                 const RecipientList* recipients) {
    std::vector<uint8_t> out;
    AppendPacket(out, kind, payload, payloadLength, recipients);
    return out;
}

std::unique_ptr<NetMessage> MakePacketMessage(int32_t kind, const uint8_t* payload, int32_t payloadLength) {
    const std::vector<uint8_t> bytes = BuildPacket(kind, payload, payloadLength);
    auto message = std::make_unique<NetMessage>(static_cast<int32_t>(bytes.size()));
    message->WriteBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    return message;
}

std::unique_ptr<NetMessage> MakeLocalPacket(int32_t kind, MessageId id) {
    uint8_t payload[4];
    WriteLittleInt(payload, static_cast<int32_t>(id));
    // Payload 4 plus header 20 gives the 24 bytes of kLocalPacketSize.
    return MakePacketMessage(kind, payload, 4);
}
