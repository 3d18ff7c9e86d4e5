// The transformed path on the real OpenGL device (Xvfb with Mesa's software renderer): small
// scenes drawn through the world, view and projection transforms, checked at pixels whose
// place the same matrices give.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/camera3d.h"
#include "engine/d3d_application.h"
#include "engine/draw_context.h"
#include "engine/font_slots.h"
#include "engine/game_files.h"
#include "engine/picture.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr uint32_t kClearColour = 0xFF203040u;

struct Rgb {
    int r, g, b;
};

bool Near(Rgb p, uint32_t argb, int tolerance = 6) {
    return std::abs(p.r - static_cast<int>((argb >> 16) & 255)) <= tolerance &&
           std::abs(p.g - static_cast<int>((argb >> 8) & 255)) <= tolerance &&
           std::abs(p.b - static_cast<int>(argb & 255)) <= tolerance;
}

MeshVertex Corner(float x, float y, float z, uint32_t colour, float u = 0, float v = 0) {
    MeshVertex m;
    m.x = x;
    m.y = y;
    m.z = z;
    m.diffuse = colour;
    m.u = u;
    m.v = v;
    return m;
}

// Two triangles from the corners top-left, top-right, bottom-left, bottom-right, counter-
// clockwise on the screen when seen from −z.
void AddQuad(std::vector<MeshVertex>& out, const MeshVertex& tl, const MeshVertex& tr, const MeshVertex& bl,
             const MeshVertex& br) {
    for (const MeshVertex* v : {&tl, &bl, &tr, &tr, &bl, &br}) out.push_back(*v);
}

class TransformedScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!std::getenv("DISPLAY")) return;
        // The window writes its video report into the working directory: keep it out of the tree.
        previousDirectory_ = std::filesystem::current_path();
        folder_ = new TempFolder();
        std::filesystem::current_path(folder_->Folder());
        SetGameDirectory(WENLOW_SOURCE_DIR);
        application_ = new D3DApplication();
        application_->SetScreenSize(kScreenWidth, kScreenHeight);
        application_->SetShowErrorBoxes(false);
        if (!application_->Create(true)) return;
        context_ = new DrawContext(*application_->Device(), nullptr, DrawContext::Clock{}, random_);
        context_->Initialise();
        LoadFonts(*context_);
    }
    static void TearDownTestSuite() {
        delete context_;
        delete application_;
        context_ = nullptr;
        application_ = nullptr;
        SetGameDirectory("");
        if (folder_) {
            std::filesystem::current_path(previousDirectory_);
            delete folder_;
            folder_ = nullptr;
        }
    }
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (scripts/test starts Xvfb)";
        ASSERT_NE(context_, nullptr);
        RenderDevice& d = device();
        context_->Initialise();
        camera_.Apply(d);
        d.SetTransform(TransformKind::View, IdentityMatrix());
        d.SetTransform(TransformKind::World, IdentityMatrix());
        RenderStates states = d.States();
        states.lighting = false;
        states.cull = CullMode::None;
        d.SetStates(states);
        context_->FrameBegin(kClearColour);
    }
    void TearDown() override {
        if (context_) context_->FrameEnd();
    }

    static RenderDevice& device() { return context_->Device(); }

    void Read() {
        int width = 0, height = 0;
        ASSERT_TRUE(device().ReadScreen(pixels_, width, height));
        ASSERT_EQ(width, kScreenWidth);
        ASSERT_EQ(height, kScreenHeight);
    }
    Rgb At(int x, int y) const {
        const uint32_t p = pixels_[static_cast<size_t>(y) * kScreenWidth + x];
        return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
    }
    // Where a world point lands on the screen with the device's current transforms.
    Rgb AtWorld(const Vector3& point) const {
        const RenderDevice& d = device();
        const Matrix4 all = Multiply(Multiply(d.Transform(TransformKind::World), d.Transform(TransformKind::View)),
                                     d.Transform(TransformKind::Projection));
        float clip[4];
        TransformPoint(all, point, clip);
        const int x = static_cast<int>(std::lround((clip[0] / clip[3] + 1.0f) * kScreenWidth / 2.0f));
        const int y = static_cast<int>(std::lround((1.0f - clip[1] / clip[3]) * kScreenHeight / 2.0f));
        EXPECT_TRUE(x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight) << x << ", " << y;
        return At(std::clamp(x, 0, kScreenWidth - 1), std::clamp(y, 0, kScreenHeight - 1));
    }
    void SetStates(void (*change)(RenderStates&)) {
        RenderStates s = device().States();
        change(s);
        device().SetStates(s);
    }

    static inline std::filesystem::path previousDirectory_;
    static inline TempFolder* folder_ = nullptr;
    static inline D3DApplication* application_ = nullptr;
    static inline DrawContext* context_ = nullptr;
    static inline CRandom random_{1};
    Camera3D camera_;
    std::vector<uint32_t> pixels_;
};

