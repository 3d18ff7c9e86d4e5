// Meshes and 3D particles through the recording device: what LomarkObject loads, changes and
// sends, and the triangles, lives and states of the 3D particles.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/game_files.h"
#include "engine/image_file.h"
#include "engine/lomark_object.h"
#include "engine/mesh_files.h"
#include "engine/particle_emitter_3d.h"
#include "tests/support/captured_log.h"
#include "tests/support/headless_drawing.h"
#include "tests/support/temp_folder.h"

namespace {

const char* kTwoFaces =
    "*MESH_NUMVERTEX 4 *MESH_NUMFACES 2 "
    "*MESH_VERTEX 0 0 0 0 *MESH_VERTEX 1 1 0 0 *MESH_VERTEX 2 0 1 0 *MESH_VERTEX 3 1 1 0 "
    "*MATERIAL_TRANSPARENCY 0 *MESH_FACE 0: A: 0 B: 1 C: 2 *MESH_FACE 1: A: 2 B: 1 C: 3";

class MeshDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder_.Folder() / "dat");
        Write("dat/two.ASE", kTwoFaces);
        std::vector<uint32_t> skin(4 * 4, 0xFFC08040u);
        ASSERT_TRUE(WritePng(folder_.Path() + "dat/skin.png", 4, 4, skin));
        ASSERT_TRUE(WritePng(folder_.Path() + "dat/glow.png", 4, 4, skin));
        SetGameDirectory(folder_.Folder().string());
    }
    void TearDown() override { SetGameDirectory(""); }
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(folder_.Path() + name, std::ios::binary) << bytes;
        RefreshGameFileIndex();
    }
    RecordingDevice& device() { return drawing_.device; }

    TempFolder folder_;
    HeadlessDrawing drawing_;
};

TEST_F(MeshDrawTest, DrawsTheBufferWithTheMeshStatesInBatches) {
    LomarkObject mesh(drawing_.context);
    ASSERT_TRUE(mesh.LoadAse("dat\\two.ASE"));
    mesh.textureName = "dat\\skin.png";
    mesh.Scale(20, 20, 20);
    mesh.SetColour(0, 0, 255, 255);
    mesh.Draw();
    ASSERT_EQ(device().meshDraws.size(), 1u);
    const RecordedMeshDraw& draw = device().meshDraws[0];
    EXPECT_EQ(draw.name, "dat\\skin.png");
    EXPECT_EQ(draw.states.cull, CullMode::Clockwise);
    EXPECT_EQ(draw.states.alphaSource, AlphaSource::Texture);
    EXPECT_TRUE(draw.states.alphaTest);
    EXPECT_EQ(draw.states.alphaRef, 8);
    EXPECT_EQ(draw.states.blend, BlendMode::Alpha);
    EXPECT_EQ(draw.states.filter, TextureFilter::LinearMip);
    ASSERT_EQ(draw.vertices.size(), 6u);
    EXPECT_EQ(draw.vertices[5].x, 20.0f);  // position 3 = (1, 0, 1) scaled
    EXPECT_EQ(draw.vertices[5].z, 20.0f);
    EXPECT_EQ(draw.vertices[0].diffuse, 0xFF0000FFu);
    // States stay as the mesh left them.
    EXPECT_EQ(device().States().cull, CullMode::Clockwise);

    // A device that takes one triangle per call gets two calls covering the list in order.
    device().meshDraws.clear();
    device().maxPrimitiveCount = 1;
    mesh.Draw();
    ASSERT_EQ(device().meshDraws.size(), 2u);
    EXPECT_EQ(device().meshDraws[0].vertices.size(), 3u);
    EXPECT_EQ(device().meshDraws[1].vertices[2].x, 20.0f);
    // Only the current buffer is held on the device.
    EXPECT_EQ(device().buffers.size(), 1u);
}

