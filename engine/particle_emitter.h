#pragma once
// Bursts of glowing sparks: a fixed pool of particles started at the emitter's position with a
// random direction, speed and life, moving in straight lines and drawn as additive triangles.

#include <memory>
#include <string>
#include <vector>

#include "engine/screen_vertex.h"
#include "base/random_stream.h"

class DrawContext;
class Picture;

struct Particle {
    float x = 0, y = 0, velocityX = 0, velocityY = 0;
    float life = -1.0f, initialLife = 0;
    float red = 0, green = 0, blue = 0, alpha = 0;
    bool Alive() const { return life >= 0; }
};

struct FloatRange {
    float first = 0;
    float second = 0;
};

class ParticleEmitter {
public:
    // context may be null (no texture, drawing does nothing). The texture file is loaded with
    // the colour key opaque black. With the world flag, positions go through the context's view
    // and the size grows with its zoom.
    ParticleEmitter(DrawContext* context, int capacity, const std::string& textureFile, float size, bool world);
    ~ParticleEmitter();

    void SetPosition(float x, float y);
    // Colour components 0 .. 255; the second and third are exchanged on the way (green comes
    // from c3, blue from c2). Returns how many particles started.
    int Emit(int count, int c1, int c2, int c3, int c4);
    void Update(float timeStep);
    void Draw();
    // The triangles Draw sends: three vertices per pool entry.
    void BuildVertices(std::vector<ScreenVertex>& vertices) const;

    // Around the drawing of one or more emitters: additive blending, and back to normal.
    static void BeginParticles(DrawContext& context);
    static void EndParticles(DrawContext& context);

    int Capacity() const { return static_cast<int>(pool_.size()); }
    int AliveCount() const;
    const Particle& At(int index) const { return pool_[index]; }

    FloatRange directionRange{0.0f, 6.2831855f};
    FloatRange speedRange{1.0f, 2.0f};
    FloatRange lifeRange{50.0f, 100.0f};

private:
    DrawContext* context_;
    std::vector<Particle> pool_;
    std::vector<ScreenVertex> vertices_;
    std::unique_ptr<Picture> texture_;
    bool world_;
    float size_;
    float positionX_ = 0, positionY_ = 0;
    bool positionSet_ = false;
    int cursor_ = 0;
    RandomStream random_{1};
};
