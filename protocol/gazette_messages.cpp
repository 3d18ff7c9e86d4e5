/*
 * Encodes and decodes the Gazette messages with a NetMessage, reading fields back in the order
 * they are written. Each string read is capped at kTextBound, and a Read succeeds only if no read
 * failed.
 */
#include "protocol/gazette_messages.h"

using protocol_detail::ReadOneInt;
using protocol_detail::StringSize;

void RequestGazetteMessage::Write(NetMessage& message) const { message.WriteInt(all); }
bool RequestGazetteMessage::Read(NetMessage& message) { return ReadOneInt(message, all); }

// 12 bytes for the three int32 fields all, position and number, plus the three encoded strings.
int32_t GazettePageMessage::Size() const { return 12 + StringSize(date) + StringSize(author) + StringSize(body); }

void GazettePageMessage::Write(NetMessage& message) const {
    message.WriteInt(all).WriteInt(position).WriteInt(number).WriteString(date).WriteString(author).WriteString(body);
}

// Resetting first means the fields after a failed read keep their defaults.
bool GazettePageMessage::Read(NetMessage& message) {
    *this = {};
    message.ReadInt(all).ReadInt(position).ReadInt(number);
    message.ReadString(date, kTextBound).ReadString(author, kTextBound).ReadString(body, kTextBound);
    return !message.Failed();
}

// 8 bytes for position and number, plus the encoded body.
int32_t GazetteChangeMessage::Size() const { return 8 + StringSize(body); }

void GazetteChangeMessage::Write(NetMessage& message) const {
    message.WriteInt(position).WriteInt(number).WriteString(body);
}

bool GazetteChangeMessage::Read(NetMessage& message) {
    *this = {};
    message.ReadInt(position).ReadInt(number).ReadString(body, kTextBound);
    return !message.Failed();
}
