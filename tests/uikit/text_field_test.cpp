// Text fields: what each kind accepts, history, Enter and the focus, and what is drawn.

#include <gtest/gtest.h>

#include <string>

#include "tests/uikit/uikit_fixture.h"
#include "uikit/text_field.h"

namespace {

// Types each byte of text into the field and returns what it holds afterwards.
std::string TypeInto(TextField field, const std::string& text) {
    for (unsigned char ch : text) field.type(ch, false);
    return field.text;
}

TEST(UikitTextFieldTest, WhatEachKindOfFieldAccepts) {
    TextField plain(102, 10, 1);
    TextField digits(103, 7, 2);
    digits.digitsOnly = true;
    TextField name(100, 25, 3);
    name.lettersAndDigitsOnly = true;
    TextField shortField(101, 3, 3);
    struct Case {
        const char* what;
        const TextField& field;
        std::string typed;
        std::string result;
    };
    const Case cases[] = {
        {"plain text", plain, "Hi, you!", "Hi, you!"},
        {"max length", plain, "0123456789abc", "0123456789"},
        {"backspace", plain, "abc\b\bd", "ad"},
        {"backspace at the start", plain, "\ba", "a"},
        // Control characters other than Backspace and Enter, DEL and bytes above 126 are dropped.
        {"control bytes", plain, "a\tb\x1b" "c\x7f" "d\x01\xe9" "e", "abcde"},
        {"digits only", digits, "1a2-3 ", "123"},
        {"digits up to 10000", digits, "10000", "10000"},
        {"no digit past 10000", digits, "100001", "10000"},
        {"no value past 10000", digits, "10001", "1000"},
        {"digits: an eighth never fits", digits, "00000001", "0000000"},
        {"letters and digits", name, "Tom_99 x!", "Tom99x"},
        {"short field", shortField, "abcd", "abc"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TypeInto(c.field, c.typed), c.result) << c.what;
    }
}

TEST(UikitTextFieldTest, InsertsAndDeletesAtTheCursor) {
    TextField field(102, 120, 1);
    field.setText("held");
    field.cursorLeft();
    field.cursorLeft();
    field.type('x', false);
    EXPECT_EQ(field.text, "hexld");
    EXPECT_EQ(field.cursor, 3);
    field.type(8, false);
    field.type(8, false);
    EXPECT_EQ(field.text, "hld");
    EXPECT_EQ(field.cursor, 1);
    for (int i = 0; i < 9; ++i) field.cursorRight();
    EXPECT_EQ(field.cursor, 3);
    // A digits field checks the value the digit makes where it goes in.
    TextField money(103, 7, 2);
    money.digitsOnly = true;
    money.setText("2000");
    money.cursor = 0;
    EXPECT_EQ(money.type('9', false), TextField::Typed::Refused);  // 92000
    money.setText("900");
    money.cursor = 1;
    EXPECT_EQ(money.type('9', false), TextField::Typed::Taken);  // 9900
    EXPECT_EQ(money.text, "9900");
    // setText cuts to the field's length.
    money.setText("123456789");
    EXPECT_EQ(money.text, "1234567");
    EXPECT_EQ(money.cursor, 7);
}

TEST(UikitTextFieldTest, EnterSubmitsIntoTheHistoryAndUpAndDownRecall) {
    TextField field(100, 25, 3);
    EXPECT_EQ(field.type(13, true), TextField::Typed::Refused);  // the Enter that gave the focus
    field.setText("first");
    EXPECT_EQ(field.type(13, false), TextField::Typed::Submitted);
    EXPECT_EQ(field.text, "first");  // the text stays; callers empty it
    field.setText("second");
    field.type(13, false);
    field.setText("");

    const struct {
        void (TextField::*key)();
        const char* shown;
    } steps[] = {{&TextField::older, "second"}, {&TextField::older, "first"}, {&TextField::newer, "second"},
                 {&TextField::newer, ""},       {&TextField::newer, ""},      {&TextField::older, "second"}};
    for (const auto& step : steps) {
        (field.*step.key)();
        EXPECT_EQ(field.text, step.shown);
        EXPECT_EQ(field.cursor, 0);
    }
    // The history keeps 25 texts; Up stops at the oldest.
    for (int i = 0; i < 30; ++i) {
        field.setText("t" + std::to_string(i));
        field.type(13, false);
    }
    field.setText("");
    for (int i = 0; i < 40; ++i) field.older();
    EXPECT_EQ(field.historyIndex, 24);
    EXPECT_EQ(field.text, "t5");
}

class UikitTextFieldWidgetTest : public UikitTest {
protected:
    void SetUp() override {
        UikitTest::SetUp();
        layout_.set(300, 200, 500, 230);
        field_.lettersAndDigitsOnly = true;
    }
    bool Draw() { return widgets_.textFieldWidget(field_, true); }
    std::string Shown() { return drawing_.device.AllTextOf(*drawing_.context.FontSlot(3)); }

