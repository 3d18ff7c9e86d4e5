#include "model/minigame_rules.h"

namespace {
constexpr uint32_t kCommonPhaseFrames = kMinigameIntroFrames + kMinigameGameOverFrames;

// Cells SquareFall must remove for one, two and three stars.
constexpr int32_t kSquareFallCells[3] = {101, 151, 201};

// Concentration's cards by level (columns x rows).
constexpr int32_t kConcentrationCards[10] = {16, 20, 36, 56, 64, 72, 80, 100, 120, 144};

uint32_t SquareFallFrames(int32_t, int32_t result) { return SquareFallShortestFrames(kSquareFallCells[result - 2]); }
uint32_t ConcentrationFrames(int32_t level, int32_t) { return ConcentrationShortestFrames(level); }

// Points Serpent needs for one, two and three stars.
constexpr int32_t kSnakePoints[3] = {40, 80, 100};

// Altitude's board starts with blocks that can be removed at once; only the game-over display
// of 100 frames, after which the result comes, is sure.
uint32_t AltitudeFrames(int32_t, int32_t) { return 101; }

// Der Arev's gems fall for a fixed distance, fastest for a pet without quality 1: every result
// waits for the last gem to pass the bottom.
uint32_t GemDropFrames(int32_t level, int32_t) {
    const int32_t clamped = level < 1 ? 1 : level > 10 ? 10 : level;
    return kCommonPhaseFrames + static_cast<uint32_t>((39 * 250 + 600) / (clamped + 3));
}

// Pinball plays 3000 frames or more unless every target is taken (three stars, and play ends
// at once), which needs at least the frame the first ball drops in and one more; its
// game-over display is 50 frames.
uint32_t PinballFrames(int32_t, int32_t result) {
    return kMinigameIntroFrames + (result == 4 ? 1u : 3000u - 1u) + 50u;
}

// 3D Bounce scores only when its time is up: the intro, the play time of a pet whose first
// quality is 0, and the game-over display, whose last frame sets the result.
constexpr uint32_t kBounceShortestPlayFrames = 2200;
uint32_t BounceFrames(int32_t, int32_t) { return kCommonPhaseFrames + kBounceShortestPlayFrames - 1; }

// Vidaze Vovovi's score only falls, so it bounds how long a result may take, not how short.
// The shortest: the first wave comes on the intro's last frame, each further wave at best on
// the next frame, the win is seen the frame after the fifth, and the game-over display follows.
uint32_t ShooterFrames(int32_t, int32_t) { return kMinigameIntroFrames + 4 + 1 + kMinigameGameOverFrames; }

// A game declares its times when it joins the client; until then its results are not checked.
constexpr MinigameRule kRules[] = {
    {"squarefall", &SquareFallFrames},
    {"concentration", &ConcentrationFrames},
    {"snake", &SnakeShortestFrames},
    {"altitude", &AltitudeFrames},
    {"gemdrop", &GemDropFrames},
    {"pinball", &PinballFrames},
    {"bounce", &BounceFrames},
    {"shooter", &ShooterFrames},
};
}  // namespace

uint32_t SquareFallShortestFrames(int32_t cellsRemoved) {
    return kCommonPhaseFrames + static_cast<uint32_t>((cellsRemoved + 3) / 4);
}

uint32_t ConcentrationShortestFrames(int32_t level) {
    const int32_t index = level < 1 ? 0 : level > 10 ? 9 : level - 1;
    return 1 + static_cast<uint32_t>(kConcentrationCards[index] / 2) * 50 + 180;
}

float SnakeFastestStart(int32_t level) { return (static_cast<float>(level) * 0.1f + 1.0f) * 0.1f; }

uint32_t SnakeShortestFrames(int32_t level, int32_t result) {
    const int32_t foods = (kSnakePoints[result < 2 ? 0 : result > 4 ? 2 : result - 2] + 3) / 4;
    float speed = SnakeFastestStart(level < 1 ? 1 : level > 10 ? 10 : level);
    double frames = 0.0;
    for (int32_t food = 0; food < foods; ++food) {
        frames += 1.0 / speed;
        speed = speed * 1.02f < 1.0f ? speed * 1.02f : 1.0f;
    }
    return kCommonPhaseFrames + static_cast<uint32_t>(frames);
}

const MinigameRule* FindMinigameRule(std::string_view kindName) {
    for (const MinigameRule& rule : kRules) {
        if (kindName == rule.kindName) return &rule;
    }
    return nullptr;
}

bool IsPlausibleMinigameResult(std::string_view kindName, int32_t level, int32_t result, uint32_t elapsedMs) {
    const MinigameRule* rule = FindMinigameRule(kindName);
    if (!rule || result < 2 || result > 4) return true;
    const uint64_t shortest = static_cast<uint64_t>(rule->shortestFrames(level, result)) * kMinigameFrameMilliseconds;
    return static_cast<uint64_t>(elapsedMs) + kMinigameNetworkSlackMilliseconds >= shortest;
}
