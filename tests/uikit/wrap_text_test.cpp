// Wrapping text into lines: word breaks, words wider than a line, text without any width, and
// the lines drawWrappedText draws.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/uikit/uikit_fixture.h"
#include "uikit/wrap_text.h"

namespace {

class UikitWrapTest : public UikitTest {
protected:
    const GlyphFont& Font() { return *drawing_.context.FontSlot(1); }
    int Width(const std::string& text) {
        int width = 0, height = 0;
        Font().MeasureText(text.c_str(), width, height);
        return width;
    }
};

TEST_F(UikitWrapTest, LinesBreakAtSpacesAndLongWordsAreCut) {
    using Lines = std::vector<std::string>;
    const std::string word200(200, 'w');
    const std::string wide = word200 + " tail";
    struct Case {
        const char* what;
        std::string text;
        int width;
        Lines lines;
    };
    const Case cases[] = {
        {"fits exactly", "hello world", Width("hello world"), {"hello world"}},
        {"one pixel short", "hello world", Width("hello world") - 1, {"hello", "world"}},
        {"breaks at the last space that fits", "aa bb cc dd", Width("aa bb c"), {"aa bb", "cc dd"}},
        {"only one space is dropped", "aa  aa", Width("aa "), {"aa", " aa"}},
        {"empty", "", 100, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WrapText(&Font(), c.text, c.width), c.lines) << c.what;
    }

    // A 200-character word: cut where it overflows, every line as wide as fits.
    const int width = Width("wwwwwwwwww");
    const Lines lines = WrapText(&Font(), wide, width);
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(Width(lines[i]), width) << i;
        joined += lines[i];
    }
    EXPECT_EQ(lines.front(), std::string(10, 'w'));
    EXPECT_EQ(lines.back(), "tail");
    EXPECT_EQ(joined, word200 + "tail");

    // Narrower than one character: one character a line, and the text still ends.
    EXPECT_EQ(WrapText(&Font(), "abc", 1), (Lines{"a", "b", "c"}));
    EXPECT_EQ(WrapText(&Font(), "abc", -5), (Lines{"a", "b", "c"}));
}

TEST_F(UikitWrapTest, TextWithoutWidthIsCutInto1023ByteLines) {
    const std::string control(5000, '\x01');
    const auto lines = WrapText(&Font(), control, 100);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].size(), 1023u);
    EXPECT_EQ(lines[4].size(), 5000u - 4 * 1023);
    // Without a font only the length counts.
    EXPECT_EQ(WrapText(nullptr, std::string(2047, 'x'), 10).size(), 3u);
    // High bytes have no glyph and no width either.
    EXPECT_EQ(WrapText(&Font(), "ab\xe9\xe9" "cd", Width("abcd")), (std::vector<std::string>{"ab\xe9\xe9" "cd"}));
}

TEST_F(UikitWrapTest, DrawWrappedTextDrawsOneLineBelowTheOther) {
    const std::string text = "the quick brown fox jumps over the lazy dog";
    const int right = 100 + Width("the quick brown");
    int bottom = 0;
    Frame(0, 0, B::None, [&] {
        bottom = widgets_.drawWrappedText(text, 1, 100, 50, right);
        return false;
    });
    const auto texts = drawing_.device.TextsOf(Font());
    const auto expected = WrapText(&Font(), text, right - 100);
    ASSERT_EQ(texts.size(), expected.size());
    ASSERT_GE(texts.size(), 3u);
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].text, expected[i]);
        EXPECT_FLOAT_EQ(texts[i].x, 100);
        EXPECT_FLOAT_EQ(texts[i].y, static_cast<float>(50 + static_cast<int>(i) * Font().LineHeight()));
        EXPECT_EQ(texts[i].colour, PackColour(130, 130, 100, 255));
    }
    EXPECT_EQ(bottom, 50 + static_cast<int>(texts.size()) * Font().LineHeight());
    // A word wider than the box no longer stops the text: it is cut and the rest follows.
    Frame(0, 0, B::None, [&] {
        widgets_.drawWrappedText(std::string(60, 'm') + " end", 1, 0, 0, Width("mmmmm"));
        return false;
    });
    EXPECT_EQ(drawing_.device.TextsOf(Font()).back().text, "end");
}

}  // namespace
