#pragma once
// 3D Bounce: a small ship on a square table, seen from behind and above. Up thrusts, left and
// right turn; the ship keeps sliding and bounces off the table's edges. A target slides
// around the table; touching it scores and puts it elsewhere. Play lasts a time that grows
// with the pet's first quality; its second makes the thrust stronger, its third the turns
// quicker, and the level makes the target faster. The pointer is hidden while it runs.

#include <cstdint>

#include "engine/camera3d.h"
#include "engine/lomark_object.h"
#include "engine/particle_emitter_3d.h"
#include "minigames/common_phases.h"
#include "minigames/minigame.h"

struct BounceState {
    static constexpr float kTableEdge = 950.0f;  // the table spans -950 .. 950 in x and z
    static constexpr float kPlayHeight = -20.0f;  // everything moves in the plane y = -20
    static constexpr float kHitRadius = 90.0f;

    bool held[5] = {};  // space, up, down, right, left
    int32_t hits = 0;
    int32_t timeLeft = 0;  // frames of play left
    float shipX = 0.0f, shipZ = 0.0f;
    float heading = 0.0f;  // 0 faces -z; turning right increases it
    float velocityX = 0.0f, velocityZ = 0.0f;
    float targetX = -500.0f, targetZ = -500.0f;
    float spin = 0.0f;  // the target's turn about its upright axis
    float targetVelocityX = 0.0f, targetVelocityZ = 0.0f;
};

class BounceGame final : public Minigame {
public:
    static constexpr const char* kInstructions =
        "Use arrow keys to steer your ship.\nCollect as many targets as you can\nbefore time runs out!!";

    BounceGame(const MinigameSetup& setup, MinigameServices& services);

    void update() override;
    void draw() override;
    void keyDown(int virtualKey) override;
    void keyUp(int virtualKey) override;
    bool hidesPointer() const override { return true; }

    // Targets hit to the result: at least 4, 8 and 10 for one, two and three stars.
    static int32_t ResultOfHits(int32_t hits);
    // Frames of play for a pet's first quality.
    static int32_t PlayFrames(float quality1);
    // The camera behind and above a ship at (shipX, shipZ) with its heading, looking down.
    static Matrix4 ViewMatrix(float shipX, float shipZ, float heading);
    // Where a point of the world lands on the 800 x 600 screen; false when behind the camera.
    static bool ScreenPoint(const BounceState& state, const Vector3& world, float& x, float& y);

    // The state, for tests.
    BounceState& state() { return state_; }
    CommonPhases& phases() { return phases_; }
    ParticleEmitter3D& hitSparks() { return hitSparks_; }
    ParticleEmitter3D& exhaust() { return exhaust_; }

private:
    void play();
    void moveTarget();
    bool* heldFlag(int virtualKey);
    void drawScene();
    void drawOverlays();

    CommonPhases phases_;
    BounceState state_;
    Camera3D camera_;
    LomarkObject ship_, table_, target_;
    ParticleEmitter3D hitSparks_, exhaust_;
};