TEST_F(TransformedScreenTest, FaceTowardTheLightIsBrighterThanTheFaceAwayFromIt) {
    // A white cube turned 45° about y, so that one face looks left and one right, lit by the
    // game's light (travelling towards −x and +z): the right face gets it, the left only ambient.
    std::vector<MeshVertex> cube;
    const float h = 1.0f;
    const Vector3 p[8] = {{-h, -h, -h}, {h, -h, -h}, {-h, h, -h}, {h, h, -h},
                          {-h, -h, h},  {h, -h, h},  {-h, h, h},  {h, h, h}};
    const int faces[6][4] = {{2, 3, 0, 1}, {3, 7, 1, 5}, {7, 6, 5, 4}, {6, 2, 4, 0}, {6, 7, 2, 3}, {0, 1, 4, 5}};
    const Vector3 normals[6] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (int f = 0; f < 6; ++f) {
        MeshVertex c[4];
        for (int k = 0; k < 4; ++k) {
            c[k] = Corner(p[faces[f][k]].x, p[faces[f][k]].y, p[faces[f][k]].z, 0xFFFFFFFFu);
            c[k].nx = normals[f].x;
            c[k].ny = normals[f].y;
            c[k].nz = normals[f].z;
        }
        AddQuad(cube, c[0], c[1], c[2], c[3]);
    }
    RenderDevice& d = device();
    DirectionalLight light;
    light.enabled = true;
    light.direction = Normalise({-4.0f, 0.0f, 2.0f});
    d.SetLight(light);
    d.SetAmbient(PackColour(88, 88, 88, 255));
    d.SetMaterial(Material{});
    SetStates([](RenderStates& s) {
        s.lighting = true;
        s.cull = CullMode::Clockwise;
    });
    d.SetTransform(TransformKind::World, Multiply(RotationYMatrix(3.1415927f / 4.0f), TranslationMatrix(0, 0, 6)));
    d.DrawTransformed(cube.data(), static_cast<int>(cube.size()), 0);
    Read();
    // The −z face, turned to the left of the screen, faces away from the light (ambient 88
    // alone); the +x face, turned to the right, faces it: 88 + 255 × 0.95 is past white.
    const Rgb away = AtWorld({0.0f, 0.3f, -1.0f});
    const Rgb toward = AtWorld({1.0f, 0.3f, 0.0f});
    EXPECT_TRUE(Near(away, 0xFF585858u, 8)) << away.r << " " << away.g << " " << away.b;
    EXPECT_TRUE(Near(toward, 0xFFFFFFFFu, 4)) << toward.r << " " << toward.g << " " << toward.b;
    // With lighting off the same faces show the vertex colour alike.
    context_->FrameBegin(kClearColour);
    SetStates([](RenderStates& s) { s.lighting = false; });
    d.DrawTransformed(cube.data(), static_cast<int>(cube.size()), 0);
    Read();
    EXPECT_TRUE(Near(AtWorld({0.0f, 0.3f, -1.0f}), 0xFFFFFFFFu, 4));
}

TEST_F(TransformedScreenTest, ClockwiseTriangleIsCulledAndCounterClockwiseDrawn) {
    // Seen from the camera at the origin looking along +z: x right, y up.
    const uint32_t red = 0xFFFF0000u, green = 0xFF00FF00u;
    std::vector<MeshVertex> triangles = {
        // left, counter-clockwise on the screen: bottom-left, bottom-right, top
        Corner(-3, -1, 10, red), Corner(-1, -1, 10, red), Corner(-2, 1, 10, red),
        // right, clockwise on the screen: bottom-left, top, bottom-right
        Corner(1, -1, 10, green), Corner(2, 1, 10, green), Corner(3, -1, 10, green)};
    struct Case {
        CullMode cull;
        bool leftDrawn, rightDrawn;
    };
    for (const Case& c : {Case{CullMode::Clockwise, true, false}, Case{CullMode::CounterClockwise, false, true},
                          Case{CullMode::None, true, true}}) {
        context_->FrameBegin(kClearColour);
        RenderStates s = device().States();
        s.cull = c.cull;
        device().SetStates(s);
        device().DrawTransformed(triangles.data(), static_cast<int>(triangles.size()), 0);
        Read();
        EXPECT_EQ(Near(AtWorld({-2, -0.5f, 10}), red), c.leftDrawn) << static_cast<int>(c.cull);
        EXPECT_EQ(Near(AtWorld({2, -0.5f, 10}), green), c.rightDrawn) << static_cast<int>(c.cull);
        EXPECT_TRUE(Near(AtWorld({0, -0.5f, 10}), kClearColour));
    }
    // Drawn into a render target (stored upside down), the same triangle is culled the same.
    const TextureId target = device().CreateRenderTarget(kScreenWidth, kScreenHeight);
    ASSERT_NE(target, 0u);
    ASSERT_TRUE(device().SetRenderTarget(target));
    device().Clear(kClearColour, 1.0f);
    SetStates([](RenderStates& states) { states.cull = CullMode::Clockwise; });
    device().DrawTransformed(triangles.data(), static_cast<int>(triangles.size()), 0);
    ASSERT_TRUE(device().ReadTexture(target, pixels_));
    ASSERT_TRUE(device().SetRenderTarget(0));
    device().DestroyTexture(target);
    EXPECT_TRUE(Near(AtWorld({-2, -0.5f, 10}), red));
    EXPECT_TRUE(Near(AtWorld({2, -0.5f, 10}), kClearColour));
    // Upright: the left triangle's apex is above its base.
    EXPECT_TRUE(Near(AtWorld({-2, 0.8f, 10}), red));
    EXPECT_TRUE(Near(AtWorld({-2.9f, 0.8f, 10}), kClearColour));
}

