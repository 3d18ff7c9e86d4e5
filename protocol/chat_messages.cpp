/*
 * Encodes and decodes the chat messages with a NetMessage. Size gives the encoded byte count,
 * Write appends the fields in their listed order, and Read takes them back in that same order.
 * Each Read resets the struct first, so a failed read leaves no earlier values. It caps each
 * string at a bound and succeeds only if the message did not fail.
 */
#include "protocol/chat_messages.h"

using protocol_detail::StringSize;

int32_t SchatMessage::Size() const { return StringSize(line); }

void SchatMessage::Write(NetMessage& message) const { message.WriteString(line); }

bool SchatMessage::Read(NetMessage& message) {
    *this = {};
    // A typed line is capped at kChatLineBound, the same value the server uses as the limit for a
    // whole schat message.
    message.ReadString(line, kChatLineBound);
    return !message.Failed();
}

// 4 bytes for the int32 channel, plus the encoded text.
int32_t CchatMessage::Size() const { return 4 + StringSize(text); }

void CchatMessage::Write(NetMessage& message) const { message.WriteInt(channel).WriteString(text); }

bool CchatMessage::Read(NetMessage& message) {
    *this = {};
    message.ReadInt(channel).ReadString(text, kTextBound);
    return !message.Failed();
}

int32_t AdminMessMessage::Size() const { return StringSize(sender) + StringSize(text); }

void AdminMessMessage::Write(NetMessage& message) const { message.WriteString(sender).WriteString(text); }

bool AdminMessMessage::Read(NetMessage& message) {
    *this = {};
    message.ReadString(sender, kTextBound).ReadString(text, kTextBound);
    return !message.Failed();
}

void ListToggleMessage::Write(NetMessage& message) const { message.WriteInt(list).WriteInt(otherId); }

bool ListToggleMessage::Read(NetMessage& message) {
    *this = {};
    message.ReadInt(list).ReadInt(otherId);
    return !message.Failed();
}
