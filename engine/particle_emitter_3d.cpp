/*
 * Runs a fixed pool of 3D particles: Emit revives free slots at spawn with a colour and a random
 * life, yaw, pitch and speed drawn through the context's generator, Update steps them one frame,
 * and Draw builds camera-facing triangles from the device's view transform and sends them in
 * batches with additive blending. The vertex list is rebuilt from the pool on every Draw.
 */
#include "engine/particle_emitter_3d.h"

#include <algorithm>
#include <cmath>

#include "engine/draw_context.h"
#include "engine/picture.h"
#include "engine/render_device.h"

namespace {

uint32_t FadedColour(const Particle3D& p) {
    // A particle with 25 of 50 life left draws at half strength, so a red of 1 becomes byte 128; a
    // non-positive starting life gives all zero.
    const float fade = p.initialLife > 0 ? p.life / p.initialLife : 0.0f;
    auto byte = [fade](float c) {
        return static_cast<uint32_t>(std::lround(std::clamp(c * fade, 0.0f, 1.0f) * 255.0f));
    };
    return (byte(p.colour[3]) << 24) | (byte(p.colour[0]) << 16) | (byte(p.colour[1]) << 8) | byte(p.colour[2]);
}

}  // namespace

ParticleEmitter3D::ParticleEmitter3D(DrawContext& context, int capacity, const std::string& textureFile, float size)
    : context_(context), pool_(static_cast<size_t>(std::max(1, capacity))), textureFile_(textureFile), size_(size) {
    vertices_.reserve(pool_.size() * 3);
}

float ParticleEmitter3D::Uniform(const FloatRange& range) {
    // Scales the generator's draw by kCRandomMax and moves from first towards second, so the ends
    // need no particular order.
    const float r = static_cast<float>(context_.Random().Next()) / static_cast<float>(kCRandomMax);
    return range.first + r * (range.second - range.first);
}

int ParticleEmitter3D::Emit(int count, float red, float green, float blue, float alpha) {
    const int capacity = Capacity();
    const int start = cursor_;
    int started = 0;
    for (int n = 0; n < count; ++n) {
        bool found = false;
        while (true) {
            if (!pool_[cursor_].Alive()) {
                found = true;
                break;
            }
            cursor_ = (cursor_ + 1) % capacity;
            if (cursor_ == start) break;
        }
        if (!found) break;
        Particle3D& p = pool_[cursor_];
        p.position = spawn;
        p.life = Uniform(lifeRange);
        p.initialLife = p.life;
        p.colour[0] = red;
        p.colour[1] = green;
        p.colour[2] = blue;
        p.colour[3] = alpha;
        const float yaw = Uniform(yawRange);
        const float pitch = Uniform(pitchRange);
        const float speed = Uniform(speedRange);
        // The velocity's length is always speed: yaw 0 with pitch 0 points along +z, and pitch π/2
        // points up +y.
        p.velocity = {std::cos(pitch) * speed * std::sin(yaw), speed * std::sin(pitch),
                      std::cos(pitch) * speed * std::cos(yaw)};
        ++started;
        // Unlike the 2D emitter the cursor moves past each slot it fills, and coming back to start
        // ends the call, so one call starts at most Capacity particles: with 4 free slots and a
        // count of 10 it fills all 4 and returns 4.
        cursor_ = (cursor_ + 1) % capacity;
        if (cursor_ == start) break;
    }
    return started;
}

void ParticleEmitter3D::Update() {
    for (Particle3D& p : pool_) {
        if (!p.Alive()) continue;
        // Life counts frames: a particle starting at 10 is still alive after ten updates and dies
        // on the eleventh.
        p.life -= 1.0f;
        p.velocity = p.velocity * 0.99f;
        p.position = p.position + p.velocity;
    }
}

int ParticleEmitter3D::AliveCount() const {
    return static_cast<int>(std::count_if(pool_.begin(), pool_.end(), [](const Particle3D& p) { return p.Alive(); }));
}

void ParticleEmitter3D::BuildVertices(const Matrix4& view, std::vector<MeshVertex>& vertices) const {
    vertices.clear();
    // The camera's right and up directions in the world: the view's first two columns.
    const Vector3 right = Normalise({view.m[0][0], view.m[1][0], view.m[2][0]});
    const Vector3 up = Normalise({view.m[0][1], view.m[1][1], view.m[2][1]});
    const float t = 2.0f * size_;
    const float half = t / 2.0f;
    for (const Particle3D& p : pool_) {
        // Dead particles are skipped, so the list holds three vertices per live particle; normals
        // stay zero.
        if (!p.Alive()) continue;
        const uint32_t colour = FadedColour(p);
        // The particle sits at texture coordinate (0.25, 0.25) of a 2t × 2t square.
        const Vector3 corners[3] = {p.position - right * half + up * half,
                                    p.position + right * (1.5f * t) + up * half,
                                    p.position - right * half - up * (1.5f * t)};
        const float uv[3][2] = {{0, 0}, {1, 0}, {0, 1}};
        for (int k = 0; k < 3; ++k) {
            MeshVertex v;
            v.x = corners[k].x;
            v.y = corners[k].y;
            v.z = corners[k].z;
            v.diffuse = colour;
            v.u = uv[k][0];
            v.v = uv[k][1];
            vertices.push_back(v);
        }
    }
}

void ParticleEmitter3D::Draw() {
    Picture* texture = context_.GetPicture(textureFile_);
    if (!texture) return;
    RenderDevice& device = context_.Device();
    BuildVertices(device.Transform(TransformKind::View), vertices_);
    if (vertices_.empty()) return;
    // The corners are already in world space, so the world transform is reset to identity.
    device.SetTransform(TransformKind::World, IdentityMatrix());
    RenderStates states = device.States();
    states.blend = BlendMode::Additive;
    states.depthWrite = false;
    states.lighting = false;
    states.cull = CullMode::None;
    states.alphaSource = AlphaSource::TextureTimesVertex;
    states.filter = TextureFilter::LinearMip;
    device.SetStates(states);
    const TextureId id = texture->Texture();
    // Each call sends at most MaxPrimitiveCount triangles: with 1000 per call and 7000 live
    // particles, 21000 vertices go out in seven calls.
    const int perCall = 3 * std::max(1, device.MaxPrimitiveCount());
    const int total = static_cast<int>(vertices_.size());
    for (int first = 0; first < total; first += perCall) {
        device.DrawTransformed(vertices_.data() + first, std::min(perCall, total - first), id);
    }
}
