#include "model/minigame_rules.h"

namespace {
constexpr uint32_t kCommonPhaseFrames = kMinigameIntroFrames + kMinigameGameOverFrames;

// Cells SquareFall must remove for one, two and three stars.
constexpr int32_t kSquareFallCells[3] = {101, 151, 201};

constexpr uint32_t SquareFallFrames(int32_t cells) {
    return kCommonPhaseFrames + static_cast<uint32_t>((cells + 3) / 4);
}

// A game declares its times when it joins the client; until then its results are not checked.
constexpr MinigameRule kRules[] = {
    {"squarefall", {SquareFallFrames(kSquareFallCells[0]), SquareFallFrames(kSquareFallCells[1]),
                    SquareFallFrames(kSquareFallCells[2])}},
};
}  // namespace

uint32_t SquareFallShortestFrames(int32_t cellsRemoved) { return SquareFallFrames(cellsRemoved); }

const MinigameRule* FindMinigameRule(std::string_view kindName) {
    for (const MinigameRule& rule : kRules) {
        if (kindName == rule.kindName) return &rule;
    }
    return nullptr;
}

bool IsPlausibleMinigameResult(std::string_view kindName, int32_t result, uint32_t elapsedMs) {
    const MinigameRule* rule = FindMinigameRule(kindName);
    if (!rule || result < 2 || result > 4) return true;
    const uint64_t shortest = static_cast<uint64_t>(rule->shortestFrames[result - 2]) * kMinigameFrameMilliseconds;
    return static_cast<uint64_t>(elapsedMs) + kMinigameNetworkSlackMilliseconds >= shortest;
}
