/*
 * Encodes and decodes the login-stage messages: the greeting text, the connection id, the version
 * with name and password, the start-playing answer and the disconnect code.
 */
#include "protocol/session_messages.h"

using protocol_detail::ReadFloat;
using protocol_detail::StringSize;
using protocol_detail::WriteFloat;

int32_t PlainTextGreetingMessage::Size() const { return StringSize(text); }

void PlainTextGreetingMessage::Write(NetMessage& message) const { message.WriteString(text); }

bool PlainTextGreetingMessage::Read(NetMessage& message) {
    *this = {};
    message.ReadString(text, kTextBound);
    return !message.Failed();
}

void ConnectedMessage::Write(NetMessage& message) const { message.WriteInt(connectionId); }

bool ConnectedMessage::Read(NetMessage& message) {
    *this = {};
    message.ReadInt(connectionId);
    return !message.Failed();
}

// The float version takes 4 bytes and each string its 4-byte length plus its bytes: name "bob" and
// password "pw" give 4 + 7 + 6 = 17.
int32_t NamePassMessage::Size() const { return 4 + StringSize(name) + StringSize(password); }

void NamePassMessage::Write(NetMessage& message) const {
    WriteFloat(message, version);
    message.WriteString(name).WriteString(password);
}

bool NamePassMessage::Read(NetMessage& message) {
    *this = {};
    // The default version is kClientVersion, so it is zeroed here; ReadFloat leaves the value
    // untouched when nothing can be read, and an empty message must not pass as the current
    // version.
    version = 0.0f;
    ReadFloat(message, version);
    message.ReadString(name, kNamePassFieldBound).ReadString(password, kNamePassFieldBound);
    return !message.Failed();
}

void StartPlayingMessage::Write(NetMessage& message) const {
    message.WriteInt(userId).WriteInt(connectionId).WriteInt(level);
}

bool StartPlayingMessage::Read(NetMessage& message) {
    *this = {};
    message.ReadInt(userId).ReadInt(connectionId).ReadInt(level);
    return !message.Failed();
}

void DisconnectOrderMessage::Write(NetMessage& message) const { message.WriteInt(code); }

bool DisconnectOrderMessage::Read(NetMessage& message) {
    *this = {};
    message.ReadInt(code);
    return !message.Failed();
}
