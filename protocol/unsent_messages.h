#pragma once
// Names that are registered but that neither this client nor this server sends. Their
// layouts are kept so that a handler reads them correctly if a peer sends one.
//
// To the server:
//   "angleThrottle" float angle, float throttle (read and dropped)
//   "changeType", "fire", "getPortInfo"  no fields
//   "getHighScores" int32, int32 (read and answered with nothing)
// To the client:
//   "highScoreTable" 45 x (string name, int32 score)
//   "portInfo"       10 x int32
//   "objectArrives"  int32 id, int32, int32
//   "objectLeaves", "objectState", "objectSunk", "playerSunk"  int32 id
//   "scoreInfo", "templateBadBounds", "visCleared"  no fields

#include <array>
#include <cstdint>
#include <string>

#include "protocol/protocol_message.h"

using ChangeTypeMessage = EmptyMessage<kMsgChangeType>;
using FireMessage = EmptyMessage<kMsgFire>;
using GetPortInfoMessage = EmptyMessage<kMsgGetPortInfo>;
using ScoreInfoMessage = EmptyMessage<kMsgScoreInfo>;
using TemplateBadBoundsMessage = EmptyMessage<kMsgTemplateBadBounds>;
using VisClearedMessage = EmptyMessage<kMsgVisCleared>;

struct AngleThrottleMessage {
    static constexpr MessageId kId = kMsgAngleThrottle;
    float angle = 0.0f;
    float throttle = 0.0f;
    int32_t Size() const { return 8; }
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};

struct GetHighScoresMessage {
    static constexpr MessageId kId = kMsgGetHighScores;
    int32_t first = 0;
    int32_t second = 0;
    int32_t Size() const { return 8; }
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};

struct HighScoreEntry {
    std::string name;  // cut to kHighScoreNameBound when read
    int32_t score = 0;
};

struct HighScoreTableMessage {
    static constexpr MessageId kId = kMsgHighScoreTable;
    static constexpr int kEntryCount = 45;
    std::array<HighScoreEntry, kEntryCount> entries{};
    int32_t Size() const;
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};

struct PortInfoMessage {
    static constexpr MessageId kId = kMsgPortInfo;
    static constexpr int kValueCount = 10;
    std::array<int32_t, kValueCount> values{};
    int32_t Size() const { return 4 * kValueCount; }
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};

struct ObjectArrivesMessage {
    static constexpr MessageId kId = kMsgObjectArrives;
    int32_t id = 0;
    int32_t first = 0;
    int32_t second = 0;
    int32_t Size() const { return 12; }
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};

// The world-object messages that carry only the object's id.
template <MessageId Id>
struct ObjectIdMessage {
    static constexpr MessageId kId = Id;
    int32_t id = 0;
    int32_t Size() const { return 4; }
    void Write(NetMessage& message) const { message.WriteInt(id); }
    bool Read(NetMessage& message) { return protocol_detail::ReadOneInt(message, id); }
};

using ObjectLeavesMessage = ObjectIdMessage<kMsgObjectLeaves>;
using ObjectStateMessage = ObjectIdMessage<kMsgObjectState>;
using ObjectSunkMessage = ObjectIdMessage<kMsgObjectSunk>;
using PlayerSunkMessage = ObjectIdMessage<kMsgPlayerSunk>;
