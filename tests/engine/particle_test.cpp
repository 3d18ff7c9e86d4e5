// Particle emitters: the pool search, lives, the exchanged colour components and the
// triangles they draw.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "engine/draw_context.h"
#include "engine/image_file.h"
#include "engine/particle_emitter.h"
#include "engine/screen_view.h"
#include "base/random_stream.h"
#include "tests/support/recording_device.h"

namespace {

TEST(EngineParticleTest, PoolRules) {
    ParticleEmitter emitter(nullptr, 600, "", 4.0f, false);
    EXPECT_EQ(emitter.Emit(700, 255, 255, 255, 255), 600);  // capacity 600, 700 asked
    EXPECT_EQ(emitter.AliveCount(), 600);
    EXPECT_EQ(emitter.Emit(50, 255, 255, 255, 255), 0);  // a full pool starts none

    ParticleEmitter small(nullptr, 10, "", 4.0f, false);
    small.lifeRange = {5.0f, 5.0f};
    EXPECT_EQ(small.Emit(6, 1, 2, 3, 4), 6);
    small.Update(3.0f);
    small.lifeRange = {100.0f, 100.0f};
    EXPECT_EQ(small.Emit(10, 1, 2, 3, 4), 4);  // the four dead ones after the cursor
    small.Update(3.0f);                       // the first six die (life 5 - 6 < 0)
    EXPECT_EQ(small.AliveCount(), 4);
    EXPECT_EQ(small.Emit(10, 1, 2, 3, 4), 6);  // wraps round to the six freed at the start
    EXPECT_EQ(small.AliveCount(), 10);
}

TEST(EngineParticleTest, LivesOfOneHundredToOneHundredFiftyUpdates) {
    ParticleEmitter emitter(nullptr, 200, "", 4.0f, false);
    emitter.lifeRange = {150.0f, 100.0f};  // bounds in either order
    ASSERT_EQ(emitter.Emit(200, 255, 0, 0, 255), 200);
    int updates = 0;
    int firstDeath = -1;
    while (emitter.AliveCount() > 0 && updates < 1000) {
        emitter.Update(1.0f);
        ++updates;
        if (firstDeath < 0 && emitter.AliveCount() < 200) firstDeath = updates;
    }
    EXPECT_GE(firstDeath, 100);
    EXPECT_LE(updates, 151);
    EXPECT_GT(updates, 140);  // 200 draws spread over the range
}

TEST(EngineParticleTest, StartsFollowTheRandomStreamAndSwapColourComponents) {
    ParticleEmitter emitter(nullptr, 8, "", 4.0f, false);
    emitter.lifeRange = {10.0f, 20.0f};
    emitter.directionRange = {0.0f, 6.2831855f};
    emitter.speedRange = {1.0f, 3.0f};
    emitter.SetPosition(50, 60);
    ASSERT_EQ(emitter.Emit(2, 255, 255, 0, 128), 2);
    RandomStream random(1);
    for (int i = 0; i < 2; ++i) {
        const float r1 = random.Next(), r2 = random.Next(), r3 = random.Next();
        const Particle& p = emitter.At(i);
        EXPECT_FLOAT_EQ(p.life, 10.0f + r1 * 10.0f);
        EXPECT_FLOAT_EQ(p.initialLife, p.life);
        const float angle = r2 * 6.2831855f, speed = 1.0f + r3 * 2.0f;
        EXPECT_FLOAT_EQ(p.velocityX, speed * std::sin(angle));
        EXPECT_FLOAT_EQ(p.velocityY, speed * std::cos(angle));
        EXPECT_EQ(p.x, 50);
        EXPECT_EQ(p.y, 60);
        // (255, 255, 0) gives magenta: green from the third component, blue from the second.
        EXPECT_FLOAT_EQ(p.red, 1.0f);
        EXPECT_FLOAT_EQ(p.green, 0.0f);
        EXPECT_FLOAT_EQ(p.blue, 1.0f);
        EXPECT_FLOAT_EQ(p.alpha, 128 / 255.0f);
    }
}

class EngineParticleDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string name = "engine-particle-spark-" + std::to_string(getpid()) + ".png";
        path_ = (std::filesystem::temp_directory_path() / name).string();
        std::vector<uint32_t> texels(16, 0xFF000000u);
        texels[0] = 0xFFFFFFFFu;
        ASSERT_TRUE(WritePng(path_, 4, 4, texels));
    }
    void TearDown() override {
        std::filesystem::remove(path_);
    }
    std::string path_;
    RecordingDevice device_;
    CRandom random_;
    DrawContext context_{device_, nullptr, {}, random_};
};

TEST_F(EngineParticleDrawTest, TrianglesFadeAndWorldPositionsFollowTheView) {
    ParticleEmitter emitter(&context_, 3, path_, 10.0f, true);
    emitter.speedRange = {0.0f, 0.0f};
    emitter.lifeRange = {100.0f, 100.0f};
    emitter.SetPosition(510, 300);
    context_.View().centreX = 500;
    context_.View().zoom = 2.0f;
    ASSERT_EQ(emitter.Emit(1, 0, 0, 255, 255), 1);  // green
    emitter.Update(50.0f);

    ParticleEmitter::BeginParticles(context_);
    emitter.Draw();
    ASSERT_EQ(device_.draws.size(), 1u);
    const RecordedDraw& draw = device_.draws[0];
    EXPECT_EQ(draw.states.blend, BlendMode::Additive);
    EXPECT_FALSE(draw.states.depthWrite);
    EXPECT_EQ(draw.states.filter, TextureFilter::Linear);
    ASSERT_EQ(draw.vertices.size(), 9u);  // three per pool entry
    // The live one at ScreenX(510) = 420, size 10 × zoom 2 = 20; colour halved by remaining life.
    // Fading in update (0.99 per call) happened too, as the mark is set from construction.
    const auto& v = draw.vertices;
    EXPECT_FLOAT_EQ(v[0].x, 410);
    EXPECT_FLOAT_EQ(v[0].y, 290);
    EXPECT_FLOAT_EQ(v[1].x, 450);
    EXPECT_FLOAT_EQ(v[2].y, 330);
    EXPECT_EQ(v[1].u, 1.0f);
    EXPECT_EQ(v[2].v, 1.0f);
    EXPECT_EQ((v[0].colour >> 16) & 255, 0u);   // red
    EXPECT_EQ((v[0].colour >> 8) & 255, 126u);  // green: 0.99 × 0.5 × 255 rounded
    EXPECT_EQ(v[0].colour >> 24, 126u);
    // The dead ones: degenerate, far off, colour 0.
    for (int i = 3; i < 9; ++i) {
        EXPECT_EQ(v[i].x, -1000);
        EXPECT_EQ(v[i].colour, 0u);
    }
    ParticleEmitter::EndParticles(context_);
    EXPECT_EQ(context_.States().blend, BlendMode::Alpha);
    EXPECT_TRUE(context_.States().alphaTest);

    // After EndParticles, updates no longer fade and drawing outside Begin/End does not either.
    const float green = emitter.At(0).green;
    emitter.Update(1.0f);
    EXPECT_FLOAT_EQ(emitter.At(0).green, green);
    std::vector<ScreenVertex> vertices;
    emitter.BuildVertices(vertices);
    EXPECT_EQ((vertices[0].colour >> 8) & 255, static_cast<uint32_t>(std::lround(green * 255)));
}

}  // namespace
