// Buttons and drag bars: press, move and release over frames, overlapping widgets, looks and
// the click sound.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/picture.h"
#include "tests/uikit/uikit_fixture.h"

namespace {

struct Step {
    int x, y;
    UikitTest::Button button;
};

class UikitWidgetTest : public UikitTest {
protected:
    Picture* Icon() { return drawing_.context.GetPicture("dat\\ButtUp.png"); }  // 32 × 32

    // The frames in which the widget reported a click.
    std::vector<int> Clicks(const std::vector<Step>& steps, const std::function<bool()>& widget) {
        std::vector<int> clicks;
        for (size_t i = 0; i < steps.size(); ++i) {
            if (Frame(steps[i].x, steps[i].y, steps[i].button, widget)) clicks.push_back(static_cast<int>(i));
        }
        return clicks;
    }

    // The tint of the last draw of a picture this frame.
    uint32_t TintOf(const std::string& name) {
        auto draws = drawing_.device.DrawsOf(name);
        return draws.empty() ? 0u : draws.back()->vertices[0].colour;
    }
};

TEST_F(UikitWidgetTest, PressMoveAndReleaseOverFrames) {
    // An image button at (100, 100): 32 × 32, so x and y 84 .. 116 (inclusive) are on it.
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<int> clicks;
    };
    const Step on{100, 100, B::None}, off{300, 300, B::None}, edge{116, 84, B::None};
    const Case cases[] = {
        {"click", {on, {100, 100, B::Press}, {100, 100, B::Release}}, {2}},
        {"click on the box's edge", {edge, {116, 84, B::Press}, {116, 84, B::Release}}, {2}},
        {"press and release within one frame", {on, {100, 100, B::Click}}, {1}},
        {"moved off before the release", {on, {100, 100, B::Press}, off, {300, 300, B::Release}}, {}},
        {"moved off and back on", {on, {100, 100, B::Press}, off, on, {100, 100, B::Release}}, {4}},
        // Hot is what the last frame decided, so a release in the frame the mouse left still counts.
        {"left in the frame of the release", {on, {100, 100, B::Press}, {300, 300, B::Release}, on, on}, {2}},
        {"pressed elsewhere, released on it", {off, {300, 300, B::Press}, on, {100, 100, B::Release}}, {}},
        // The widget under the mouse is decided at the end of a frame: a press in the first
        // frame the mouse is over it does not count.
        {"pressed in the frame the mouse arrived", {{100, 100, B::Press}, {100, 100, B::Release}}, {}},
        {"one pixel outside", {{117, 100, B::None}, {117, 100, B::Press}, {117, 100, B::Release}}, {}},
    };
    for (const Case& c : cases) {
        state_ = UiState{};
        EXPECT_EQ(Clicks(c.steps, [&] { return widgets_.imageButton(7, Icon(), 100, 100, 1.0f, true); }), c.clicks)
            << c.what;
        EXPECT_EQ(ClickSounded(), !c.clicks.empty()) << c.what;
        EXPECT_EQ(state_.active, 0) << c.what;
    }
}

TEST_F(UikitWidgetTest, PressButtonsFireOnThePressAndScaleTheirBox) {
    const auto press = [&] { return widgets_.pressButton(3, Icon(), 200, 200, 2.0f, true); };
    // Scaled twice: 64 × 64 around (200, 200).
    EXPECT_EQ(Clicks({{230, 230, B::None}, {230, 230, B::Press}, {230, 230, B::Release}}, press),
              (std::vector<int>{1}));
    EXPECT_TRUE(ClickSounded());
    const auto small = [&] { return widgets_.imageButton(4, Icon(), 200, 200, 0.5f, true); };
    EXPECT_EQ(Clicks({{210, 200, B::None}, {210, 200, B::Click}}, small), (std::vector<int>{}));
    EXPECT_EQ(Clicks({{208, 200, B::None}, {208, 200, B::Click}}, small), (std::vector<int>{1}));
}

TEST_F(UikitWidgetTest, TheWidgetDrawnLaterTakesTheMouse) {
    int clickedA = 0, clickedB = 0;
    const auto both = [&] {
        clickedA += widgets_.imageButton(1, Icon(), 100, 100, 1.0f, true);
        clickedB += widgets_.imageButton(2, Icon(), 110, 100, 1.0f, true);
        return false;
    };
    Clicks({{105, 100, B::None}, {105, 100, B::Press}, {105, 100, B::Release}}, both);
    EXPECT_EQ(state_.hot, 2);
    EXPECT_EQ(clickedA, 0);
    EXPECT_EQ(clickedB, 1);
}