TEST_F(TransformedScreenTest, NearerOfTwoOverlappingQuadsWinsWhicheverIsDrawnFirst) {
    const uint32_t nearColour = 0xFF00C0FFu, farColour = 0xFFFF8000u;
    std::vector<MeshVertex> nearQuad, farQuad;
    AddQuad(nearQuad, Corner(-2, 1, 8, nearColour), Corner(1, 1, 8, nearColour), Corner(-2, -2, 8, nearColour),
            Corner(1, -2, 8, nearColour));
    AddQuad(farQuad, Corner(-1, 2, 12, farColour), Corner(3, 2, 12, farColour), Corner(-1, -1, 12, farColour),
            Corner(3, -1, 12, farColour));
    for (bool nearFirst : {true, false}) {
        context_->FrameBegin(kClearColour);
        const std::vector<MeshVertex>& first = nearFirst ? nearQuad : farQuad;
        const std::vector<MeshVertex>& second = nearFirst ? farQuad : nearQuad;
        device().DrawTransformed(first.data(), 6, 0);
        device().DrawTransformed(second.data(), 6, 0);
        Read();
        EXPECT_TRUE(Near(AtWorld({0, 0, 8}), nearColour)) << "near first: " << nearFirst;  // overlap
        EXPECT_TRUE(Near(AtWorld({2.5f, 1.5f, 12}), farColour)) << "near first: " << nearFirst;
    }
    // Without depth writes the later quad is drawn over the earlier one.
    context_->FrameBegin(kClearColour);
    SetStates([](RenderStates& s) { s.depthWrite = false; });
    device().DrawTransformed(nearQuad.data(), 6, 0);
    device().DrawTransformed(farQuad.data(), 6, 0);
    Read();
    EXPECT_TRUE(Near(AtWorld({0, 0, 8}), farColour));
}

TEST_F(TransformedScreenTest, WrapRepeatsTheTextureAndClampRunsItsEdgeOn) {
    // 16 × 16: the left half red, the right half blue; the quad's u runs 0 to 8.
    std::vector<uint32_t> texels(16 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) texels[y * 16 + x] = x < 8 ? 0xFFFF0000u : 0xFF0000FFu;
    auto picture = Picture::FromTexels(*context_, 16, 16, texels, false);
    std::vector<MeshVertex> quad;
    AddQuad(quad, Corner(-4, 1, 10, 0xFFFFFFFFu, 0, 0), Corner(4, 1, 10, 0xFFFFFFFFu, 8, 0),
            Corner(-4, -1, 10, 0xFFFFFFFFu, 0, 8), Corner(4, -1, 10, 0xFFFFFFFFu, 8, 8));
    for (TextureAddress address : {TextureAddress::Wrap, TextureAddress::Clamp}) {
        context_->FrameBegin(kClearColour);
        context_->SetTextureAddress(address);
        SetStates([](RenderStates& s) { s.filter = TextureFilter::Nearest; });
        device().DrawTransformed(quad.data(), 6, picture->Texture());
        Read();
        // Along x the quad covers u 0 .. 8: x = −4 + u.
        EXPECT_TRUE(Near(AtWorld({-4 + 0.25f, 0, 10}), 0xFFFF0000u));  // u 0.25: red either way
        const uint32_t beyond = address == TextureAddress::Wrap ? 0xFFFF0000u : 0xFF0000FFu;
        EXPECT_TRUE(Near(AtWorld({-4 + 4.25f, 0, 10}), beyond)) << static_cast<int>(address);  // u 4.25
        EXPECT_TRUE(Near(AtWorld({-4 + 6.75f, 0, 10}), 0xFF0000FFu)) << static_cast<int>(address);
    }
}

TEST_F(TransformedScreenTest, TextDrawnAfterTheSceneStaysOnTop) {
    // A quad right in front of the camera covers the whole screen.
    std::vector<MeshVertex> wall;
    const uint32_t wallColour = 0xFF406020u;
    AddQuad(wall, Corner(-10, 10, 1.5f, wallColour), Corner(10, 10, 1.5f, wallColour),
            Corner(-10, -10, 1.5f, wallColour), Corner(10, -10, 1.5f, wallColour));
    device().DrawTransformed(wall.data(), 6, 0);
    context_->DrawText("MMMM", 4, 255, 255, 255, 255, 100, 100, 700, 200, false, false);
    Read();
    int white = 0;
    for (int y = 100; y < 200; ++y)
        for (int x = 100; x < 400; ++x) white += Near(At(x, y), 0xFFFFFFFFu, 10) ? 1 : 0;
    EXPECT_GT(white, 200);
    EXPECT_TRUE(Near(At(600, 400), wallColour));
}

}  // namespace
