#pragma once
// A small world map for the minigame tests and the messages that start and stop a game.

#include <chrono>
#include <string>
#include <thread>

#include "model/minigame_rules.h"
#include "net/net_message.h"
#include "protocol/protocol.h"
#include "tests/server/server_harness.h"

// Row 2 (y = 176) holds, in table order: 0 "Altitude  Level 4" at x 244, 1 "Altitude  Level 2"
// at x 733, 2 the store at x 1222, 3 a flag of kind 8 (no game) at x 1711, 4 "SquareFall
// Level 3" at x 2200. Altitude's results are plausible soonest, after its game-over display.
inline std::string WorldMap() {
    const std::string empty(22, '.');
    std::string map = empty + "\n" + empty + "\n" + ".13.11.A0.85.22......." + "\n";
    for (int row = 3; row < 15; ++row) map += empty + "\n";
    return map;
}
constexpr float kFlagY = 176.0f;
constexpr float kLevel4X = 244.0f;
constexpr float kLevel2X = 733.0f;
constexpr float kStoreX = 1222.0f;
constexpr float kNoGameX = 1711.0f;
constexpr float kSquareFallX = 2200.0f;
constexpr const char* kLevel4Title = "Altitude  Level 4";
constexpr const char* kLevel2Title = "Altitude  Level 2";

// Sleeps as long as an Altitude game must run before the server believes a win, so that a
// stop sent next is paid.
inline void WaitUntilAWinIsPlausible() {
    const uint32_t frames = FindMinigameRule("altitude")->shortestFrames(4, 4);
    std::this_thread::sleep_for(std::chrono::milliseconds(frames * kMinigameFrameMilliseconds -
                                                          kMinigameNetworkSlackMilliseconds + 200));
}

inline NetMessage Start(float x, float y) { return Encode(MiniGameStartMessage{.x = x, .y = y}); }
inline NetMessage Stop(int32_t result, float x, float y) {
    return Encode(MiniGameStopMessage{.result = result, .x = x, .y = y});
}
