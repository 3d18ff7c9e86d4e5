/*
 * Encodes and decodes messages that are registered but never sent here, so a peer's copy is still
 * read with the right layout. The tables have fixed counts and carry no count field on the wire.
 */
#include "protocol/unsent_messages.h"

using protocol_detail::ReadFloat;
using protocol_detail::StringSize;
using protocol_detail::WriteFloat;

void AngleThrottleMessage::Write(NetMessage& message) const {
    WriteFloat(message, angle);
    WriteFloat(message, throttle);
}

bool AngleThrottleMessage::Read(NetMessage& message) {
    *this = {};
    ReadFloat(message, angle);
    ReadFloat(message, throttle);
    return !message.Failed();
}

void GetHighScoresMessage::Write(NetMessage& message) const { message.WriteInt(first).WriteInt(second); }

bool GetHighScoresMessage::Read(NetMessage& message) {
    *this = {};
    message.ReadInt(first).ReadInt(second);
    return !message.Failed();
}

// Forty-five entries, each a 4-byte string length, the name bytes and a 4-byte score; with every
// name empty that is 45 x 8 = 360.
int32_t HighScoreTableMessage::Size() const {
    int32_t size = 0;
    for (const HighScoreEntry& entry : entries) size += StringSize(entry.name) + 4;
    return size;
}

void HighScoreTableMessage::Write(NetMessage& message) const {
    for (const HighScoreEntry& entry : entries) message.WriteString(entry.name).WriteInt(entry.score);
}

bool HighScoreTableMessage::Read(NetMessage& message) {
    *this = {};
    for (HighScoreEntry& entry : entries) {
        message.ReadString(entry.name, kHighScoreNameBound).ReadInt(entry.score);
        // Stops at the first entry that fails, so later entries keep empty names and zero scores.
        if (message.Failed()) return false;
    }
    return true;
}

void PortInfoMessage::Write(NetMessage& message) const {
    for (int32_t value : values) message.WriteInt(value);
}

bool PortInfoMessage::Read(NetMessage& message) {
    *this = {};
    // All ten values are read before the single Failed check; values past a short payload keep
    // their reset 0.
    for (int32_t& value : values) message.ReadInt(value);
    return !message.Failed();
}

void ObjectArrivesMessage::Write(NetMessage& message) const { message.WriteInt(id).WriteInt(first).WriteInt(second); }

bool ObjectArrivesMessage::Read(NetMessage& message) {
    *this = {};
    message.ReadInt(id).ReadInt(first).ReadInt(second);
    return !message.Failed();
}
