#pragma once
// Chat: typed lines, lines shown in the chat panel, administrators' alerts, and the friend
// and ignore lists.
//
//   "schat"      string the typed line (a line starting with "/" is a command)
//   "cchat"      int32 channel, string text
//   "adminMess"  string the administrator's display name, string the alert text
//   "listToggle" int32 list (1 = ignore, any other value = friends), int32 connection id

#include <cstdint>
#include <string>

#include "protocol/protocol_constants.h"
#include "protocol/protocol_message.h"

struct SchatMessage {
    static constexpr MessageId kId = kMsgSchat;
    // A "schat" longer than this, its 4-byte id included, is ignored by the server.
    static constexpr int32_t kMessageLengthLimit = kChatLineBound;
    std::string line;
    int32_t Size() const;
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};

struct CchatMessage {
    static constexpr MessageId kId = kMsgCchat;
    int32_t channel = 0;  // ChatChannel
    std::string text;
    int32_t Size() const;
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};

struct AdminMessMessage {
    static constexpr MessageId kId = kMsgAdminMess;
    std::string sender;
    std::string text;
    int32_t Size() const;
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};

struct ListToggleMessage {
    static constexpr MessageId kId = kMsgListToggle;
    static constexpr int32_t kFriends = 0;
    static constexpr int32_t kIgnore = 1;
    int32_t list = kFriends;
    int32_t otherId = 0;
    int32_t Size() const { return 8; }
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};