    TextField field_{101, 8, 3};
};

TEST_F(UikitTextFieldWidgetTest, APressFocusesTheFieldAndItTakesTheTypedCharacters) {
    Type("ab");
    Frame(400, 215, B::None, [&] { return Draw(); });
    EXPECT_EQ(field_.text, "");  // not focused: the characters stay for someone else
    Frame(400, 215, B::Press, [&] { return Draw(); });
    EXPECT_EQ(state_.keyboardFocus, 101);
    EXPECT_EQ(state_.active, 0);  // a field takes the focus instead of becoming active
    EXPECT_EQ(field_.text, "ab");
    EXPECT_EQ(typed_.Count(), 0);

    // Enter submits, drops the focus and leaves what follows in the ring.
    Type("c\rd");
    EXPECT_TRUE(Frame(0, 0, B::None, [&] { return Draw(); }));
    EXPECT_EQ(field_.text, "abc");
    EXPECT_EQ(state_.keyboardFocus, 0);
    EXPECT_EQ(field_.history[0], "abc");
    EXPECT_EQ(typed_.Count(), 1);

    // An Enter seen while the Enter key has just moved the focus here is swallowed.
    typed_.Clear();
    state_.keyboardFocus = 101;
    state_.focusChanged = true;
    Type("\r");
    EXPECT_FALSE(Frame(0, 0, B::None, [&] { return Draw(); }));
    EXPECT_EQ(state_.keyboardFocus, 101);
    EXPECT_FALSE(state_.focusChanged);  // cleared at the end of the frame
}

TEST_F(UikitTextFieldWidgetTest, PasswordsShowStarsAndTheCursorBlinks) {
    field_.password = true;
    state_.keyboardFocus = 101;
    Type("ab");
    state_.frameCount = 0;  // (frameCount / 10) even: no cursor
    Frame(0, 0, B::None, [&] { return Draw(); });
    EXPECT_EQ(field_.text, "ab");
    EXPECT_EQ(Shown(), "**");
    state_.frameCount = 10;
    Frame(0, 0, B::None, [&] { return Draw(); });
    EXPECT_EQ(Shown(), "**_");
    // The framed field's picture covers the box grown by 2 on every side.
    const auto faces = drawing_.device.DrawsOf("dat\\button2.png");
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_FLOAT_EQ(faces[0]->vertices[0].x, 298);
    EXPECT_FLOAT_EQ(faces[0]->vertices[0].y, 198);
    // Text starts one pixel in, vertically centred in the box.
    const GlyphFont& font = *drawing_.context.FontSlot(3);
    const auto texts = drawing_.device.TextsOf(font);
    ASSERT_FALSE(texts.empty());
    EXPECT_FLOAT_EQ(texts[0].x, 301);
    EXPECT_FLOAT_EQ(texts[0].y, static_cast<float>(200 + (30 - font.LineHeight() - 2) / 2 + 1));
    EXPECT_EQ(texts[0].colour, PackColour(255, 255, 255, 255));
}

TEST_F(UikitTextFieldWidgetTest, LongTextScrollsToKeepTheCursorInView) {
    TextField chat(102, 120, 1);
    chat.framed = false;
    chat.darkText = true;
    layout_.set(590, 555, 640, 578);
    state_.keyboardFocus = 102;
    Type("the quick brown fox jumps over the lazy dog");
    Frame(0, 0, B::None, [&] { return widgets_.textFieldWidget(chat, true); });
    EXPECT_GT(chat.scroll, 0);
    const GlyphFont& font = *drawing_.context.FontSlot(1);
    int width = 0, height = 0;
    font.MeasureText(chat.text.substr(chat.scroll).c_str(), width, height);
    EXPECT_LE(width, 50 - 6);
    EXPECT_EQ(drawing_.device.AllTextOf(font), chat.text.substr(chat.scroll));
    EXPECT_TRUE(drawing_.device.DrawsOf("dat\\button2.png").empty());
    EXPECT_EQ(drawing_.device.TextsOf(font)[0].colour, PackColour(55, 55, 55, 255));
    // Back to the start: the scroll follows the cursor down again.
    chat.cursor = 0;
    Frame(0, 0, B::None, [&] { return widgets_.textFieldWidget(chat, true); });
    EXPECT_EQ(chat.scroll, 0);
}

}  // namespace
