// The chat log and the chat panel: wrapping into the log, the three sizes, colours, sending.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/uikit/uikit_fixture.h"
#include "uikit/chat_panel.h"
#include "uikit/wrap_text.h"

namespace {

class UikitChatTest : public UikitTest {
protected:
    // Slot 1 is the font that the log's lines are wrapped with and drawn in, so both tests measure
    // and read texts with it.
    const GlyphFont* Font() { return drawing_.context.FontSlot(1); }

    // Each call is one frame with the mouse at (0, 0) and no button edge, and it returns whatever
    // the panel handed out in that frame.
    std::optional<std::string> Draw(bool expanded, bool atStore) {
        std::optional<std::string> sent;
        Frame(0, 0, B::None, [&] {
            sent = panel_.drawChatPanel(log_, field_, expanded, atStore);
            return false;
        });
        return sent;
    }

    ChatLog log_;
    TextField field_ = MakeChatField();
    ChatPanel panel_{drawing_.context, widgets_};
};

TEST_F(UikitChatTest, LongTextsWrapIntoSeveralLinesAndTheOldestDrop) {
    for (int i = 0; i < 40; ++i) log_.push("line " + std::to_string(i), 2);
    EXPECT_EQ(log_.line(0), "line 4");
    EXPECT_EQ(log_.line(35), "line 39");
    const std::string text = "this chat line is far too long to fit into one line of the chat panel's log";
    log_.addChatText(Font(), text, 9);
    const auto pieces = WrapText(Font(), text, ChatLog::kWrapWidth);
    ASSERT_GE(pieces.size(), 2u);
    for (size_t i = 0; i < pieces.size(); ++i) {
        // The pieces fill the newest slots in order: with 3 pieces and 36 lines they land at 33,
        // 34 and 35.
        const int index = ChatLog::kLines - static_cast<int>(pieces.size()) + static_cast<int>(i);
        EXPECT_EQ(log_.line(index), pieces[i]);
        EXPECT_EQ(log_.colour(index), 9);
    }
    // One long word still ends up in the log, cut into lines.
    log_.addChatText(Font(), std::string(300, 'x'), 0);
    EXPECT_EQ(log_.line(35).find_first_not_of('x'), std::string::npos);
}

TEST_F(UikitChatTest, EachSizeShowsItsNewestLinesInTheirColours) {
    // The log is filled with colours 0 to 18 in turn, then two more pushes make "red" and "odd"
    // the two newest lines.
    for (int i = 0; i < ChatLog::kLines; ++i) log_.push("m" + std::to_string(i), static_cast<uint8_t>(i % 19));
    log_.push("red", 9);
    log_.push("odd", 200);  // no colour of its own: drawn as speech
    struct Case {
        bool expanded, atStore;
        size_t lines;
        std::vector<std::string> pictures;
    };
    // Collapsed shows 18 lines under one top picture, expanded shows 36 under four, and at the
    // store 11 lines under the store pictures.
    for (const Case& c :
         {Case{false, false, 18, {"dat\\chatDialogBottom.png", "dat\\chatDialogTop.png"}},
          Case{true, false, 36, {"dat\\chatDialogBottom.png", "dat\\chatDialogTop.png", "dat\\chatDialogTop.png",
                                 "dat\\chatDialogTop.png", "dat\\chatDialogTop.png"}},
          Case{true, true, 11, {"dat\\chatDialogBottom2.png", "dat\\chatDialogTop2.png", "dat\\chatDialogTop2.png"}}}) {
        Draw(c.expanded, c.atStore);
        EXPECT_EQ(drawing_.device.DrawnNames(), c.pictures) << c.lines;
        const auto texts = drawing_.device.TextsOf(*Font());
        ASSERT_EQ(texts.size(), c.lines);
        // Newest at the bottom, in the box (590, 536)-(780, 554), each older one 13 higher.
        EXPECT_EQ(texts[0].text, "odd");
        // Colour 200 is drawn opaque black.
        EXPECT_EQ(texts[0].colour, PackColour(0, 0, 0, 255));
        EXPECT_FLOAT_EQ(texts[0].x, 590);
        EXPECT_FLOAT_EQ(texts[0].y, 536);
        EXPECT_EQ(texts[1].text, "red");
        EXPECT_EQ(texts[1].colour, PackColour(255, 0, 0, 255));
        EXPECT_FLOAT_EQ(texts[1].y, 523);
        // The oldest shown line for 18 lines sits at 536 - 13 × 17 = 315.
        EXPECT_FLOAT_EQ(texts.back().y, static_cast<float>(536 - 13 * (c.lines - 1)));
    }
}

TEST_F(UikitChatTest, ASubmittedLineIsHandedOutOnceAndAnEmptyOneNever) {
    state_.keyboardFocus = field_.id;
    Type("\r");
    // The empty Enter still drops the keyboard focus, so the focus is set again before the next
    // typing.
    EXPECT_FALSE(Draw(false, false).has_value());  // empty: nothing to send
    EXPECT_EQ(state_.keyboardFocus, 0);
    state_.keyboardFocus = field_.id;
    Type("hello\r");
    const auto sent = Draw(false, false);
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(*sent, "hello");
    EXPECT_EQ(field_.text, "");
    EXPECT_EQ(field_.history[0], "hello");
    EXPECT_EQ(state_.keyboardFocus, 0);  // submitting clears the focus
    EXPECT_FALSE(Draw(false, false).has_value());
}

TEST_F(UikitChatTest, PlusAndMinusButtonsToggleTheSize) {
    bool expanded = false;
    // The button sits at y 290 while collapsed and at y 40 while expanded, so each frame points
    // the mouse at its current place.
    const auto button = [&] { return panel_.sizeButton(expanded, true); };
    // This hover frame makes the button hot at its end, so the press in the next frame counts.
    Frame(780, 290, B::None, button);
    EXPECT_EQ(drawing_.device.DrawnNames(), (std::vector<std::string>{"dat\\ButtChatPlus.png"}));
    Frame(780, 290, B::Press, button);
    EXPECT_TRUE(Frame(780, 290, B::Release, button));
    EXPECT_TRUE(expanded);
    // The release frame still draws the plus picture, because the picture is picked from the size
    // the frame began with.
    EXPECT_EQ(drawing_.device.DrawnNames(), (std::vector<std::string>{"dat\\ButtChatPlus.png"}));
    Frame(780, 40, B::None, button);
    EXPECT_EQ(drawing_.device.DrawnNames(), (std::vector<std::string>{"dat\\ButtChatMinus.png"}));
    Frame(780, 40, B::Press, button);
    EXPECT_TRUE(Frame(780, 40, B::Release, button));
    EXPECT_FALSE(expanded);
    EXPECT_TRUE(ClickSounded());
}

}  // namespace
