// Runs the real engine-check on the display and looks at pixels of its screenshot: pictures
// where they were drawn, transparency where the key colour was, text inside its boxes, and
// additive particles brighter than what lies under them.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "engine/game_files.h"
#include "engine/glyph_font.h"
#include "tools/engine-check/bounce_scene.h"
#include "tools/engine-check/test_card_layout.h"

namespace {

struct Rgb {
    int r, g, b;
};

class EngineScreenshotTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!std::getenv("DISPLAY")) return;
        folder_ = std::filesystem::temp_directory_path() / ("engine-screenshot-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        const std::string shot = (folder_ / "card.png").string();
        const std::string command = "cd '" + folder_.string() + "' && SDL_AUDIODRIVER=dummy '" WENLOW_BINARY_DIR
                                    "/bin/engine-check' --game-dir '" WENLOW_SOURCE_DIR "' --screenshot '" +
                                    shot + "' --frames 6";
        exitCode_ = std::system(command.c_str());
        int channels = 0;
        unsigned char* data = stbi_load(shot.c_str(), &width_, &height_, &channels, 3);
        if (data) {
            pixels_.assign(data, data + static_cast<size_t>(width_) * height_ * 3);
            stbi_image_free(data);
        }
        videoReport_ = std::filesystem::exists(folder_ / "VideoCardInfo.txt");
    }
    static void TearDownTestSuite() {
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (scripts/test starts Xvfb)";
        ASSERT_EQ(exitCode_, 0);
        ASSERT_EQ(width_, 800);
        ASSERT_EQ(height_, 600);
    }

    static Rgb At(int x, int y) {
        const size_t i = (static_cast<size_t>(y) * width_ + x) * 3;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }
    static bool Near(Rgb p, const int rgb[3], int tolerance = 12) {
        return std::abs(p.r - rgb[0]) <= tolerance && std::abs(p.g - rgb[1]) <= tolerance &&
               std::abs(p.b - rgb[2]) <= tolerance;
    }
    static bool IsBackground(Rgb p) { return Near(p, kCardBackground, 2); }
    // Columns of the rectangle that hold anything but the background.
    static void InkColumns(const CardRect& rect, int& first, int& last, int& count) {
        first = rect.right;
        last = rect.left - 1;
        count = 0;
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x) {
                if (IsBackground(At(x, y))) continue;
                first = std::min(first, x);
                last = std::max(last, x);
                ++count;
            }
        }
    }
    static int TextWidth(const char* face, int height, const char* text) {
        SetGameDirectory(WENLOW_SOURCE_DIR);
        GlyphFont font;
        EXPECT_TRUE(font.Build(face, height, 0, 4096));
        int width = 0, lineHeight = 0;
        font.MeasureText(text, width, lineHeight);
        SetGameDirectory("");
        return width;
    }

    static inline std::filesystem::path folder_;
    static inline int exitCode_ = -1;
    static inline int width_ = 0, height_ = 0;
    static inline std::vector<unsigned char> pixels_;
    static inline bool videoReport_ = false;
};

TEST_F(EngineScreenshotTest, ColourKeyShowsThePanelThroughTheKeyedPicture) {
    const int x = kCardKeyedX, y = kCardKeyedY, ux = kCardUnkeyedX;
    EXPECT_TRUE(Near(At(x, y), kCardKeyRed));                  // the picture's middle
    EXPECT_TRUE(Near(At(x - 28, y - 28), kCardPanelColour));   // its keyed black corner: the panel shows
    EXPECT_TRUE(Near(At(x + 28, y + 20), kCardPanelColour));
    const int black[3] = {0, 0, 0};
    EXPECT_TRUE(Near(At(ux, y), kCardKeyRed));
    EXPECT_TRUE(Near(At(ux - 28, y - 28), black, 2));  // loaded without key: black stays
    EXPECT_TRUE(Near(At(kCardPanel.left + 3, kCardPanel.top + 3), kCardPanelColour));
    EXPECT_TRUE(IsBackground(At(kCardPanel.right + 2, kCardPanel.top + 3)));
    EXPECT_TRUE(videoReport_);
}

