#pragma once
// A small world map for the minigame tests and the messages that start and stop a game.

#include <string>

#include "net/net_message.h"
#include "protocol/protocol.h"
#include "tests/server/server_harness.h"

// Row 2 (y = 176) holds, in table order: 0 "Der Arev  Level 4" at x 244, 1 "Wenlow Pinball 2"
// at x 733, 2 the store at x 1222, 3 a flag of kind 8 (no game) at x 1711, 4 "SquareFall
// Level 3" at x 2200.
inline std::string WorldMap() {
    const std::string empty(22, '.');
    std::string map = empty + "\n" + empty + "\n" + ".03.41.A0.85.22......." + "\n";
    for (int row = 3; row < 15; ++row) map += empty + "\n";
    return map;
}
constexpr float kFlagY = 176.0f;
constexpr float kLevel4X = 244.0f;
constexpr float kLevel2X = 733.0f;
constexpr float kStoreX = 1222.0f;
constexpr float kNoGameX = 1711.0f;
constexpr float kSquareFallX = 2200.0f;
constexpr const char* kLevel4Title = "Der Arev  Level 4";

inline NetMessage Start(float x, float y) { return Encode(MiniGameStartMessage{.x = x, .y = y}); }
inline NetMessage Stop(int32_t result, float x, float y) {
    return Encode(MiniGameStopMessage{.result = result, .x = x, .y = y});
}
