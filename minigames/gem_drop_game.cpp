/*
 * Runs the gem-catching game. The constructor fixes each gem's x from the level alone. Each
 * update() advances the shared phases, walks the pet and, while playing, lets the gems fall, where
 * fall() tests every uncaught gem against the pet's parts. Gem heights are never stored: gemY()
 * recomputes them from the phase countdown, so update() and draw() always agree on where a gem is.
 * A caught gem is marked by setting its x to kCaughtX, which both fall() and draw() skip, and the
 * caught count becomes the result once the game-over phase ends.
 */
#include "minigames/gem_drop_game.h"

#include <algorithm>
#include <cstdio>

#include "engine/draw_context.h"
#include "engine/picture.h"
#include "minigames/minigame_layout.h"
#include "model/minigame_flag.h"

namespace {
// Gems are catchable only strictly between kCatchTop and kLost, and the last gem passing kLost
// ends play.
constexpr float kCatchTop = 300.0f, kLost = 600.0f;
// Only gems strictly between these heights are drawn.
constexpr float kDrawnTop = -100.0f, kDrawnBottom = 490.0f;
constexpr const char* kCatchSounds[5] = {"dat\\bell1.wav", "dat\\bell2.wav", "dat\\wadow.wav", "dat\\boww.wav",
                                         "dat\\bell-down.wav"};

// Colours cycle by index, so gem i and gem i + kFlagColourCount share a colour; catchGem() and
// draw() use the same colour for a gem.
FlagColour GemColour(int i) { return FlagColourOfKind(i % kFlagColourCount); }
}  // namespace

// For example, 37 caught is at least 34 but under 38, which gives 2 (one star); fewer than 34
// gives 1, a fail.
int32_t GemDropGame::ResultOfCaught(int caught) { return ResultAtLeast(caught, 34, 38, 40); }

void GemDropGame::GemLayout(int32_t level, float (&gemX)[kGems]) {
    // Seeded from the level only and then reseeded with its own first value, so the layout ignores
    // the game's seed.
    CRandom layout(static_cast<uint32_t>(level));
    layout.Seed(static_cast<uint32_t>(layout.Next()));
    for (float& x : gemX) x = static_cast<float>(layout.Next()) * 0.013428144f + 40.0f;
}

GemDropGame::GemDropGame(const MinigameSetup& setup, MinigameServices& services)
    : Minigame(setup, services), artSet_(services.context()) {
    GemLayout(level(), gemX_);
    // The pet stands at 410 less half its design's offset.
    view_.y = 410.0f - static_cast<float>(pet().design.offsetValue_) * 0.5f;
    useScreenView();
    artSet_.load("dat\\game1-artset.dat");
}

float GemDropGame::gemY(int i) const {
    const int fallen = (level() + 3) * (kDuration - phases_.countdown);
    // The gem's fall is (level + 3) times the countdown's distance below kDuration, divided by one
    // tenth of quality 1 plus one, and gem i starts i * kGemSpacing (250) higher. For example, at
    // level 1 with the countdown at 900 and quality 1 of 0, the fall is 400: gem 0 is at 400, gem
    // 1 at 150 and gem 2 at -100.
    return static_cast<float>(fallen) / (pet().quality1 * 0.1f + 1.0f) - static_cast<float>(i * kGemSpacing);
}

bool GemDropGame::touchesPet(float x, float y) const {
    for (const PetDesignPart& part : pet().design.parts_) {
        const float reach = part.type_ == kPartBody ? 64.0f : 20.0f;
        // A body part reaches 64 and any other part 20, both scaled by the part and view scales,
        // plus 10. For example, a body part of scale 1 at view scale 0.3 catches within 29.2.
        const float radius = part.scale_ * view_.scale * reach + 10.0f;
        // The part's x is multiplied by facing, so the catching shape mirrors with the pet.
        const float dx = x - (view_.x + part.x_ * view_.scale * static_cast<float>(view_.facing));
        const float dy = y - (view_.y + part.y_ * view_.scale);
        if (dx * dx + dy * dy < radius * radius) return true;
    }
    return false;
}

