// Pictures: loading with and without the colour key, the cache, pixel access and the quads
// each drawing operation sends.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/draw_context.h"
#include "engine/game_files.h"
#include "engine/image_file.h"
#include "base/debug_output.h"
#include "tests/support/recording_device.h"

namespace {

// Each test gets a fresh folder named by process id and test name, so runs and tests never share
// files. The game directory points at it, and a 4 × 2 PNG is written as dat/Keyed.PNG before the
// index is refreshed, so every test starts with that one file listed.
class EnginePictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("engine-picture-test-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_ / "dat");
        SetGameDirectory(folder_.string());
        // 4 × 2: opaque black, opaque red, half-transparent green, opaque white / transparent black ...
        texels_ = {0xFF000000u, 0xFFFF0000u, 0x8000FF00u, 0xFFFFFFFFu,
                   0x00000000u, 0xFF000000u, 0xFF010000u, 0xFF0000FFu};
        // ASSERT_TRUE in SetUp ends the test when the PNG cannot be written, so no test runs
        // against a missing file.
        ASSERT_TRUE(WritePng((folder_ / "dat" / "Keyed.PNG").string(), 4, 2, texels_));
        // Refreshed only after the PNG exists; the later test refreshes again after each file it
        // adds before looking it up.
        RefreshGameFileIndex();
    }
    void TearDown() override {
        // The game directory is cleared before the folder is deleted, so nothing later looks up
        // files in a removed folder.
        SetGameDirectory("");
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path folder_;
    std::vector<uint32_t> texels_;
    RecordingDevice device_;
    CRandom random_;
    // Declared after device_ and random_ because members are built in declaration order, and the
    // context takes both by reference. The sound tests pass a SoundManager in the second slot;
    // here it is null.
    DrawContext context_{device_, nullptr, {}, random_};
};

TEST_F(EnginePictureTest, ColourKeyMakesOnlyOpaqueBlackTransparent) {
    // The file was written as dat/Keyed.PNG, so finding it as "dat\\keyed.png" shows the lookup
    // ignores case and accepts a backslash.
    Picture* keyed = context_.GetPicture("dat\\keyed.png");
    ASSERT_NE(keyed, nullptr);
    EXPECT_EQ(keyed->Width(), 4);
    EXPECT_EQ(keyed->Height(), 2);
    std::vector<uint32_t> expected = texels_;
    // Only entries 0 and 5 equal 0xFF000000, so only they become 0. Entry 6 is one step off in red
    // and is kept, which shows the key needs an exact match.
    expected[0] = 0;
    expected[5] = 0;
    EXPECT_EQ(keyed->Texels(), expected);
    // The device's copy of the texture matches too, so the key is applied before the texels are
    // uploaded.
    EXPECT_EQ(device_.textures.at(keyed->Texture()).texels, expected);

    // Another spelling is another cache entry (the key is the name as written): no colour key.
    Picture* plain = context_.GetPicture("dat/KEYED.png", false, true);
    ASSERT_NE(plain, nullptr);
    EXPECT_NE(plain, keyed);
    EXPECT_EQ(plain->Texels(), texels_);
    // Cached: the same name gives the same picture, whatever the flags.
    EXPECT_EQ(context_.GetPicture("dat\\keyed.png", false, true), keyed);
}

TEST_F(EnginePictureTest, MissingTruncatedOrWrongFilesGiveNoPictureAndAreNotCached) {
    std::vector<std::string> lines;
    // The hook collects every debug line into lines. It is removed before the count so that later
    // output is not added.
    SetDebugHook([](const char* text, void* out) { static_cast<std::vector<std::string>*>(out)->push_back(text); },
                 &lines);
    EXPECT_EQ(context_.GetPicture("dat\\missing.png"), nullptr);
    std::filesystem::path source = folder_ / "dat" / "Keyed.PNG";
    auto size = std::filesystem::file_size(source);
    std::filesystem::copy_file(source, folder_ / "dat" / "cut.png");
    // Half the file's bytes make a PNG that starts right but ends early.
    std::filesystem::resize_file(folder_ / "dat" / "cut.png", size / 2);
    std::ofstream(folder_ / "dat" / "text.png") << "this is not a picture";
    RefreshGameFileIndex();
    EXPECT_EQ(context_.GetPicture("dat\\cut.png"), nullptr);
    EXPECT_EQ(context_.GetPicture("dat\\text.png"), nullptr);
    SetDebugHook(nullptr, nullptr);
    // One debug line for each of the three failed loads.
    EXPECT_EQ(lines.size(), 3u);
    // Not cached: once the file is there, the next call loads it.
    std::filesystem::copy_file(source, folder_ / "dat" / "missing.png");
    RefreshGameFileIndex();
    // The earlier failed lookup left nothing in the cache, so this name now loads once the file
    // exists and the index is refreshed.
    EXPECT_NE(context_.GetPicture("dat\\missing.png"), nullptr);
}

TEST_F(EnginePictureTest, PixelAccessAndPremultiply) {
    auto picture = Picture::FromTexels(context_, 2, 1, {0x80FF4020u, 0xFF102030u});
    ASSERT_NE(picture, nullptr);
    float a, r, g, b;
    ASSERT_TRUE(picture->GetPixel(0, 0, a, r, g, b));
    // GetPixel divides each channel by 256, not 255: 0x80 gives 128/256 = 0.5.
    EXPECT_FLOAT_EQ(a, 128 / 256.0f);
    EXPECT_FLOAT_EQ(r, 255 / 256.0f);
    EXPECT_FLOAT_EQ(g, 64 / 256.0f);
    EXPECT_FLOAT_EQ(b, 32 / 256.0f);
    EXPECT_FALSE(picture->GetPixel(2, 0, a, r, g, b));
    EXPECT_FALSE(picture->GetPixel(0, -1, a, r, g, b));
    // y 1 is out of range for a picture one row high, so this fails whether or not the picture is
    // locked.
    EXPECT_FALSE(picture->SetPixel(0, 1, 1, 1, 1, 1));

    picture->Lock();
    EXPECT_TRUE(picture->SetPixel(1, 0, 1.0f, 0.5f, 0.0f, 1.0f));
    // SetPixel scales by 255 and truncates: 0.5 × 255 = 127.5 becomes 0x7F, and 1.0 becomes 0xFF.
    EXPECT_EQ(picture->Texel(1, 0), 0xFF7F00FFu);
    // While locked, changes stay in the picture's own texels. The texture gets them in one update
    // when Unlock runs.
    EXPECT_EQ(device_.textures.at(picture->Texture()).updates, 0);  // sent at Unlock
    picture->Unlock();
    EXPECT_EQ(device_.textures.at(picture->Texture()).texels[1], 0xFF7F00FFu);

    picture->Premultiply();
    // This matches c × a / 255 with a = 128: 0xFF gives 128 (0x80), 0x40 gives about 32 (0x20),
    // and 0x20 gives about 16 (0x10).
    EXPECT_EQ(picture->Texel(0, 0), 0x80802010u);  // half alpha halves the colour
    EXPECT_EQ(picture->Texel(1, 0), 0xFF7F00FFu);  // opaque stays
}

TEST_F(EnginePictureTest, StretchedAndCentredShowOneTexelPerPixel) {
    auto picture = Picture::FromTexels(context_, 33, 17, std::vector<uint32_t>(33 * 17, 0xFFFFFFFFu));
    // The box is 100 × 40 pixels. The final true turns on the alpha test with reference 8, as the
    // states below show.
    context_.DrawStretched(picture.get(), 10, 20, 110, 60, 0x80FFFFFFu, true);
    ASSERT_EQ(device_.draws.size(), 1u);
    const RecordedDraw& draw = device_.draws[0];
    EXPECT_TRUE(draw.states.alphaTest);
    EXPECT_EQ(draw.states.alphaRef, 8);
    EXPECT_EQ(draw.states.filter, TextureFilter::Nearest);
    EXPECT_EQ(draw.states.blend, BlendMode::Alpha);
    float maxU = 0, maxV = 0;
    for (const ScreenVertex& v : draw.vertices) {
        maxU = std::max(maxU, v.u);
        maxV = std::max(maxV, v.v);
        EXPECT_EQ(v.colour, 0x80FFFFFFu);
        EXPECT_EQ(v.z, 0.0f);
    }
    // The largest u is the box width over 32, one less than the picture's width of 33; v is
    // likewise 40 over 16. So u and v run past 1 rather than scaling the picture to fit the box.
    EXPECT_FLOAT_EQ(maxU, 100.0f / 32.0f);
    EXPECT_FLOAT_EQ(maxV, 40.0f / 16.0f);

    device_.draws.clear();
    // The centre is truncated to (100, 50). Half of 33 is 16 and half of 17 is 8, giving a
    // top-left of (84, 42) and a bottom-right of (84 + 33, 42 + 17) = (117, 59).
    picture->DrawCentered(100.7f, 50.2f, false);
    ASSERT_EQ(device_.draws.size(), 1u);
    const auto& v = device_.draws[0].vertices;
    // Truncated centre, integer halves: (100 - 16, 50 - 8) to that plus the size.
    EXPECT_FLOAT_EQ(v[0].x, 84.0f);
    EXPECT_FLOAT_EQ(v[0].y, 42.0f);
    EXPECT_FLOAT_EQ(v[4].x, 117.0f);
    EXPECT_FLOAT_EQ(v[4].y, 59.0f);
    // With false as the last argument, no alpha test is set.
    EXPECT_FALSE(device_.draws[0].states.alphaTest);
}

TEST_F(EnginePictureTest, RotatedTurnsCounterClockwise) {
    auto picture = Picture::FromTexels(context_, 64, 32, std::vector<uint32_t>(64 * 32, 0xFFFFFFFFu));
    picture->DrawRotated(100, 100, 0.0f, 1.0f, 255, 255, 255, 255);
    picture->DrawRotated(100, 100, 3.1415927f / 2, 2.0f, 255, 0, 0, 128);
    ASSERT_EQ(device_.draws.size(), 2u);
    // Triangles (tl, tr, bl) (tr, br, bl).
    auto corner = [&](int draw, int index) { return device_.draws[draw].vertices[index]; };
    // At angle 0 and scale 1 the 64 × 32 picture is centred on (100, 100): (100 − 32, 100 − 16) to
    // (100 + 32, 100 + 16).
    EXPECT_NEAR(corner(0, 0).x, 68, 1e-3);
    EXPECT_NEAR(corner(0, 0).y, 84, 1e-3);
    EXPECT_NEAR(corner(0, 4).x, 132, 1e-3);
    EXPECT_NEAR(corner(0, 4).y, 116, 1e-3);
    // A quarter turn at scale 2: the top-right corner (u 1, v 0) goes to the top-left.
    const ScreenVertex topRight = corner(1, 1);
    EXPECT_FLOAT_EQ(topRight.u, 1.0f);
    EXPECT_FLOAT_EQ(topRight.v, 0.0f);
    // At scale 2 the top-right corner lies (+64, −32) from the centre. A counter-clockwise quarter
    // turn with screen y pointing down maps (x, y) to (y, −x), which gives (−32, −64).
    EXPECT_NEAR(topRight.x, 100 - 32, 1e-3);
    EXPECT_NEAR(topRight.y, 100 - 64, 1e-3);
    // The four colour arguments are red, green, blue and alpha, packed into every vertex.
    EXPECT_EQ(topRight.colour, PackColour(255, 0, 0, 128));
}

TEST_F(EnginePictureTest, FrameHasNineQuadsWithNaturalCorners) {
    auto picture = Picture::FromTexels(context_, 32, 16, std::vector<uint32_t>(32 * 16, 0xFFFFFFFFu));
    // The corners of the 32 × 16 picture are its quarters, 16 × 8 pixels with u and v from 0 to
    // 0.5, placed unscaled in the box's corners.
    picture->DrawFrame(10, 20, 210, 120, 255, 255, 255, 255);
    ASSERT_EQ(device_.draws.size(), 9u);
    auto rect = [&](int i) {
        const auto& v = device_.draws[i].vertices;
        return std::array<float, 8>{v[0].x, v[0].y, v[4].x, v[4].y, v[0].u, v[0].v, v[4].u, v[4].v};
    };
    EXPECT_EQ(rect(0), (std::array<float, 8>{10, 20, 26, 28, 0, 0, 0.5f, 0.5f}));         // top-left
    EXPECT_EQ(rect(2), (std::array<float, 8>{194, 112, 210, 120, 0.5f, 0.5f, 1, 1}));     // bottom-right
    // The bottom edge stretches a strip from u 0.5 to 0.51 across the 168 pixels between the
    // corners. The centre quad samples the single point at 0.5, 0.5.
    EXPECT_EQ(rect(7), (std::array<float, 8>{26, 112, 194, 120, 0.5f, 0.5f, 0.51f, 1}));  // bottom edge
    EXPECT_EQ(rect(8), (std::array<float, 8>{26, 28, 194, 112, 0.5f, 0.5f, 0.5f, 0.5f}));  // centre
}

TEST_F(EnginePictureTest, QuadAndQuadUvMapCornersInOrder) {
    auto picture = Picture::FromTexels(context_, 8, 8, std::vector<uint32_t>(64, 0xFFFFFFFFu));
    // The x and y values are given in the order top-left, top-right, bottom-left, bottom-right.
    // The vertices check that order: index 4 (bottom-right) has x 12, and index 2 (bottom-left)
    // has y 10.
    QuadCorners corners{{0, 10, 1, 12}, {0, 1, 10, 11}};
    picture->DrawQuad(corners, 1, 2, 3, 4, true);
    const float u[4] = {0.25f, 0.5f, 0.25f, 0.5f};
    const float v[4] = {0, 0, 0.5f, 0.5f};
    picture->DrawQuadUV(corners, u, v, 255, 255, 255, 255);
    ASSERT_EQ(device_.draws.size(), 2u);
    EXPECT_TRUE(device_.draws[0].states.alphaTest);
    const auto& q = device_.draws[0].vertices;
    EXPECT_EQ(q[4].x, 12);  // bottom-right
    // DrawQuad maps the whole picture, so the bottom-right corner gets u 1.
    EXPECT_EQ(q[4].u, 1);
    EXPECT_EQ(q[4].colour, PackColour(1, 2, 3, 4));
    const auto& uv = device_.draws[1].vertices;
    // DrawQuadUV takes each corner's u and v from the arrays in the same corner order.
    EXPECT_EQ(uv[2].u, 0.25f);  // bottom-left
    EXPECT_EQ(uv[2].v, 0.5f);
    EXPECT_EQ(uv[2].y, 10);
}

TEST_F(EnginePictureTest, NothingIsDrawnForAMissingPicture) {
    // A null picture draws nothing rather than failing.
    context_.DrawStretched(nullptr, 0, 0, 10, 10, 0xFFFFFFFFu, false);
    EXPECT_TRUE(device_.draws.empty());
    // A zero width gives no picture. A valid blank picture starts with every texel 0.
    EXPECT_EQ(Picture::Blank(context_, 0, 4, false), nullptr);
    auto blank = Picture::Blank(context_, 4, 4, false);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->Texel(3, 3), 0u);
}

}  // namespace
