// Glyph fonts, measuring and fitting text, and text placement through DrawContext.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/draw_context.h"
#include "engine/game_files.h"
#include "engine/glyph_font.h"
#include "tests/support/recording_device.h"

namespace {

class EngineTextTest : public ::testing::Test {
protected:
    void SetUp() override { SetGameDirectory(WENLOW_SOURCE_DIR); }
    void TearDown() override { SetGameDirectory(""); }

    static int WidthOf(const GlyphFont& font, const char* text) {
        int width = 0, height = 0;
        font.MeasureText(text, width, height);
        return width;
    }
};

TEST_F(EngineTextTest, TextureSideFollowsFontHeight) {
    struct Case {
        int height;
        int side;
    };
    for (Case c : {Case{28, 512}, Case{13, 256}, Case{7, 256}, Case{20, 256}, Case{21, 512}, Case{41, 1024}}) {
        GlyphFont font;
        ASSERT_TRUE(font.Build("Vagabond Bold", c.height, 0, 4096)) << c.height;
        EXPECT_EQ(font.TextureWidth(), c.side) << c.height;
        EXPECT_EQ(font.TextureHeight(), c.side) << c.height;
        EXPECT_FLOAT_EQ(font.Scale(), 1.0f);
    }
    // A device with smaller textures gets its largest size and the text scale.
    GlyphFont small;
    ASSERT_TRUE(small.Build("Vagabond Bold", 28, 0, 256));
    EXPECT_EQ(small.TextureWidth(), 256);
    EXPECT_FLOAT_EQ(small.Scale(), 0.5f);
}

TEST_F(EngineTextTest, EveryGameSlotFitsItsTextureAndHasPrintableGlyphs) {
    struct Slot {
        const char* face;
        int height;
    };
    for (Slot s : {Slot{"Tahoma", 7}, Slot{"Tahoma", 9}, Slot{"Vagabond Bold", 13}, Slot{"Vagabond Bold", 18},
                   Slot{"Vagabond Bold", 28}, Slot{"Vagabond Bold", 11}}) {
        GlyphFont font;
        ASSERT_TRUE(font.Build(s.face, s.height, 0, 4096)) << s.face;
        for (int ch = GlyphFont::kFirstChar; ch <= GlyphFont::kLastChar; ++ch) {
            const GlyphCell& cell = font.Cell(ch);
            EXPECT_LE(cell.y + cell.height, font.TextureHeight()) << s.face << " " << s.height << " '" << char(ch);
            EXPECT_LE(cell.x + cell.width, font.TextureWidth());
            EXPECT_EQ(cell.height, font.LineHeight());
            if (ch != ' ') {
                EXPECT_GT(cell.width, 0) << char(ch);
            }
        }
        // Cells are laid left to right with one pixel between them.
        EXPECT_EQ(font.Cell('!').x, font.Cell(' ').width + 1);
        // The glyph image holds coverage as alpha on white.
        const auto& image = font.Image();
        EXPECT_TRUE(std::any_of(image.begin(), image.end(), [](uint32_t t) { return (t >> 24) > 200; }));
        EXPECT_TRUE(std::all_of(image.begin(), image.end(), [](uint32_t t) { return (t & 0xFFFFFF) == 0xFFFFFF; }));
    }
}

// Line heights the screens are laid out for: "Tahoma" measures with the Windows metrics as
// the original face did; "Vagabond Bold" with its typographic ones (its Windows metrics are
// half again as tall, and a guide text of seven lines then ran under its button).
TEST_F(EngineTextTest, LineHeightsFollowEachFacesCellRule) {
    struct Case {
        const char* face;
        int height;
        int lineHeight;
    };
    for (Case c : {Case{"Tahoma", 9, 14}, Case{"Vagabond Bold", 13, 20}, Case{"Vagabond Bold", 18, 28},
                   Case{"Vagabond Bold", 28, 43}}) {
        GlyphFont font;
        ASSERT_TRUE(font.Build(c.face, c.height, 0, 4096)) << c.face;
        EXPECT_EQ(font.LineHeight(), c.lineHeight) << c.face << " " << c.height;
    }
}

TEST_F(EngineTextTest, MeasureTextAddsCellWidthsPerLine) {
    GlyphFont font;
    ASSERT_TRUE(font.Build("Tahoma", 9, 0, 4096));
    const int a = font.Cell('a').width, b = font.Cell('b').width;
    int width, height;
    font.MeasureText("ab", width, height);
    EXPECT_EQ(width, a + b);
    EXPECT_EQ(height, font.LineHeight());
    font.MeasureText("abab\nb\tb\n", width, height);
    EXPECT_EQ(width, 2 * (a + b));               // the widest line
    EXPECT_EQ(height, 3 * font.LineHeight());     // three line starts
    font.MeasureText("b\tb", width, height);      // characters below 32 add nothing
    EXPECT_EQ(width, 2 * b);
    font.MeasureText("", width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, font.LineHeight());
}

TEST_F(EngineTextTest, FitTextWithAndWithoutWordBreak) {
    GlyphFont font;
    ASSERT_TRUE(font.Build("Vagabond Bold", 13, 0, 4096));
    const char* text = "hello world";
    const int insideWorld = WidthOf(font, "hello wo") + 1;  // 'r' overflows
    EXPECT_EQ(font.FitText(text, insideWorld, false), 8);
    EXPECT_EQ(font.FitText(text, insideWorld, true), 5);  // the space
    EXPECT_EQ(font.FitText(text, WidthOf(font, text), false), 11);
    EXPECT_EQ(font.FitText(text, WidthOf(font, text), true), 11);
    EXPECT_EQ(font.FitText(text, WidthOf(font, "hello w"), false), 7);  // exactly full still fits
    // No space before the overflowing character: nothing fits with word break.
    EXPECT_EQ(font.FitText("helloworld", WidthOf(font, "hel"), true), 0);
    EXPECT_EQ(font.FitText("helloworld", WidthOf(font, "hel"), false), 3);
    EXPECT_EQ(font.FitText("", 0, true), 0);
    // The result is an index into the text: control bytes and bytes above 126 have no width
    // but are counted as places.
    EXPECT_EQ(font.FitText("\x01\x02hel\xFFlo", WidthOf(font, "hel"), false), 6);
    EXPECT_EQ(font.FitText("\x01\x02hel\xFFlo", WidthOf(font, "hello"), false), 8);
    EXPECT_EQ(font.FitText("ab\x01 cd\x02" "ef", WidthOf(font, "ab cd"), true), 3);
}

TEST_F(EngineTextTest, MissingFontFileLeavesTheSlotEmptyAndDrawsNothing) {
    SetGameDirectory("/nonexistent-folder");
    RecordingDevice device;
    CRandom random;
    DrawContext context(device, nullptr, {}, random);
    EXPECT_FALSE(context.CreateFontSlot(2, "Vagabond Bold", 13, false));
    EXPECT_EQ(context.FontSlot(2), nullptr);
    EXPECT_FALSE(context.CreateFontSlot(3, "Some Other Face", 13, false));
    EXPECT_FALSE(context.CreateFontSlot(25, "Tahoma", 13, false));
    context.DrawText("text", 2, 255, 255, 255, 255, 0, 0, 400, 100, false, false);
    context.DrawText("text", 7, 255, 255, 255, 255, 0, 0, 400, 100, false, false);
    EXPECT_TRUE(device.draws.empty());
}

class EngineDrawTextTest : public EngineTextTest {
protected:
    void SetUp() override {
        EngineTextTest::SetUp();
        ASSERT_TRUE(context_.CreateFontSlot(3, "Vagabond Bold", 18, false));
        font_ = context_.FontSlot(3);
        ASSERT_NE(font_, nullptr);
    }

