#pragma once
// Minigames: the start and the result of a game, and the pet that is too old to play.
//
//   "miniGameStart" float x, float y (the location the client is at)
//   "miniGameStop"  int32 result (MinigameResult), float x, float y
//   "petTooOld"     no fields

#include <cstdint>

#include "protocol/protocol_constants.h"
#include "protocol/protocol_message.h"

using PetTooOldMessage = EmptyMessage<kMsgPetTooOld>;

struct MiniGameStartMessage {
    static constexpr MessageId kId = kMsgMiniGameStart;
    float x = 0.0f;
    float y = 0.0f;
    int32_t Size() const { return 8; }
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};

struct MiniGameStopMessage {
    static constexpr MessageId kId = kMsgMiniGameStop;
    int32_t result = ToInt(MinigameResult::Fail);
    float x = 0.0f;
    float y = 0.0f;
    int32_t Size() const { return 12; }
    void Write(NetMessage& message) const;
    bool Read(NetMessage& message);
};
