/*
 * Runs a fixed pool of 2D particles: Emit revives free slots at the set position with random life,
 * direction and speed from the public ranges, Update ages and moves live ones, and Draw turns the
 * whole pool into textured screen triangles. A flag shared by all emitters, set by BeginParticles
 * and the constructor and cleared by EndParticles, turns on Update's dimming and the life fade in
 * drawing. Call BeginParticles before a batch of Draw calls and EndParticles after it.
 */
#include "engine/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "engine/draw_context.h"
#include "engine/picture.h"

namespace {
// Set when an emitter is made and between BeginParticles and EndParticles: while it is set,
// drawing fades colours by remaining life and updates do not.
bool fadeMark = true;

// Clamps to 0..1 and rounds to nearest: 0.5 gives 128, 1.2 gives 255.
uint8_t ToByte(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// Orders the ends first, so {100, 50} with r = 0.5 gives 75 just as {50, 100} does.
float Between(const FloatRange& range, float r) {
    const float lo = std::min(range.first, range.second);
    const float hi = std::max(range.first, range.second);
    return lo + r * (hi - lo);
}
}  // namespace

// A capacity below 1 becomes 1, so the ring arithmetic in Emit never divides by zero.
ParticleEmitter::ParticleEmitter(DrawContext* context, int capacity, const std::string& textureFile, float size,
                                 bool world)
    : context_(context), pool_(static_cast<size_t>(std::max(1, capacity))), world_(world), size_(size) {
    vertices_.reserve((pool_.size() + 1) * 3);
    if (context_ && !textureFile.empty()) texture_ = Picture::FromFile(*context_, textureFile, true);
    fadeMark = true;
}

ParticleEmitter::~ParticleEmitter() = default;

void ParticleEmitter::SetPosition(float x, float y) {
    positionX_ = x;
    positionY_ = y;
    positionSet_ = true;
}

// Searches the ring from cursor_ for a dead particle; because start is fixed for the whole call, a
// search that wraps back to it ends the call early with the count so far.
int ParticleEmitter::Emit(int count, int c1, int c2, int c3, int c4) {
    const float red = static_cast<float>(c1) / 255.0f;
    const float green = static_cast<float>(c3) / 255.0f;
    const float blue = static_cast<float>(c2) / 255.0f;
    const float alpha = static_cast<float>(c4) / 255.0f;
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
        Particle& p = pool_[cursor_];
        const float r1 = random_.Next();
        const float r2 = random_.Next();
        const float r3 = random_.Next();
        p.x = positionX_;
        p.y = positionY_;
        p.life = Between(lifeRange, r1);
        p.initialLife = p.life;
        p.red = red;
        p.green = green;
        p.blue = blue;
        p.alpha = alpha;
        const float angle = Between(directionRange, r2);
        const float speed = Between(speedRange, r3);
        p.velocityX = speed * std::sin(angle);
        p.velocityY = speed * std::cos(angle);
        ++started;
    }
    return started;
}

// Only while the shared flag is set do green, blue and alpha drop 1% per call; red never does.
void ParticleEmitter::Update(float timeStep) {
    for (Particle& p : pool_) {
        if (!p.Alive()) continue;
        p.life -= timeStep;
        if (fadeMark) {
            p.green *= 0.99f;
            p.blue *= 0.99f;
            p.alpha *= 0.99f;
        }
        p.x += timeStep * p.velocityX;
        p.y += timeStep * p.velocityY;
    }
}

int ParticleEmitter::AliveCount() const {
    return static_cast<int>(std::count_if(pool_.begin(), pool_.end(), [](const Particle& p) { return p.Alive(); }));
}

void ParticleEmitter::BuildVertices(std::vector<ScreenVertex>& vertices) const {
    vertices.clear();
    const ScreenView view = context_ ? context_->View() : ScreenView{};
    for (const Particle& p : pool_) {
        if (!p.Alive()) {
            // Dead entries still get three off-screen, fully transparent vertices, so the list
            // always holds three per pool entry.
            const ScreenVertex hidden{-1000.0f, -1000.0f, 0.0f, 1.0f, 0u, 0.0f, 0.0f};
            vertices.insert(vertices.end(), {hidden, hidden, hidden});
            continue;
        }
        float fade = 1.0f;
        // With 30 of 60 life left every channel is halved; a starting life of zero skips the fade.
        if (fadeMark && p.initialLife != 0) fade = p.life / p.initialLife;
        const uint32_t colour = (static_cast<uint32_t>(ToByte(p.alpha * fade)) << 24) |
                                (static_cast<uint32_t>(ToByte(p.red * fade)) << 16) |
                                (static_cast<uint32_t>(ToByte(p.green * fade)) << 8) | ToByte(p.blue * fade);
        const float sx = world_ ? view.ScreenX(p.x) : p.x;
        const float sy = world_ ? view.ScreenY(p.y) : p.y;
        const float t = world_ ? size_ * view.zoom : size_;
        // The legs are 2t long, with the particle t/2 in from the right angle: t = 8 gives corners
        // (sx-4, sy-4), (sx+12, sy-4) and (sx-4, sy+12).
        const float u = t / 2.0f;
        vertices.push_back({sx - u, sy - u, 0.0f, 1.0f, colour, 0.0f, 0.0f});
        vertices.push_back({sx + 1.5f * t, sy - u, 0.0f, 1.0f, colour, 1.0f, 0.0f});
        vertices.push_back({sx - u, sy + 1.5f * t, 0.0f, 1.0f, colour, 0.0f, 1.0f});
    }
}

void ParticleEmitter::Draw() {
    if (!context_ || !texture_) return;
    const TextureId texture = texture_->Texture();
    if (!texture) return;
    BuildVertices(vertices_);
    context_->Device().Draw(PrimitiveKind::Triangles, vertices_.data(), static_cast<int>(vertices_.size()), texture);
}

// Depth writes are off, so overlapping additive sparks brighten each other instead of hiding one
// another.
void ParticleEmitter::BeginParticles(DrawContext& context) {
    RenderStates states = context.States();
    states.depthWrite = false;
    states.blend = BlendMode::Additive;
    states.filter = TextureFilter::Linear;
    context.SetStates(states);
    fadeMark = true;
}

void ParticleEmitter::EndParticles(DrawContext& context) {
    RenderStates states = context.States();
    states.blend = BlendMode::Alpha;
    states.alphaTest = true;
    states.alphaRef = 8;
    context.SetStates(states);
    fadeMark = false;
}
