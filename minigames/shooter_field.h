#pragma once
// What Vidaze Vovovi's pieces share: the lists of the player, the enemies and the bullets (of
// both sides), the held input, the two particle emitters of the game, its random generator, and
// what the pieces ask of the game (sounds, the client's glow, the pet's picture).

#include <memory>
#include <vector>

#include "base/c_random.h"
#include "base/geometry.h"
#include "engine/particle_emitter.h"

class DrawContext;
class Picture;
class ShooterPlayer;
class ShooterEnemy;
class ShooterBullet;

// The play field: pieces are spent outside it.
namespace shooter_field {
inline constexpr float kLeft = 29.0f, kRight = 494.0f, kTop = 28.0f, kBottom = 494.0f;
inline constexpr float kPathCentreX = 266.0f;  // the enemies' paths are mirrored about it
}  // namespace shooter_field

struct ShooterInput {
    bool left = false, right = false, up = false, down = false, fire = false;
};

class ShooterEvents {
public:
    virtual ~ShooterEvents() = default;
    virtual void playSound(const char* fileName) = 0;
    // A burst of the client's glow emitter at (x, y).
    virtual void glow(float x, float y, int count, int c1, int c2, int c3, int c4) = 0;
    // The own pet, still, at scale 0.2.
    virtual void drawPet(float x, float y, int facing) = 0;
};

struct ShooterField {
    ShooterField(DrawContext* context, CRandom& random, ShooterEvents& events);

    // The player, while it is on the actor list.
    ShooterPlayer* player() const { return actors.empty() ? nullptr : actors.front().get(); }
    // Bursts of the game's own emitters at (x, y).
    void hitBurst(float x, float y, int count, int c1, int c2, int c3, int c4);
    void blastBurst(float x, float y, int count, int c1, int c2, int c3, int c4);

    std::vector<std::unique_ptr<ShooterPlayer>> actors;
    std::vector<std::unique_ptr<ShooterEnemy>> enemies;
    std::vector<std::unique_ptr<ShooterBullet>> bullets;
    ShooterInput input;
    float playerMoveX = 0.0f;  // how far the player moved across this frame
    ParticleEmitter hitEmitter;
    ParticleEmitter blastEmitter;
    CRandom& random;
    ShooterEvents& events;
};

// The square of 32 pixels around a piece, from its truncated position; the edges count as in.
IntRect ShooterHitBox(float x, float y);
inline bool InsideBox(const IntRect& box, float x, float y) {
    return static_cast<float>(box.left) <= x && x <= static_cast<float>(box.right) &&
           static_cast<float>(box.top) <= y && y <= static_cast<float>(box.bottom);
}

// Tile t of the tile sheet (16 x 16 cells, 15 tiles a column) over the rectangle, tinted.
void DrawShooterTile(Picture& tileSet, int tile, float left, float top, float right, float bottom, int red,
                     int green, int blue, int alpha);
// The texture rectangle of tile t: (u0, v0) to (u1, v1).
void ShooterTileRect(int tile, float& u0, float& v0, float& u1, float& v1);
