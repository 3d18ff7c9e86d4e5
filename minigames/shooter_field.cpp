/*
 * Sets up the shared field's two particle emitters, small hit sparks and larger blasts. Both use
 * one flare picture, each with its own speed and life range. The burst helpers move an emitter and
 * then emit from it. The file also holds the hit-box and tile-sheet helpers the pieces use.
 */
#include "minigames/shooter_field.h"

#include "engine/picture.h"
#include "minigames/shooter_bullet.h"
#include "minigames/shooter_enemy.h"
#include "minigames/shooter_player.h"

namespace {
constexpr int kEmitterCapacity = 800;
constexpr const char* kFlare = "dat\\flare-white.bmp";
}  // namespace

ShooterField::ShooterField(DrawContext* context, CRandom& generator, ShooterEvents& gameEvents)
    : hitEmitter(context, kEmitterCapacity, kFlare, 5.0f, true),
      blastEmitter(context, kEmitterCapacity, kFlare, 12.0f, true),
      random(generator),
      events(gameEvents) {
    hitEmitter.speedRange = {1.0f, 2.0f};
    hitEmitter.lifeRange = {20.0f, 50.0f};
    blastEmitter.speedRange = {1.0f, 3.0f};
    blastEmitter.lifeRange = {60.0f, 90.0f};
}

void ShooterField::hitBurst(float x, float y, int count, int c1, int c2, int c3, int c4) {
    // The position stays on the emitter, so each burst must set its own first.
    hitEmitter.SetPosition(x, y);
    hitEmitter.Emit(count, c1, c2, c3, c4);
}

void ShooterField::blastBurst(float x, float y, int count, int c1, int c2, int c3, int c4) {
    blastEmitter.SetPosition(x, y);
    blastEmitter.Emit(count, c1, c2, c3, c4);
}

IntRect ShooterHitBox(float x, float y) {
    const int32_t ix = static_cast<int32_t>(x), iy = static_cast<int32_t>(y);
    // Truncated first: x 100.7 gives 84 to 116.
    return {ix - 16, iy - 16, ix + 16, iy + 16};
}

void ShooterTileRect(int tile, float& u0, float& v0, float& u1, float& v1) {
    // Tiles run down a column of 15, so a cell's sixteenth row is never used: tile 164 is column
    // 10, row 14, u 0.625 to 0.6875, v 0.875 to 0.9375.
    const int column = tile / 15, row = tile % 15;
    u0 = static_cast<float>(column) / 16.0f;
    v0 = static_cast<float>(row) / 16.0f;
    u1 = static_cast<float>(column + 1) / 16.0f;
    v1 = static_cast<float>(row + 1) / 16.0f;
}

void DrawShooterTile(Picture& tileSet, int tile, float left, float top, float right, float bottom, int red,
                     int green, int blue, int alpha) {
    float u0, v0, u1, v1;
    ShooterTileRect(tile, u0, v0, u1, v1);
    // Corners top-left, top-right, bottom-left, bottom-right, matched by the u and v arrays below.
    const QuadCorners corners{{left, right, left, right}, {top, top, bottom, bottom}};
    const float u[4] = {u0, u1, u0, u1};
    const float v[4] = {v0, v0, v1, v1};
    tileSet.DrawQuadUV(corners, u, v, red, green, blue, alpha);
}
