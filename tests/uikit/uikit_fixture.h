#pragma once
// Widgets on a recording device with the game's own pictures, sounds and fonts, and a way to
// run one interface frame at a time.

#include <gtest/gtest.h>

#include <functional>

#include "engine/font_slots.h"
#include "engine/game_files.h"
#include "engine/typed_chars.h"
#include "tests/support/headless_drawing.h"
#include "uikit/widgets.h"

class UikitTest : public ::testing::Test {
public:
    enum class Button { None, Press, Release, Click };

protected:
    void SetUp() override {
        SetGameDirectory(WENLOW_SOURCE_DIR);
        ASSERT_TRUE(LoadFonts(drawing_.context));
    }
    void TearDown() override { SetGameDirectory(""); }

    // One interface frame with the mouse at (x, y) and the left button's edge, running the
    // widgets between beginFrame and endFrame. The draws recorded are those of this frame.
    bool Frame(int x, int y, Button button, const std::function<bool()>& draw) {
        drawing_.device.draws.clear();
        drawing_.context.Mouse() = {x, y};
        if (button == Button::Press || button == Button::Click) widgets_.mouseButton(true, true);
        if (button == Button::Release || button == Button::Click) widgets_.mouseButton(true, false);
        widgets_.beginFrame();
        const bool result = draw();
        widgets_.endFrame();
        return result;
    }

    // Whether "dat\zwick.wav" was started since the last call.
    bool ClickSounded() {
        Sound* click = drawing_.context.GetSound("dat\\zwick.wav");
        const bool playing = drawing_.sounds.Mixer().IsPlaying(click->VoiceId(0));
        drawing_.sounds.Mixer().Stop(click->VoiceId(0));
        return playing;
    }

    void Type(const std::string& text) {
        for (unsigned char ch : text) typed_.Push(ch);
    }

    HeadlessDrawing drawing_;
    UiState state_;
    LayoutRect layout_;
    TypedCharRing typed_;
    Widgets widgets_{drawing_.context, state_, layout_, typed_};
};

using B = UikitTest::Button;