TEST_F(MeshDrawTest, NothingIsDrawnWithoutAMeshOrATexture) {
    LomarkObject mesh(drawing_.context);
    mesh.textureName = "dat\\skin.png";
    mesh.Draw();  // no mesh
    ASSERT_TRUE(mesh.LoadAse("dat\\two.ASE"));
    mesh.textureName = "dat\\missing.png";
    mesh.Draw();  // no texture
    EXPECT_TRUE(device().meshDraws.empty());
    // A texture given to Draw stands in for the mesh's own.
    Picture* skin = drawing_.context.GetPicture("dat\\skin.png");
    ASSERT_NE(skin, nullptr);
    mesh.Draw(skin);
    EXPECT_EQ(device().meshDraws.size(), 1u);
}

TEST_F(MeshDrawTest, FailedLoads) {
    LomarkObject mesh(drawing_.context);
    ASSERT_TRUE(mesh.LoadAse("dat\\two.ASE"));
    CapturedLog log;
    // A file that cannot be opened leaves the mesh as it was.
    EXPECT_FALSE(mesh.LoadQel("dat\\none.qel"));
    EXPECT_EQ(mesh.VertexCount(), 6);
    EXPECT_TRUE(mesh.HasBuffer());
    EXPECT_TRUE(log.Contains("none.qel"));
    // A file that is there but is no mesh leaves none, with a log line.
    Write("dat/bad.qel", std::string("\x04\x00\x00\x00", 4) + std::string(4 * 36, '\0'));
    EXPECT_FALSE(mesh.LoadQel("dat\\bad.qel"));
    EXPECT_EQ(mesh.VertexCount(), 0);
    EXPECT_FALSE(mesh.HasBuffer());
    EXPECT_TRUE(device().buffers.empty());
    EXPECT_TRUE(log.Contains("bad.qel"));
    Write("dat/bad.ASE", "*MESH_NUMFACES -5");
    ASSERT_TRUE(mesh.LoadAse("dat\\two.ASE"));
    EXPECT_FALSE(mesh.LoadAse("dat\\bad.ASE"));
    EXPECT_FALSE(mesh.HasBuffer());
    // A valid .qel replaces the mesh.
    std::vector<MeshVertex> triangle(3);
    triangle[1].x = 1;
    triangle[2].y = 1;
    const std::vector<uint8_t> bytes = WriteQel(triangle);
    Write("dat/one.qel", std::string(bytes.begin(), bytes.end()));
    EXPECT_TRUE(mesh.LoadQel("dat\\one.qel"));
    EXPECT_EQ(mesh.VertexCount(), 3);
}

TEST_F(MeshDrawTest, LightingOfARecordedDraw) {
    // The recording device works out the colour the lighting gives, as the real one draws it.
    LomarkObject mesh(drawing_.context);
    ASSERT_TRUE(mesh.LoadAse("dat\\two.ASE"));
    mesh.SmoothNormals();  // facing up (+y)
    mesh.textureName = "dat\\skin.png";
    DirectionalLight light;
    light.enabled = true;
    light.direction = {0, -1, 0};  // straight down onto the faces
    device().SetLight(light);
    device().SetAmbient(PackColour(88, 88, 88, 255));
    mesh.SetColour(0, 0, 255, 255);
    mesh.Draw();
    ASSERT_EQ(device().meshDraws.size(), 1u);
    EXPECT_EQ(RecordingDevice::LitColour(device().meshDraws[0], 0), 0xFF0000FFu);  // 88 + 255, capped
    light.direction = {1, 0, 0};  // grazing: ambient alone
    device().SetLight(light);
    mesh.Draw();
    EXPECT_EQ(RecordingDevice::LitColour(device().meshDraws[1], 0), PackColour(0, 0, 88, 255));
}

