/*
 * Sanitises a game's setup and gives every game its shared behaviour: Escape handling on a
 * released key, a result that only the first nonzero finish() sets, and the screen view.
 */
#include "minigames/minigame.h"

#include <algorithm>
#include <cmath>

#include "base/debug_output.h"
#include "engine/draw_context.h"

namespace {
float SanitisedQuality(float quality, const char* name) {
    // A non-finite quality becomes 0 and any other is clamped to 0-40; for example, 55 becomes 40
    // and NaN becomes 0. NaN never equals itself, so it is always logged.
    const float sane = std::isfinite(quality) ? std::clamp(quality, 0.0f, kMinigameHighestQuality) : 0.0f;
    if (sane != quality) DebugPrintLine("Minigame: %s %g taken as %g", name, static_cast<double>(quality), sane);
    return sane;
}
}  // namespace

MinigameSetup SanitisedSetup(const MinigameSetup& setup) {
    MinigameSetup sane = setup;
    // For example, level 0 becomes 1 and level 12 becomes 10.
    sane.level = std::clamp(setup.level, kMinigameLowestLevel, kMinigameHighestLevel);
    if (sane.level != setup.level) DebugPrintLine("Minigame: level %d taken as %d", setup.level, sane.level);
    sane.pet.quality1 = SanitisedQuality(setup.pet.quality1, "quality 1");
    sane.pet.quality2 = SanitisedQuality(setup.pet.quality2, "quality 2");
    sane.pet.quality3 = SanitisedQuality(setup.pet.quality3, "quality 3");
    return sane;
}

// Every game's generator starts from the seed and then from its own first value, so two
// games started in the same millisecond of different clocks still differ.
Minigame::Minigame(const MinigameSetup& setup, MinigameServices& services)
    : services_(services), level_(setup.level), pet_(setup.pet), random_(setup.seed) {
    random_.Seed(static_cast<uint32_t>(random_.Next()));
}

void Minigame::keyReleased(int virtualKey) {
    // Once a result is set, Escape neither overrides it nor plays the sound, but keyUp() still
    // runs for every key.
    if (virtualKey == minigame_keys::kEscape && !finished()) {
        finish(MinigameOutcome::Fail);
        playSound("dat\\cow.wav");
    }
    keyUp(virtualKey);
}

void Minigame::finish(MinigameOutcome outcome) { finish(static_cast<int32_t>(outcome)); }

void Minigame::finish(int32_t result) {
    // A result of 0 means Running, so finish(0) changes nothing and the first nonzero result
    // sticks.
    if (result_ == 0) result_ = result;
}

void Minigame::useScreenView() {
    ScreenView& view = context().View();
    view.centreX = 400.0f;
    view.centreY = 300.0f;
    view.zoom = 1.0f;
    view.offsetX = 0.0f;
    view.offsetY = 0.0f;
}
