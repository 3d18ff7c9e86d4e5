#pragma once
// The typed form of a message. Every message has a struct with
//   static constexpr MessageId kId;     // the name's id (net/message_names.h)
//   int32_t Size() const;               // bytes of its fields
//   void Write(NetMessage&) const;      // its fields, after the id
//   bool Read(NetMessage&);             // its fields; false when the message failed
// Read starts from the defaults, so a field behind a failed read keeps its default.
// Strings are read with the bound the receiver has always used: the text is cut to the
// bound and the cursor still ends after the whole field.

#include <cstdint>
#include <string>

#include "net/message_names.h"
#include "net/net_message.h"

// Text bounds of the receivers.
inline constexpr int32_t kTextBound = 10000;          // chat, alerts, gazette texts, pet names
inline constexpr int32_t kNamePassFieldBound = 9999;  // account name and password at login
inline constexpr int32_t kChatLineBound = 200;        // a typed chat line
inline constexpr int32_t kTradePartnerNameBound = 63;
inline constexpr int32_t kHighScoreNameBound = 27;

// The id and the fields in a buffer sized for them.
template <class M>
NetMessage Encode(const M& message) {
    NetMessage out(4 + message.Size());
    out.WriteInt(static_cast<int32_t>(M::kId));
    message.Write(out);
    return out;
}

// Reads a handler's message (cursor at the first field).
template <class M>
bool Decode(NetMessage& fields, M& message) {
    return message.Read(fields);
}

// Reads a whole payload (id first); false when it is another message or its fields fail.
template <class M>
bool DecodePayload(const uint8_t* payload, int32_t length, M& message) {
    if (!payload || length < 4) return false;
    NetMessage whole(length);
    whole.WriteBytes(payload, length).Seek(0);
    int32_t id = 0;
    whole.ReadInt(id);
    if (static_cast<MessageId>(id) != M::kId) return false;
    return message.Read(whole);
}

// A message without fields.
template <MessageId Id>
struct EmptyMessage {
    static constexpr MessageId kId = Id;
    int32_t Size() const { return 0; }
    void Write(NetMessage&) const {}
    bool Read(NetMessage&) { return true; }
};

namespace protocol_detail {
inline int32_t StringSize(const std::string& text) { return 4 + static_cast<int32_t>(text.size()); }

// Reads one int32 field after resetting it; false when the message failed.
inline bool ReadOneInt(NetMessage& message, int32_t& value) {
    value = 0;
    message.ReadInt(value);
    return !message.Failed();
}

inline void WriteFloat(NetMessage& message, float value) { message.WriteInt(NetMessage::FloatBits(value)); }

inline void ReadFloat(NetMessage& message, float& value) {
    int32_t bits = 0;
    const int32_t before = message.Cursor();
    message.ReadInt(bits);
    if (message.Cursor() != before) value = NetMessage::BitsToFloat(bits);
}
}  // namespace protocol_detail