    std::vector<ScreenVertex> Draw(const char* text, float left, float top, float right, float bottom, bool centre,
                                   bool rightAlign, int red2 = -1) {
        device_.draws.clear();
        context_.DrawText(text, 3, 10, 20, 30, 255, left, top, right, bottom, centre, rightAlign, red2, 40, 50, 60);
        return device_.VerticesOf(font_->Texture());
    }

    static float MinX(const std::vector<ScreenVertex>& v) {
        return std::min_element(v.begin(), v.end(), [](auto& a, auto& b) { return a.x < b.x; })->x;
    }
    static float MaxX(const std::vector<ScreenVertex>& v) {
        return std::max_element(v.begin(), v.end(), [](auto& a, auto& b) { return a.x < b.x; })->x;
    }

    RecordingDevice device_;
    CRandom random_;
    DrawContext context_{device_, nullptr, {}, random_};
    GlyphFont* font_ = nullptr;
};

TEST_F(EngineDrawTextTest, PlacementForLeftCentreAndRightAlignment) {
    const char* text = "Wide text";
    const float width = static_cast<float>(WidthOf(*font_, text));
    struct Case {
        bool centre, rightAlign;
        float startX;
    };
    for (Case c : {Case{false, false, 0.0f}, Case{true, false, (400.0f - width) / 2.0f},
                   Case{false, true, 400.0f - width}, Case{true, true, 400.0f - width}}) {
        auto v = Draw(text, 0, 10, 400, 100, c.centre, c.rightAlign);
        ASSERT_EQ(v.size(), 6u * std::strlen(text));
        // Text vertices sit half a pixel up and left, at depth 0.9.
        EXPECT_FLOAT_EQ(MinX(v), c.startX - 0.5f) << c.centre << c.rightAlign;
        EXPECT_FLOAT_EQ(MaxX(v), c.startX + width - 0.5f);
        EXPECT_FLOAT_EQ(v[0].y, 9.5f);
        EXPECT_FLOAT_EQ(v[0].z, 0.9f);
    }
    // Later lines start where the first one did; they are not aligned one by one.
    auto v = Draw("Wide text\nx", 0, 10, 400, 100, false, true);
    const ScreenVertex& x = v[6 * 9];
    EXPECT_FLOAT_EQ(x.x, 400.0f - width - 0.5f);
    EXPECT_FLOAT_EQ(x.y, 10.0f + font_->LineHeight() - 0.5f);
}

TEST_F(EngineDrawTextTest, GradientRunsFromTopToBottomOfEveryGlyph) {
    auto plain = Draw("ab", 0, 0, 400, 100, false, false);
    for (const ScreenVertex& vertex : plain) EXPECT_EQ(vertex.colour, PackColour(10, 20, 30, 255));
    auto gradient = Draw("ab", 0, 0, 400, 100, false, false, 200);
    const float top = gradient[0].y;
    for (const ScreenVertex& vertex : gradient) {
        EXPECT_EQ(vertex.colour, vertex.y == top ? PackColour(10, 20, 30, 255) : PackColour(200, 40, 50, 60));
    }
}

TEST_F(EngineDrawTextTest, GlyphsAreClippedToTheBox) {
    const float width = static_cast<float>(WidthOf(*font_, "abc"));
    const float cut = std::floor(width * 0.6f);
    auto v = Draw("abc", 0, 0, cut, 100, false, false);
    ASSERT_FALSE(v.empty());
    EXPECT_LE(MaxX(v), cut - 0.5f + 0.001f);
    // The cut glyph's texture rectangle shrinks in proportion.
    const ScreenVertex& right = *std::max_element(v.begin(), v.end(), [](auto& a, auto& b) { return a.u < b.u; });
    const GlyphCell& c = font_->Cell('c');
    const GlyphCell& b = font_->Cell('b');
    const GlyphCell& cell = cut > font_->Cell('a').width + b.width ? c : b;
    EXPECT_LT(right.u, cell.right);
    // Glyphs wholly outside the box are not drawn at all; a box cutting the top shrinks v.
    auto below = Draw("abc\nabc", 0, 0, 400, static_cast<float>(font_->LineHeight()), false, false);
    EXPECT_EQ(below.size(), 18u);  // the second line lies below the box
    std::vector<ScreenVertex> topCut;
    font_->LayOut("a", 0, -5, 0, 0, 400, 100, TextColours{0xFFFFFFFFu, 0xFFFFFFFFu}, topCut);
    ASSERT_EQ(topCut.size(), 6u);
    EXPECT_FLOAT_EQ(topCut[0].y, -0.5f);
    EXPECT_GT(topCut[0].v, font_->Cell('a').top);
}

TEST_F(EngineDrawTextTest, FontTexturesAreReleasedAndRecreated) {
    const TextureId before = font_->Texture();
    EXPECT_TRUE(device_.textures.count(before));
    context_.ReleaseFontTextures();
    EXPECT_EQ(font_->Texture(), 0u);
    EXPECT_FALSE(device_.textures.count(before));
    EXPECT_TRUE(Draw("abc", 0, 0, 400, 100, false, false).empty());
    context_.RecreateFontTextures();
    ASSERT_NE(font_->Texture(), 0u);
    EXPECT_EQ(device_.textures.at(font_->Texture()).texels, font_->Image());
}

}  // namespace