void GemDropGame::update() {
    switch (phases_.step()) {
    // Resetting the countdown puts gem 0 at height 0 when play begins.
    case CommonPhases::Step::PlayBegins: phases_.countdown = kDuration; break;
    // Returns at once so nothing walks or falls after the result is set.
    case CommonPhases::Step::GameOverEnds: finish(ResultOfCaught(caught_)); return;
    case CommonPhases::Step::Continue: break;
    }
    // Walking runs in every other phase too, so the pet can move before play and during game over.
    walk();
    if (phases_.playing()) fall();
}

void GemDropGame::walk() {
    // For example, quality 3 of 40 gives 16 pixels a frame.
    const float speed = pet().quality3 * 0.25f + 6.0f;
    const bool targetSet = targetX_ != kNoTarget;
    const float target = static_cast<float>(targetX_);
    // A held key wins over a click target, and left wins over right. A target within one step
    // counts as reached, so the pet stops instead of stepping back and forth over it.
    if (leftHeld_ || (targetSet && target < view_.x - speed)) {
        view_.x = std::clamp(view_.x - speed, kLeftmost, kRightmost);
        view_.walkCounter += 4;
        view_.facing = 1;
    } else if (rightHeld_ || (targetSet && target > view_.x + speed)) {
        view_.x = std::clamp(view_.x + speed, kLeftmost, kRightmost);
        view_.walkCounter += 4;
        view_.facing = -1;
    }
}

void GemDropGame::fall() {
    for (int i = 0; i < kGems; ++i) {
        const float y = gemY(i);
        if (gemX_[i] != kCaughtX && y > kCatchTop && y < kLost && touchesPet(gemX_[i], y)) catchGem(i, y);
        // The last gem starts highest, so once it passes kLost every gem has passed.
        if (i == kGems - 1 && y > kLost) phases_.endPlay();
    }
}

void GemDropGame::catchGem(int i, float y) {
    ++caught_;
    const FlagColour colour = GemColour(i);
    emitParticles(ParticleBurst::Sparks, gemX_[i], y, 50, colour.red, colour.green, colour.blue, 255);
    gemX_[i] = kCaughtX;
    // The sound comes from the game's own generator, not the layout's, so sounds vary with the
    // seed while the layout does not.
    playSound(kCatchSounds[random().Next() % 5]);
}

// Only the pointer's x is used; walk() moves toward it.
void GemDropGame::mouseDown() { targetX_ = mouseX_; }

void GemDropGame::keyDown(int virtualKey) {
    // Any key press drops the click target so that keys take over.
    targetX_ = kNoTarget;
    if (virtualKey == minigame_keys::kLeft) leftHeld_ = true;
    if (virtualKey == minigame_keys::kRight) rightHeld_ = true;
}

void GemDropGame::keyUp(int virtualKey) {
    if (virtualKey == minigame_keys::kLeft) leftHeld_ = false;
    if (virtualKey == minigame_keys::kRight) rightHeld_ = false;
}

void GemDropGame::draw() {
    DrawContext& drawing = context();
    artSet_.draw();
    if (phases_.playing()) {
        char count[24];
        std::snprintf(count, sizeof count, "%d/40", caught_);
        DrawMinigameScore(drawing, count);
        if (Picture* gem = drawing.GetPicture("dat\\gem.png")) {
            for (int i = 0; i < kGems; ++i) {
                const float y = gemY(i);
                if (gemX_[i] == kCaughtX || y <= kDrawnTop || y >= kDrawnBottom) continue;
                const FlagColour colour = GemColour(i);
                // The rotation grows with the height, at a fixed scale of 0.6.
                gem->DrawRotated(gemX_[i], y, y * 0.005f, 0.6f, colour.red, colour.green, colour.blue, 255);
            }
        }
    }
    if (phases_.over()) {
        char banner[48];
        std::snprintf(banner, sizeof banner, "You caught %d/40 gems!", caught_);
        DrawShadowedBanner(drawing, banner, 3, 0, 200, 600, 400, 0, 200, 604, 404);
    }
    // The pet is drawn after the gems and banner, so it lies over them.
    drawPet(view_.walkCounter, view_.x, view_.y, view_.facing, view_.scale);
    DrawMinigameInstructions(drawing, kInstructions, 2, 540, 5);
    DrawMinigameChat(drawing, chatLog());
    // The stars follow the current count, so they appear as thresholds are reached during play.
    DrawMinigameStars(drawing, StarsOfResult(ResultOfCaught(caught_)));
}
