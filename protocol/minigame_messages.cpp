/*
 * Encodes and decodes the minigame start and stop messages; each Write emits its fields in the
 * order its Read takes them back.
 */
#include "protocol/minigame_messages.h"

using protocol_detail::ReadFloat;
using protocol_detail::WriteFloat;

void MiniGameStartMessage::Write(NetMessage& message) const {
    WriteFloat(message, x);
    WriteFloat(message, y);
}

bool MiniGameStartMessage::Read(NetMessage& message) {
    *this = {};
    ReadFloat(message, x);
    ReadFloat(message, y);
    return !message.Failed();
}

void MiniGameStopMessage::Write(NetMessage& message) const {
    message.WriteInt(result);
    WriteFloat(message, x);
    WriteFloat(message, y);
}

// The reset puts result back to Fail, so a payload too short for its first field reads as a failed
// game.
bool MiniGameStopMessage::Read(NetMessage& message) {
    *this = {};
    message.ReadInt(result);
    ReadFloat(message, x);
    ReadFloat(message, y);
    return !message.Failed();
}
