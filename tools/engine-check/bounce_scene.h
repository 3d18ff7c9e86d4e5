#pragma once
// A still of the 3D Bounce scene for looking at the transformed path and for timing it: the
// table, the lit ship seen from behind and above, targets spinning ahead of it, hit sparks and
// the ship's exhaust, drawn in the minigame's order with its camera, light and states.

#include <memory>
#include <vector>

#include "engine/camera3d.h"
#include "engine/lomark_object.h"
#include "engine/particle_emitter_3d.h"

class DrawContext;

class BounceScene {
public:
    // targets: how many targets stand ahead of the ship (the game has one).
    BounceScene(DrawContext& context, int targets);
    // Loads the meshes and textures from dat/; false when one is missing.
    bool Load();
    // One frame: the targets spin, a burst of sparks now and then, the exhaust puffs.
    void Update();
    // The 3D scene; the states are restored afterwards for 2D drawing on top.
    void Draw();

    ParticleEmitter3D& Sparks() { return sparks_; }
    ParticleEmitter3D& Exhaust() { return exhaust_; }
    // Where a point of the world lands on the 800 × 600 screen with the camera behind a ship
    // at (shipX, shipZ) and heading (for checking pictures).
    static bool ScreenPoint(float shipX, float shipZ, float heading, const Vector3& world, float& x, float& y);
    // The ship's nose points along its local +z; its middle, in the world.
    static Vector3 ShipPoint(float shipX, float shipZ, float heading, const Vector3& local);
    // Where target index stands (x and z; y is the play height).
    static Vector3 TargetPlace(int index);
    static constexpr float kPlayHeight = -20.0f;

    float shipX = 0, shipZ = 0, heading = 0;
    std::vector<Vector3> targets;  // x and z on the table (y is the play height)

private:
    static Matrix4 View(float shipX, float shipZ, float heading);

    DrawContext& context_;
    Camera3D camera_;
    LomarkObject ship_, table_, target_;
    ParticleEmitter3D sparks_, exhaust_;
    float spin_ = 0;
    int frame_ = 0;
};
