#pragma once
// Presence: moves between farm and world, positions, and what a world player is told
// about the others.
//
//   "farmWorldMove"  int32 direction (non-zero = to the world); to the world also int32 pet slot
//   "worldPos"       float x, float y
//   "forceFromWorld" int32 connection id of the player sent home (administrators)
//   "leaveFarm", "leaveWorld"  no fields
//   "playerArrives"  int32 connection id, the 2060-byte design, int32 red, green, blue,
//                    pattern, int32 account level, float quality 1, 2, 3, fourth value,
//                    age, lifespan, string display name
//   "playerState"    int32 connection id, float x, float y
//   "playerLeaves"   int32 connection id

#include <cstdint>
#include <string>

#include "model/farm_pet.h"
#include "protocol/protocol_message.h"

using LeaveFarmMessage = EmptyMessage<kMsgLeaveFarm>;
using LeaveWorldMessage = EmptyMessage<kMsgLeaveWorld>;

struct FarmWorldMoveMessage {
    static constexpr MessageId kId = kMsgFarmWorldMove;
    int32_t direction = 0;  // non-zero: farm to world
    int32_t petSlot = 0;    // only sent when going to the world
    bool ToWorld() const { return direction != 0; }
    int32_t Size() const { return ToWorld() ? 8 : 4; }
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};

struct WorldPosMessage {
    static constexpr MessageId kId = kMsgWorldPos;
    float x = 0.0f;
    float y = 0.0f;
    int32_t Size() const { return 8; }
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};

struct ForceFromWorldMessage {
    static constexpr MessageId kId = kMsgForceFromWorld;
    int32_t targetId = 0;
    int32_t Size() const { return 4; }
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};

struct PlayerArrivesMessage {
    static constexpr MessageId kId = kMsgPlayerArrives;
    int32_t connectionId = 0;
    FarmPet pet;  // design, colour, pattern, qualities, age and lifespan travel
    int32_t level = 0;
    std::string name;
    int32_t Size() const;
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};

struct PlayerStateMessage {
    static constexpr MessageId kId = kMsgPlayerState;
    int32_t connectionId = 0;
    float x = 0.0f;
    float y = 0.0f;
    int32_t Size() const { return 12; }
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};

struct PlayerLeavesMessage {
    static constexpr MessageId kId = kMsgPlayerLeaves;
    int32_t connectionId = 0;
    int32_t Size() const { return 4; }
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};
