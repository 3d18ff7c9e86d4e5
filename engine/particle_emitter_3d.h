#pragma once
// Sparks in the 3D scene: a fixed pool of particles started at a spawn point with a random
// direction (yaw, pitch), speed and life, slowing by 1% a frame, and drawn as camera-facing
// additive triangles that fade with their remaining life.

#include <memory>
#include <string>
#include <vector>

#include "engine/matrix4.h"
#include "engine/mesh_vertex.h"
#include "engine/particle_emitter.h"

class DrawContext;
class Picture;

struct Particle3D {
    Vector3 position, velocity;
    float life = -1.0f, initialLife = 0;
    float colour[4] = {0, 0, 0, 0};  // red, green, blue, alpha 0 .. 1
    bool Alive() const { return life >= 0; }
};

class ParticleEmitter3D {
public:
    // The texture is loaded (colour key opaque black) through the context's picture cache.
    // Random draws come from the context's C-style generator.
    ParticleEmitter3D(DrawContext& context, int capacity, const std::string& textureFile, float size);

    // Takes free particles in turn from a cursor, stopping early when a full turn finds none;
    // returns how many started. Colour components 0 .. 1.
    int Emit(int count, float red, float green, float blue, float alpha);
    // One frame: every live particle loses 1 of life, slows by 1% and moves by its velocity.
    void Update();
    // One triangle per live particle, facing the camera of the device's view transform.
    void Draw();
    // The triangles Draw sends, for a view.
    void BuildVertices(const Matrix4& view, std::vector<MeshVertex>& vertices) const;

    int Capacity() const { return static_cast<int>(pool_.size()); }
    int AliveCount() const;
    const Particle3D& At(int index) const { return pool_[index]; }

    Vector3 spawn;
    FloatRange yawRange{0.0f, 6.2831855f};
    FloatRange pitchRange{-1.5707964f, 1.5707964f};
    FloatRange speedRange{0.0f, 4.0f};
    FloatRange lifeRange{10.0f, 50.0f};

private:
    float Uniform(const FloatRange& range);

    DrawContext& context_;
    std::vector<Particle3D> pool_;
    std::vector<MeshVertex> vertices_;
    std::string textureFile_;
    float size_;
    int cursor_ = 0;
};
