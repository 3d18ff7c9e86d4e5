#pragma once
// Der Arev: forty gems fall one after another; the player walks the own pet left and right
// along the bottom (arrow keys, or a click where it should go) and catches gems with any part
// of its body. The level fixes where the gems fall and how fast; the pet's quality 1 slows the
// gems and its quality 3 speeds the pet.

#include <cstdint>

#include "minigames/common_phases.h"
#include "minigames/minigame.h"
#include "uikit/art_set.h"

// The pet as the game walks and draws it.
struct GemDropPetView {
    float x = 300.0f, y = 410.0f;
    int walkCounter = 0;
    int facing = -1;
    float scale = 0.3f;
};

class GemDropGame final : public Minigame {
public:
    static constexpr int kGems = 40;
    static constexpr int kDuration = 1000;  // the playing frames the fall formula counts from
    static constexpr int kGemSpacing = (kDuration / kGems) * 10;
    static constexpr float kCaughtX = -1.0f;
    static constexpr int kNoTarget = -100;
    static constexpr float kLeftmost = 30.0f, kRightmost = 490.0f;
    static constexpr const char* kInstructions =
        "Use arrow keys to move\nyour pet right and left,\nand catch the falling gems!";

    GemDropGame(const MinigameSetup& setup, MinigameServices& services);

    void update() override;
    void draw() override;
    void mouseDown() override;
    void keyDown(int virtualKey) override;
    void keyUp(int virtualKey) override;

    // Gems caught to the result: at least 34, 38 and 40 for one, two and three stars.
    static int32_t ResultOfCaught(int caught);
    // Where the level's gems fall: the same every time the level is played.
    static void GemLayout(int32_t level, float (&gemX)[kGems]);

    // Gem i's height this frame (it may be above the screen or past its bottom).
    float gemY(int i) const;
    // Whether a gem at (x, y) touches a part of the pet: each part catches within its own
    // radius, and the pet's origin always within 10.
    bool touchesPet(float x, float y) const;

    // The state, for tests.
    int caught() const { return caught_; }
    float gemX(int i) const { return gemX_[i]; }
    void setGemX(int i, float x) { gemX_[i] = x; }
    GemDropPetView& view() { return view_; }
    CommonPhases& phases() { return phases_; }

private:
    void walk();
    void fall();
    void catchGem(int i, float y);

    CommonPhases phases_;
    int caught_ = 0;
    float gemX_[kGems] = {};
    GemDropPetView view_;
    bool leftHeld_ = false, rightHeld_ = false;
    int targetX_ = kNoTarget;
    ArtSet artSet_;
};
