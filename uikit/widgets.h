#pragma once
// The immediate-mode widgets. Every frame the screens and dialogs call a widget with an id of
// their choosing (unique among the widgets of that frame); the call draws the widget and says
// at once whether it was clicked (a text field: submitted). A disabled widget is drawn in its
// disabled look and is never hot, active or clicked. Every click of a button plays
// "dat\zwick.wav".

#include <string>

#include "uikit/layout_rect.h"
#include "uikit/text_field.h"
#include "uikit/ui_state.h"

class DrawContext;
class Picture;
class TypedCharRing;

class Widgets {
public:
    Widgets(DrawContext& context, UiState& state, LayoutRect& layout, TypedCharRing& typedChars);

    // At the start and the end of the client's draw.
    void beginFrame();
    void endFrame();

    // The mouse buttons as the window reports them (sets this frame's edges).
    void mouseButton(bool isLeft, bool isDown);

    // A button filling the layout box, with its label centred.
    bool textButton(int id, const std::string& text, int fontSlot, bool enabled);
    // Buttons of a picture centred at (x, y), scaled: clicked on release, or on press.
    bool imageButton(int id, Picture* picture, float x, float y, float scale, bool enabled);
    bool pressButton(int id, Picture* picture, float x, float y, float scale, bool enabled);
    // Shows hoverPicture while under the mouse.
    bool hoverImageButton(int id, Picture* normalPicture, Picture* hoverPicture, float x, float y, float scale,
                          bool enabled);
    // Draws its picture (unscaled) only while it is the selected choice.
    bool choiceArea(int id, Picture* picture, float x, float y, bool enabled);
    // An invisible button filling the layout box; a check mark at its left while selected.
    bool areaButton(int id, bool enabled);
    // Edits and draws the field in the layout box; true when Enter submitted it.
    bool textFieldWidget(TextField& field, bool enabled);
    // value 0 .. 1 follows the mouse while the knob is held; clicked on release.
    bool dragBar(int id, Picture* trackPicture, Picture* knobPicture, int left, int top, int right, int bottom,
                 float& value, bool enabled);
    // Draws text in lines that fit between left and right, from top down, in (130, 130, 100).
    // Returns the top below the last line.
    int drawWrappedText(const std::string& text, int fontSlot, int left, int top, int right);

    UiState& state() { return state_; }
    LayoutRect& layout() { return layout_; }

private:
    enum class Look { Normal, Hover, Pressed, Disabled };
    enum class ClickOn { Release, Press };
    struct Box {
        int left, top, right, bottom;
    };

    // The shared press / release logic; clicked is set when the widget reports a click.
    Look interact(int id, const Box& box, ClickOn clickOn, bool enabled, bool& clicked);
    bool mouseIn(const Box& box) const;
    bool pictureButton(int id, Picture* normal, Picture* hover, float x, float y, float scale, bool enabled,
                       ClickOn clickOn);
    void playClick();

    DrawContext& context_;
    UiState& state_;
    LayoutRect& layout_;
    TypedCharRing& typedChars_;
};
