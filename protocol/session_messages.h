#pragma once
// Connection and login: the greeting, "namePass", the answer "startPlaying" or a
// "disconnectOrder", and the heartbeats both ways.
//
//   "accept"            made by the server's connection manager for a new connection
//   "close"             made by either side's connection when it drops; sent by the server
//   "plainTextGreeting" string text
//   "connected"         int32 connection id
//   "namePass"          float version, string account name, string password
//   "startPlaying"      int32 user id, int32 connection id, int32 account level
//   "disconnectOrder"   int32 code
//   "heartBeat"         to the client, no fields; "sHeartbeat" to the server, no fields

#include <cstdint>
#include <string>

#include "protocol/protocol_constants.h"
#include "protocol/protocol_message.h"

using AcceptMessage = EmptyMessage<kMsgAccept>;
using CloseMessage = EmptyMessage<kMsgClose>;
using HeartBeatMessage = EmptyMessage<kMsgHeartBeat>;
using SHeartbeatMessage = EmptyMessage<kMsgSHeartbeat>;

struct PlainTextGreetingMessage {
    static constexpr MessageId kId = kMsgPlainTextGreeting;
    std::string text = "You have connected to Wenlow.";
    int32_t Size() const;
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};

struct ConnectedMessage {
    static constexpr MessageId kId = kMsgConnected;
    int32_t connectionId = 0;
    int32_t Size() const { return 4; }
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};

struct NamePassMessage {
    static constexpr MessageId kId = kMsgNamePass;
    // A "namePass" whose fields (after the id) are longer is refused before its texts are used.
    static constexpr int32_t kFieldsLengthLimit = 1000;
    float version = kClientVersion;  // read as 0 when the message is empty
    std::string name;
    std::string password;
    int32_t Size() const;
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};

struct StartPlayingMessage {
    static constexpr MessageId kId = kMsgStartPlaying;
    int32_t userId = 0;
    int32_t connectionId = 0;
    int32_t level = 0;  // AccountLevel
    int32_t Size() const { return 12; }
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};

struct DisconnectOrderMessage {
    static constexpr MessageId kId = kMsgDisconnectOrder;
    int32_t code = 0;  // DisconnectCode
    int32_t Size() const { return 4; }
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};
