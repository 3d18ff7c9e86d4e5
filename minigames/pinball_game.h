#pragma once
// Pinball: a soft ball drops in at the upper left of a fixed table and rolls down towards two
// flippers, raised with the left and right arrow keys. Each level adds the shapes of its
// table file and scatters 25 star targets with its own seed; a ball touching a target
// collects it for 1, 5 or 20 points. Play ends when the time runs out or every target is
// collected; a drained ball is replaced at once.

#include <cstdint>

#include "minigames/common_phases.h"
#include "minigames/minigame.h"
#include "model/pinball_table.h"
#include "model/spring_physics.h"
#include "uikit/art_set.h"

class PinballGame final : public Minigame {
public:
    static constexpr const char* kInstructions =
        "Use left and right\narrow keys to flip\nthe ball.  Collect all\nthe colored targets\nbefore time runs out!";
    static constexpr int kSubSteps = 10;
    static constexpr int kGameOverFrames = 50;
    static constexpr float kCatchRadius = 20.0f;
    static constexpr float kEntryX = 31.0f, kEntryY = 400.0f;
    // Obstacle kinds: the outline (ball inside), the flippers, the table file's shapes.
    static constexpr int32_t kOutlineKind = 0, kLeftFlipperKind = 1, kRightFlipperKind = 2;

    PinballGame(const MinigameSetup& setup, MinigameServices& services);

    void update() override;
    void draw() override;
    void keyDown(int virtualKey) override;
    void keyUp(int virtualKey) override;

    // Points to the result: above 60, 80 and 90 for one, two and three stars.
    static int32_t ResultOfScore(int32_t score);
    // Frames of play: 3000 and 20 more for each point of the pet's third quality.
    static int32_t PlayFrames(float quality3);

    // The state, for tests and the check tool.
    int32_t score() const { return score_; }
    int32_t timeLeft() const { return timeLeft_; }
    CommonPhases& phases() { return phases_; }
    SpringWorld& world() { return world_; }
    PinballTargets& targets() { return targets_; }
    const Flipper& flipper(int side) const { return flippers_[side]; }

private:
    void loadTable();
    void collectTargets();
    void collect(int index);
    void drawShapes();
    void drawFlippers();

    CommonPhases phases_;
    int32_t score_ = 0;
    int32_t timeLeft_ = 0;
    bool leftHeld_ = false, rightHeld_ = false;
    SpringWorld world_;
    Flipper flippers_[2];
    PinballTargets targets_{};
    ArtSet artSet_;
};