TEST_F(EngineScreenshotTest, CentredStretchedFrameAndRotatedPictures) {
    const auto& q = kCardQuadrantColours;  // top-left, top-right, bottom-left, bottom-right
    // Centred 32 × 32 at one texel per pixel: exact quadrant edges.
    EXPECT_TRUE(Near(At(kCardCentredX - 16, kCardCentredY - 16), q[0]));
    EXPECT_TRUE(Near(At(kCardCentredX - 1, kCardCentredY - 1), q[0]));
    EXPECT_TRUE(Near(At(kCardCentredX, kCardCentredY - 1), q[1]));
    EXPECT_TRUE(Near(At(kCardCentredX + 15, kCardCentredY + 15), q[3]));
    EXPECT_TRUE(IsBackground(At(kCardCentredX + 16, kCardCentredY)));
    EXPECT_TRUE(IsBackground(At(kCardCentredX - 17, kCardCentredY)));
    // Stretched over a larger box: not scaled; clamping runs the last column and row on.
    const CardRect& s = kCardStretched;
    EXPECT_TRUE(Near(At(s.left + 15, s.top + 2), q[0]));
    EXPECT_TRUE(Near(At(s.left + 16, s.top + 2), q[1]));
    EXPECT_TRUE(Near(At(s.right - 2, s.top + 2), q[1]));
    EXPECT_TRUE(Near(At(s.left + 2, s.bottom - 2), q[2]));
    EXPECT_TRUE(Near(At(s.right - 2, s.bottom - 2), q[3]));
    // Nine pieces: corners at natural size in the box's corners.
    const CardRect& f = kCardFrame;
    EXPECT_TRUE(Near(At(f.left + 2, f.top + 2), q[0]));
    EXPECT_TRUE(Near(At(f.right - 3, f.top + 2), q[1]));
    EXPECT_TRUE(Near(At(f.left + 2, f.bottom - 3), q[2]));
    EXPECT_TRUE(Near(At(f.right - 3, f.bottom - 3), q[3]));
    EXPECT_FALSE(IsBackground(At((f.left + f.right) / 2, (f.top + f.bottom) / 2)));  // the centre is filled
    EXPECT_TRUE(IsBackground(At(f.right + 2, f.top + 2)));
    // A quarter turn counter-clockwise puts the right half (cyan) on top.
    EXPECT_TRUE(Near(At(kCardRotatedX, kCardRotatedY - 20), kCardCyan));
    EXPECT_TRUE(Near(At(kCardRotatedX, kCardRotatedY + 20), kCardYellow));
    EXPECT_TRUE(IsBackground(At(kCardRotatedX - 20, kCardRotatedY)));
}

TEST_F(EngineScreenshotTest, LinesAndAdditiveParticles) {
    const int white[3] = {255, 255, 255};
    EXPECT_TRUE(Near(At((kCardLineLeft + kCardLineRight) / 2, kCardLineY), white));
    EXPECT_TRUE(IsBackground(At((kCardLineLeft + kCardLineRight) / 2, kCardLineY - 2)));

    const CardRect& p = kCardParticlePatch;
    const int grey[3] = {kCardPatchGrey, kCardPatchGrey, kCardPatchGrey};
    EXPECT_TRUE(Near(At(p.left + 2, p.top + 2), grey, 2));
    // Magenta sparks added to the grey: red and blue rise, green stays.
    int brighter = 0, darker = 0;
    for (int y = p.top; y < p.bottom; ++y) {
        for (int x = p.left; x < p.right; ++x) {
            const Rgb c = At(x, y);
            if (c.r > kCardPatchGrey + 60 && c.b > kCardPatchGrey + 60 && std::abs(c.g - kCardPatchGrey) <= 3) ++brighter;
            if (c.r < kCardPatchGrey - 2 || c.g < kCardPatchGrey - 2 || c.b < kCardPatchGrey - 2) ++darker;
        }
    }
    EXPECT_GT(brighter, 50);
    EXPECT_EQ(darker, 0);
    EXPECT_TRUE(Near(At(kCardBurstX, kCardBurstY), (const int[3]){255, kCardPatchGrey, 255}, 40));
}

TEST_F(EngineScreenshotTest, TextLiesInsideItsBoxes) {
    for (int slot = 0; slot < 6; ++slot) {
        const CardRect line = {kCardTextLeft, kCardSlotTops[slot], kCardTextRight, kCardSlotTops[slot + 1]};
        int first, last, count;
        InkColumns(line, first, last, count);
        EXPECT_GT(count, 100) << "slot " << slot;
        EXPECT_LE(first, kCardTextLeft + 3) << "slot " << slot;
    }
    // Centred and right-aligned lines start where the measured width puts them.
    struct Aligned {
        CardRect box;
        const char* text;
        bool right;
    };
    for (Aligned a : {Aligned{kCardCentredBox, kCardCentredText, false}, Aligned{kCardRightBox, kCardRightText, true}}) {
        const int width = TextWidth("Vagabond Bold", 18, a.text);
        const int start = a.right ? a.box.right - width : a.box.left + (a.box.right - a.box.left - width) / 2;
        int first, last, count;
        InkColumns(a.box, first, last, count);
        EXPECT_GT(count, 100) << a.text;
        EXPECT_GE(first, start - 1) << a.text;
        EXPECT_LE(first, start + 4) << a.text;
        EXPECT_LE(last, start + width) << a.text;
        EXPECT_GE(last, start + width - 6) << a.text;
        // Nothing on either side of the text.
        int outsideFirst, outsideLast, outside;
        InkColumns({a.box.left, a.box.top, start - 1, a.box.bottom}, outsideFirst, outsideLast, outside);
        EXPECT_EQ(outside, 0) << a.text;
    }
    // A box narrower than its text cuts the text off at the box.
    const CardRect& k = kCardClippedBox;
    int first, last, count;
    InkColumns({k.left, k.top, k.right + 60, k.bottom}, first, last, count);
    EXPECT_GT(count, 50);
    EXPECT_LT(last, k.right);
}