TEST_F(MeshDrawTest, ParticlesFaceTheCameraFadeAndDrawAdditively) {
    ParticleEmitter3D emitter(drawing_.context, 4, "dat\\glow.png", 20.0f);
    emitter.spawn = {10, 0, -5};
    emitter.lifeRange = {10, 10};
    emitter.speedRange = {2, 2};
    emitter.pitchRange = {0, 0};
    emitter.yawRange = {0, 0};  // straight along +z
    EXPECT_EQ(emitter.Emit(3, 1.0f, 0.25f, 0.0f, 1.0f), 3);
    EXPECT_EQ(emitter.Emit(5, 1, 1, 1, 1), 1);  // one free left
    EXPECT_EQ(emitter.Emit(5, 1, 1, 1, 1), 0);  // a full pool starts none
    emitter.Update();
    const Particle3D& p = emitter.At(0);
    EXPECT_FLOAT_EQ(p.life, 9.0f);
    EXPECT_FLOAT_EQ(p.velocity.z, 1.98f);
    EXPECT_FLOAT_EQ(p.position.z, -5 + 1.98f);
    EXPECT_FLOAT_EQ(p.position.x, 10.0f);

    // A camera turned half round about y: its right is the world's −x and its up stays +y.
    device().SetTransform(TransformKind::View, RotationYMatrix(3.1415927f));
    emitter.Draw();
    ASSERT_EQ(device().meshDraws.size(), 1u);
    const RecordedMeshDraw& draw = device().meshDraws[0];
    ASSERT_EQ(draw.vertices.size(), 12u);  // one triangle per live particle
    EXPECT_EQ(draw.states.blend, BlendMode::Additive);
    EXPECT_FALSE(draw.states.depthWrite);
    EXPECT_FALSE(draw.states.lighting);
    EXPECT_EQ(draw.states.cull, CullMode::None);
    EXPECT_EQ(draw.name, "dat\\glow.png");
    const MeshVertex* t = draw.vertices.data();
    // Corners at −t/2 and +1.5 t (t = twice the size) along the camera's right and up, so the
    // particle sits at texture coordinate (0.25, 0.25) and the triangle lies across the view.
    EXPECT_NEAR(t[0].x, 10 + 20, 1e-4);
    EXPECT_NEAR(t[0].y, 20, 1e-4);
    EXPECT_NEAR(t[1].x, 10 - 60, 1e-4);
    EXPECT_NEAR(t[1].y, 20, 1e-4);
    EXPECT_NEAR(t[2].x, 10 + 20, 1e-4);
    EXPECT_NEAR(t[2].y, -60, 1e-4);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(t[k].z, p.position.z, 1e-4);
    EXPECT_EQ(t[1].u, 1.0f);
    EXPECT_EQ(t[2].v, 1.0f);
    // Colour scaled by life / initial life (9 / 10): orange at 90%.
    EXPECT_EQ(t[0].diffuse, PackColour(230, 57, 0, 230));

    for (int i = 0; i < 9; ++i) emitter.Update();  // life 0: still alive, drawn black
    EXPECT_EQ(emitter.AliveCount(), 4);
    emitter.Update();
    EXPECT_EQ(emitter.AliveCount(), 0);
    device().meshDraws.clear();
    emitter.Draw();
    EXPECT_TRUE(device().meshDraws.empty());
}

TEST_F(MeshDrawTest, ParticleDirectionsFollowYawAndPitch) {
    ParticleEmitter3D emitter(drawing_.context, 300, "dat\\glow.png", 20.0f);
    emitter.speedRange = {4, 4};
    ASSERT_EQ(emitter.Emit(300, 1, 1, 1, 1), 300);
    float lowest = 0, highest = 0;
    for (int i = 0; i < 300; ++i) {
        const Vector3& v = emitter.At(i).velocity;
        EXPECT_NEAR(Length(v), 4.0f, 1e-4f);
        lowest = std::min(lowest, v.y);
        highest = std::max(highest, v.y);
        EXPECT_GE(emitter.At(i).life, 10.0f);
        EXPECT_LE(emitter.At(i).life, 50.0f);
    }
    EXPECT_LT(lowest, -3.0f);  // pitch runs −π/2 .. π/2
    EXPECT_GT(highest, 3.0f);
}

}  // namespace