TEST_F(UikitWidgetTest, LooksFollowHotActiveAndEnabled) {
    const auto button = [&] { return widgets_.imageButton(5, Icon(), 100, 100, 1.0f, true); };
    Frame(300, 300, B::None, button);
    EXPECT_EQ(TintOf("dat\\ButtUp.png"), PackColour(255, 255, 255, 255));
    Frame(100, 100, B::None, button);  // becomes hot at the end of this frame
    Frame(100, 100, B::None, button);
    EXPECT_EQ(TintOf("dat\\ButtUp.png"), PackColour(178, 255, 255, 255));
    Frame(100, 100, B::Press, button);
    EXPECT_EQ(TintOf("dat\\ButtUp.png"), PackColour(204, 204, 204, 255));
    Frame(100, 100, B::Release, button);
    ClickSounded();

    // Disabled: its own look, never hot, active or clicked.
    const auto disabled = [&] { return widgets_.imageButton(6, Icon(), 100, 100, 1.0f, false); };
    EXPECT_EQ(Clicks({{100, 100, B::None}, {100, 100, B::Press}, {100, 100, B::Release}}, disabled),
              (std::vector<int>{}));
    EXPECT_EQ(TintOf("dat\\ButtUp.png"), PackColour(102, 102, 102, 255));
    EXPECT_EQ(state_.hot, 0);
    EXPECT_FALSE(ClickSounded());

    // A text button fills the layout box with the tinted button picture and centres its label.
    layout_.set(100, 100, 300, 140);
    const auto text = [&] { return widgets_.textButton(8, "Log In", 3, true); };
    Frame(200, 120, B::None, text);
    Frame(200, 120, B::None, text);
    const auto faces = drawing_.device.DrawsOf("dat\\button2.png");
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0]->vertices[0].colour, PackColour(51, 255, 114, 255));
    EXPECT_FLOAT_EQ(faces[0]->vertices[0].x, 100);
    EXPECT_FLOAT_EQ(faces[0]->vertices.back().y, 140);
    const auto labels = drawing_.device.TextsOf(*drawing_.context.FontSlot(3));
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, "Log In");
    EXPECT_EQ(labels[0].colour, PackColour(200, 255, 255, 255));
    EXPECT_EQ(Clicks({{200, 120, B::Press}, {200, 120, B::Release}}, text), (std::vector<int>{1}));
    state_.selectedChoice = 8;
    Frame(0, 0, B::None, text);
    EXPECT_EQ(drawing_.device.DrawsOf("dat\\button3.png").size(), 1u);
}

TEST_F(UikitWidgetTest, ChoiceAreasAndAreaButtonsShowOnlyTheSelectedChoice) {
    layout_.set(50, 40, 150, 60);
    const auto draw = [&] {
        const bool area = widgets_.areaButton(31, true);
        const bool choice = widgets_.choiceArea(32, Icon(), 400, 400, true);
        return area || choice;
    };
    Frame(0, 0, B::None, draw);
    EXPECT_TRUE(drawing_.device.DrawnNames().empty());
    state_.selectedChoice = 32;
    Frame(0, 0, B::None, draw);
    EXPECT_EQ(drawing_.device.DrawnNames(), (std::vector<std::string>{"dat\\ButtUp.png"}));
    state_.selectedChoice = 31;
    Frame(0, 0, B::None, draw);
    ASSERT_EQ(drawing_.device.DrawnNames(), (std::vector<std::string>{"dat\\checkmark.png"}));
    // The check mark is centred at the box's left edge and middle.
    EXPECT_FLOAT_EQ(drawing_.device.draws[0].vertices[0].x, 50 - 16);
    EXPECT_FLOAT_EQ(drawing_.device.draws[0].vertices[0].y, 50 - 16);
    // The invisible area button clicks like any other.
    EXPECT_EQ(Clicks({{100, 50, B::None}, {100, 50, B::Press}, {100, 50, B::Release}}, draw), (std::vector<int>{2}));
    EXPECT_TRUE(ClickSounded());
}

TEST_F(UikitWidgetTest, DragBarFollowsTheMouseWhileHeld) {
    Picture* knob = drawing_.context.GetPicture("dat\\dragBarKnob.PNG");
    ASSERT_NE(knob, nullptr);
    const int half = knob->Width() / 2;
    // The knob travels from 100 + half to 400 - half.
    float value = 0.25f;
    const auto bar = [&] { return widgets_.dragBar(40, nullptr, knob, 100, 50, 400, 70, value, true); };
    Frame(150, 60, B::None, bar);
    EXPECT_FLOAT_EQ(value, 0.25f);  // not held: unchanged
    Frame(150, 60, B::Press, bar);
    EXPECT_FLOAT_EQ(value, static_cast<float>(150 - 100 - half) / static_cast<float>(300 - 2 * half));
    Frame(250, 90, B::None, bar);  // off the bar, still held
    EXPECT_FLOAT_EQ(value, 0.5f);
    Frame(399, 60, B::None, bar);
    EXPECT_FLOAT_EQ(value, 1.0f);
    Frame(20, 60, B::None, bar);
    EXPECT_FLOAT_EQ(value, 0.0f);
    // The knob is drawn where the value puts it.
    const auto knobs = drawing_.device.DrawsOf("dat\\dragBarKnob.PNG");
    ASSERT_EQ(knobs.size(), 1u);
    EXPECT_FLOAT_EQ(knobs[0]->vertices[0].x, static_cast<float>(100 + half - half));
    EXPECT_FALSE(Frame(20, 60, B::Release, bar));  // released off the bar: no click
    Frame(300, 60, B::None, bar);
    EXPECT_FLOAT_EQ(value, 0.0f);  // let go: no longer follows
    EXPECT_FALSE(ClickSounded());
}

}  // namespace