TEST_F(EngineScreenshotTest, GradientTextGoesFromTheFirstColourToTheSecond) {
    const CardRect& g = kCardGradientBox;
    int topRow = -1, bottomRow = -1;
    for (int y = g.top; y < g.bottom; ++y) {
        for (int x = g.left; x < g.right; ++x) {
            if (IsBackground(At(x, y))) continue;
            if (topRow < 0) topRow = y;
            bottomRow = y;
        }
    }
    ASSERT_GE(topRow, 0);
    ASSERT_GT(bottomRow - topRow, 10);
    auto rowBalance = [&](int y) {  // red minus blue over the row's brightest pixels
        long red = 0, blue = 0;
        for (int x = g.left; x < g.right; ++x) {
            const Rgb c = At(x, y);
            if (c.r + c.b > 120) {
                red += c.r;
                blue += c.b;
            }
        }
        return red - blue;
    };
    EXPECT_GT(rowBalance(topRow + 2), 0);
    EXPECT_LT(rowBalance(bottomRow - 2), 0);
}

}  // namespace

namespace {

// engine-check --3d: the 3D Bounce scene from the meshes and textures under dat/.
class EngineScene3DScreenshotTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!std::getenv("DISPLAY")) return;
        folder_ = std::filesystem::temp_directory_path() / ("engine-scene-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        const std::string shot = (folder_ / "scene.png").string();
        const std::string command = "cd '" + folder_.string() + "' && SDL_AUDIODRIVER=dummy '" WENLOW_BINARY_DIR
                                    "/bin/engine-check' --3d --game-dir '" WENLOW_SOURCE_DIR "' --screenshot '" +
                                    shot + "' --frames 3";
        exitCode_ = std::system(command.c_str());
        int channels = 0;
        unsigned char* data = stbi_load(shot.c_str(), &width_, &height_, &channels, 3);
        if (data) {
            pixels_.assign(data, data + static_cast<size_t>(width_) * height_ * 3);
            stbi_image_free(data);
        }
    }
    static void TearDownTestSuite() {
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (scripts/test starts Xvfb)";
        ASSERT_EQ(exitCode_, 0);
        ASSERT_EQ(width_, 800);
        ASSERT_EQ(height_, 600);
    }
    static Rgb At(int x, int y) {
        const size_t i = (static_cast<size_t>(y) * width_ + x) * 3;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
    }
    // Pixels within radius of where the world point lands that pass the test.
    template <typename Test>
    static int CountAround(const Vector3& world, int radius, Test test) {
        float x = 0, y = 0;
        EXPECT_TRUE(BounceScene::ScreenPoint(0, 0, 0, world, x, y));
        int count = 0;
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                const int px = static_cast<int>(x) + dx, py = static_cast<int>(y) + dy;
                if (px >= 0 && py >= 0 && px < width_ && py < height_ && test(At(px, py))) ++count;
            }
        }
        return count;
    }

    static inline std::filesystem::path folder_;
    static inline int exitCode_ = -1;
    static inline int width_ = 0, height_ = 0;
    static inline std::vector<unsigned char> pixels_;
};

TEST_F(EngineScene3DScreenshotTest, ShipTargetAndTableAreDrawnAndLit) {
    // The ship's hull ahead of its exhaust: its red skin, brighter than ambient light alone
    // (88 of 255) could make it.
    const Vector3 hull = BounceScene::ShipPoint(0, 0, 0, {0, 10, 10});
    EXPECT_GT(CountAround(hull, 25, [](Rgb p) { return p.r > p.b + 40; }), 100);
    EXPECT_GT(CountAround(hull, 25, [](Rgb p) { return p.r > 150; }), 20);
    // The first target stands ahead, tinted blue.
    const Vector3 place = BounceScene::TargetPlace(0);
    const Vector3 target{place.x, BounceScene::kPlayHeight + 30, place.z};
    EXPECT_GT(CountAround(target, 20, [](Rgb p) { return p.b > p.r + 80 && p.b > p.g + 80; }), 100);
    // The table's floor fills the lower screen beside the ship, lit by the ambient light
    // alone: a grey well below its texture's brightness. Above the horizon is the clear colour.
    const Rgb floor = At(80, 400);
    EXPECT_TRUE(floor.r > 50 && floor.r < 110 && std::abs(floor.r - floor.g) < 20) << floor.r << " " << floor.g;
    const Rgb sky = At(80, 80);
    EXPECT_TRUE(std::abs(sky.r - 40) <= 2 && std::abs(sky.g - 48) <= 2 && std::abs(sky.b - 80) <= 2);
}

TEST_F(EngineScene3DScreenshotTest, TextOverTheSceneIsWhite) {
    int white = 0;
    for (int y = 10; y < 60; ++y)
        for (int x = 300; x < 500; ++x) white += At(x, y).r > 230 && At(x, y).g > 230 && At(x, y).b > 230;
    EXPECT_GT(white, 100);
}

}  // namespace
