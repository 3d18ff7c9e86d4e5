#pragma once
// What the client and the server agree on about each minigame: its kind name (as the world
// map names it) and the shortest time in which an honest player can reach each result.
//
// The server takes the client's word for a result; these times are the plausibility check it
// owes its economy. A game's time is counted in frames, and frames are at least 25 ms apart,
// so a result claimed sooner after the start than its frames allow cannot have been played.

#include <cstdint>
#include <string_view>

inline constexpr uint32_t kMinigameFrameMilliseconds = 25;
// Taken off every shortest time for the network: the start may reach the server late and the
// stop early.
inline constexpr uint32_t kMinigameNetworkSlackMilliseconds = 1000;
// The intro and the game-over display of the games that share the common phases.
inline constexpr uint32_t kMinigameIntroFrames = 100;
inline constexpr uint32_t kMinigameGameOverFrames = 100;

struct MinigameRule {
    const char* kindName;
    // Frames from the start to the earliest result (2 one star ... 4 three stars) at a level.
    uint32_t (*shortestFrames)(int32_t level, int32_t result);
};

// The rule of a kind name (exact, case-sensitive); nullptr for a name without one.
const MinigameRule* FindMinigameRule(std::string_view kindName);

// Whether result (1 fail ... 4 three stars) of a game at a level may honestly arrive elapsedMs
// after the start. A fail is always plausible, and so is any result of a kind without a rule.
bool IsPlausibleMinigameResult(std::string_view kindName, int32_t level, int32_t result, uint32_t elapsedMs);

// SquareFall: frames before cells can have been removed (every block lands at least one frame
// after it appears, and each brings four cells).
uint32_t SquareFallShortestFrames(int32_t cellsRemoved);
// Concentration: frames to clear a level's board, which every star needs (each pair takes two
// turns of 10 frames and 30 frames shown; the finished board shows 180 frames).
uint32_t ConcentrationShortestFrames(int32_t level);
// Serpent: frames to eat the food a result needs (at most 4 points a food), a step each at the
// speed of the quickest snake of the level (no quality slows it; 2 % faster a food, at most a
// step a frame), between the intro and the game-over display.
uint32_t SnakeShortestFrames(int32_t level, int32_t result);
// The quickest snake's starting speed at a level, in steps a frame.
float SnakeFastestStart(int32_t level);
