/*
 * Immediate-mode widgets: each call hit-tests its box against the mouse, updates the shared
 * UiState, draws itself and returns whether it was clicked this frame. beginFrame and endFrame
 * bracket each frame; widgets nominate hotCandidate during it, and endFrame makes the last nominee
 * hot for the next frame and clears the edges mouseButton set. interact holds the press and
 * release rules for the buttons, areas and drag bar; textFieldWidget has its own focus rule and
 * drains typed characters from the TypedCharRing.
 */
#include "uikit/widgets.h"

#include <algorithm>

#include "engine/draw_context.h"
#include "engine/glyph_font.h"
#include "engine/picture.h"
#include "engine/sound.h"
#include "engine/typed_chars.h"
#include "uikit/wrap_text.h"

namespace {

constexpr const char* kButtonPicture = "dat\\button2.png";
constexpr const char* kChoiceButtonPicture = "dat\\button3.png";
constexpr const char* kCheckmarkPicture = "dat\\checkmark.png";
constexpr const char* kClickSound = "dat\\zwick.wav";

struct Rgb {
    int red, green, blue;
};

// Tints of the button picture behind text buttons and framed text fields.
Rgb ButtonTint(int look) {
    switch (look) {
    case 1: return {51, 255, 114};    // hover
    case 2: return {102, 204, 102};   // pressed
    case 3: return {127, 127, 0};     // disabled
    default: return {114, 255, 114};  // normal
    }
}

// Tints of image and press buttons.
Rgb PictureTint(int look) {
    switch (look) {
    case 1: return {178, 255, 255};
    case 2: return {204, 204, 204};
    case 3: return {102, 102, 102};
    default: return {255, 255, 255};
    }
}

uint32_t Opaque(const Rgb& colour) {
    return PackColour(colour.red, colour.green, colour.blue, 255);
}

// Measured widths are divided by the font's Scale to compare with box pixels; with no font the
// width is 0.
int TextWidth(const GlyphFont* font, const std::string& text) {
    if (!font) return 0;
    int width = 0, height = 0;
    font->MeasureText(text.c_str(), width, height);
    return static_cast<int>(static_cast<float>(width) / font->Scale());
}

}  // namespace

Widgets::Widgets(DrawContext& context, UiState& state, LayoutRect& layout, TypedCharRing& typedChars)
    : context_(context), state_(state), layout_(layout), typedChars_(typedChars) {}

void Widgets::beginFrame() {
    if (state_.active == 0) state_.hotCandidate = 0;
}

void Widgets::endFrame() {
    // The last widget drawn under the mouse becomes hot for the next frame, so where widgets
    // overlap the one drawn on top wins.
    state_.hot = state_.hotCandidate;
    state_.hotCandidate = 0;
    state_.pressedEdge = state_.releasedEdge = false;
    state_.rightPressedEdge = state_.rightReleasedEdge = false;
    state_.focusChanged = false;
    ++state_.frameCount;
}

// Only the left button keeps a held state (leftDown); the right button only sets edges.
void Widgets::mouseButton(bool isLeft, bool isDown) {
    if (isLeft) {
        state_.leftDown = isDown;
        (isDown ? state_.pressedEdge : state_.releasedEdge) = true;
    } else {
        (isDown ? state_.rightPressedEdge : state_.rightReleasedEdge) = true;
    }
}

// Bounds are inclusive on all four sides: a box from 10 to 20 covers 11 pixel columns.
bool Widgets::mouseIn(const Box& box) const {
    const PointerPosition& mouse = context_.Mouse();
    return mouse.x >= box.left && mouse.x <= box.right && mouse.y >= box.top && mouse.y <= box.bottom;
}

Widgets::Look Widgets::interact(int id, const Box& box, ClickOn clickOn, bool enabled, bool& clicked) {
    clicked = false;
    if (!enabled) {
        if (state_.active == id) state_.active = 0;  // disabled while held: let go
        return Look::Disabled;
    }
    const bool inside = mouseIn(box);
    // A widget can become active only while nothing is held, so one press captures one widget.
    if (state_.active == 0) {
        if (inside) state_.hotCandidate = id;
        // Only under the mouse: hot is last frame's verdict, and a dialog opened by a click in
        // this frame may draw a widget of the same id elsewhere, which must not take the press.
        if (state_.hot == id && inside && state_.pressedEdge) state_.active = id;
    }
    // A held widget stays a candidate while the mouse is inside it, so sliding out and back in
    // restores the pressed look.
    if (state_.active == id) {
        if (inside) state_.hotCandidate = id;
        // For ClickOn::Press the same press edge that made the widget active ends the hold, so the
        // click comes in that frame.
        const bool edge = clickOn == ClickOn::Release ? state_.releasedEdge : state_.pressedEdge;
        if (edge) {
            // A click needs the widget still hot at the edge: pressing, dragging off and releasing
            // outside lets go without a click.
            clicked = state_.hot == id;
            state_.active = 0;
        }
    }
    if (state_.hot == id && state_.active == id) return Look::Pressed;
    if (state_.hot == id) return Look::Hover;
    return Look::Normal;
}

void Widgets::playClick() {
    if (Sound* click = context_.GetSound(kClickSound)) click->PlaySound(false, 1.0f, 1.0f);
}

namespace {
// Our "Vagabond Bold" is wider than the face the buttons were sized for: a label in the
// button slot (2) that does not fit its box is drawn in the face's smaller slot (5), which
// nothing else uses, instead of being cut.
int LabelFontSlot(DrawContext& context, const std::string& text, int fontSlot, int boxWidth) {
    constexpr int kButtonSlot = 2, kSmallButtonSlot = 5;
    if (fontSlot != kButtonSlot) return fontSlot;
    const GlyphFont* font = context.FontSlot(fontSlot);
    const GlyphFont* small = context.FontSlot(kSmallButtonSlot);
    if (!font || !small) return fontSlot;
    int width = 0, height = 0;
    font->MeasureText(text.c_str(), width, height);
    // Compared in box pixels: a label 130 wide after scaling in a 120-wide box goes to slot 5,
    // whether or not it fits there.
    return static_cast<float>(width) / font->Scale() > static_cast<float>(boxWidth) ? kSmallButtonSlot : fontSlot;
}
}  // namespace

bool Widgets::textButton(int id, const std::string& text, int fontSlot, bool enabled) {
    const Box box{layout_.left, layout_.top, layout_.right, layout_.bottom};
    bool clicked = false;
    const Look look = interact(id, box, ClickOn::Release, enabled, clicked);
    const int lookIndex = static_cast<int>(look);
    Picture* face = context_.GetPicture(state_.selectedChoice == id ? kChoiceButtonPicture : kButtonPicture);
    context_.DrawStretched(face, static_cast<float>(box.left), static_cast<float>(box.top),
                           static_cast<float>(box.right), static_cast<float>(box.bottom),
                           Opaque(ButtonTint(lookIndex)), false);
    const bool lit = look == Look::Hover || look == Look::Pressed;
    const Rgb label = lit ? Rgb{200, 255, 255} : Rgb{255, 255, 255};
    fontSlot = LabelFontSlot(context_, text, fontSlot, box.right - box.left);
    const GlyphFont* font = context_.FontSlot(fontSlot);
    const int lineHeight = font ? static_cast<int>(static_cast<float>(font->LineHeight()) / font->Scale()) : 0;
    const float top = static_cast<float>(box.top + (layout_.height() - lineHeight) / 2);
    context_.DrawText(text.c_str(), fontSlot, label.red, label.green, label.blue, 255, static_cast<float>(box.left),
                      top, static_cast<float>(box.right), top + static_cast<float>(lineHeight), true, false);
    if (clicked) playClick();
    return clicked;
}

// The box is the picture's size times scale, centred on (x, y): a 40 by 20 picture at scale 1.5 at
// (100, 50) covers 70 .. 130 across and 35 .. 65 down.
bool Widgets::pictureButton(int id, Picture* normal, Picture* hover, float x, float y, float scale, bool enabled,
                            ClickOn clickOn) {
    if (!normal) return false;
    const int width = static_cast<int>(static_cast<float>(normal->Width()) * scale);
    const int height = static_cast<int>(static_cast<float>(normal->Height()) * scale);
    const int left = static_cast<int>(x) - width / 2;
    const int top = static_cast<int>(y) - height / 2;
    const Box box{left, top, left + width, top + height};
    bool clicked = false;
    const Look look = interact(id, box, clickOn, enabled, clicked);
    Picture* shown = normal;
    Rgb tint{255, 255, 255};
    // With a hover picture the look swaps pictures and the tint stays white; without one the look
    // only tints.
    if (hover) {
        if (look == Look::Hover || look == Look::Pressed) shown = hover;
    } else {
        tint = PictureTint(static_cast<int>(look));
    }
    const float l = static_cast<float>(box.left), t = static_cast<float>(box.top);
    const float r = static_cast<float>(box.right), b = static_cast<float>(box.bottom);
    // Corners go top-left, top-right, bottom-left, bottom-right, x values first, then y values.
    shown->DrawQuad(QuadCorners{{l, r, l, r}, {t, t, b, b}}, tint.red, tint.green, tint.blue, 255, true);
    if (clicked) playClick();
    return clicked;
}

bool Widgets::imageButton(int id, Picture* picture, float x, float y, float scale, bool enabled) {
    return pictureButton(id, picture, nullptr, x, y, scale, enabled, ClickOn::Release);
}

bool Widgets::pressButton(int id, Picture* picture, float x, float y, float scale, bool enabled) {
    return pictureButton(id, picture, nullptr, x, y, scale, enabled, ClickOn::Press);
}

// With no hover picture the normal one is passed as the hover picture, so this button is never
// tinted.
bool Widgets::hoverImageButton(int id, Picture* normalPicture, Picture* hoverPicture, float x, float y, float scale,
                               bool enabled) {
    return pictureButton(id, normalPicture, hoverPicture ? hoverPicture : normalPicture, x, y, scale, enabled,
                         ClickOn::Release);
}

// The picture is drawn only while this area is the selected choice; otherwise the area is an
// unseen hit box of the picture's size.
bool Widgets::choiceArea(int id, Picture* picture, float x, float y, bool enabled) {
    if (!picture) return false;
    const int left = static_cast<int>(x) - picture->Width() / 2;
    const int top = static_cast<int>(y) - picture->Height() / 2;
    const Box box{left, top, left + picture->Width(), top + picture->Height()};
    bool clicked = false;
    interact(id, box, ClickOn::Release, enabled, clicked);
    if (state_.selectedChoice == id) picture->DrawCentered(x, y, true);
    if (clicked) playClick();
    return clicked;
}

// The box itself is never drawn; when selected, a checkmark is centred on its left edge at half
// its height.
bool Widgets::areaButton(int id, bool enabled) {
    const Box box{layout_.left, layout_.top, layout_.right, layout_.bottom};
    bool clicked = false;
    interact(id, box, ClickOn::Release, enabled, clicked);
    if (state_.selectedChoice == id) {
        if (Picture* check = context_.GetPicture(kCheckmarkPicture)) {
            check->DrawCentered(static_cast<float>(box.left), static_cast<float>((box.top + box.bottom) / 2), true);
        }
    }
    if (clicked) playClick();
    return clicked;
}

// Unlike the buttons, the field never becomes active: a press while it is hot sets keyboardFocus,
// which this function clears only on a submit.
bool Widgets::textFieldWidget(TextField& field, bool enabled) {
    const Box box{layout_.left, layout_.top, layout_.right, layout_.bottom};
    Look look = Look::Disabled;
    if (enabled) {
        // A press on the field gives it the keyboard focus; it never becomes active.
        if (state_.active == 0 && mouseIn(box)) state_.hotCandidate = field.id;
        if (state_.active == 0 && state_.hot == field.id && state_.pressedEdge) state_.keyboardFocus = field.id;
        look = state_.hot == field.id ? Look::Hover : Look::Normal;
    }

    bool submitted = false;
    if (enabled && state_.keyboardFocus == field.id) {
        int32_t ch = 0;
        // Only the focused, enabled field takes characters; otherwise they stay queued. Refused
        // codes are still taken off the queue.
        while (typedChars_.Pop(ch)) {
            if (field.type(ch, state_.focusChanged) == TextField::Typed::Submitted) {
                state_.keyboardFocus = 0;
                submitted = true;
                break;  // the rest is for whoever takes the focus next
            }
        }
    }

    // The frame reaches 2 pixels outside the layout box on every side and is tinted like a text
    // button.
    if (field.framed) {
        Picture* face = context_.GetPicture(kButtonPicture);
        context_.DrawStretched(face, static_cast<float>(box.left - 2), static_cast<float>(box.top - 2),
                               static_cast<float>(box.right + 2), static_cast<float>(box.bottom + 2),
                               Opaque(ButtonTint(static_cast<int>(look))), false);
    }
    const GlyphFont* font = context_.FontSlot(field.fontSlot);
    if (!font) return submitted;
    const int lineHeight = static_cast<int>(static_cast<float>(font->LineHeight()) / font->Scale());
    const int top = box.top + (layout_.height() - lineHeight - 2) / 2 + 1;
    const Rgb colour = field.darkText ? Rgb{55, 55, 55} : Rgb{255, 255, 255};

    const std::string shown = field.shownText();
    const int length = static_cast<int>(shown.size());
    // Cursor and scroll are clamped against the shown text, which for a password is stars of the
    // same length.
    field.cursor = std::clamp(field.cursor, 0, length);
    field.scroll = std::clamp(field.scroll, 0, field.cursor);
    const int room = layout_.width() - 6;
    // Scrolls right one character at a time until the text before the cursor fits the box width
    // less 6; scroll only moves back through the clamp to the cursor above.
    while (field.scroll < field.cursor &&
           TextWidth(font, shown.substr(field.scroll, field.cursor - field.scroll)) > room) {
        ++field.scroll;
    }
    const std::string before = shown.substr(field.scroll, field.cursor - field.scroll);
    const float left = static_cast<float>(box.left + 1);
    const float right = static_cast<float>(box.right);
    const float textTop = static_cast<float>(top);
    const float textBottom = static_cast<float>(top + lineHeight);
    // Drawn in two parts, before and after the cursor, so the underscore sits at cursorX without
    // pushing the text aside.
    context_.DrawText(before.c_str(), field.fontSlot, colour.red, colour.green, colour.blue, 255, left, textTop,
                      right, textBottom, false, false);
    const float cursorX = left + static_cast<float>(TextWidth(font, before));
    // Blinks while focused: the underscore shows in frames 10 .. 19 of every 20 and is hidden in 0
    // .. 9.
    if (state_.keyboardFocus == field.id && (state_.frameCount / 10) % 2 == 1) {
        context_.DrawText("_", field.fontSlot, colour.red, colour.green, colour.blue, 255, cursorX, textTop, right,
                          textBottom, false, false);
    }
    const std::string after = shown.substr(field.cursor);
    context_.DrawText(after.c_str(), field.fontSlot, colour.red, colour.green, colour.blue, 255, cursorX, textTop,
                      right, textBottom, false, false);
    return submitted;
}

// The knob's centre runs from left + knob / 2 to right - knob / 2, and while the bar is held with
// the button down the mouse x maps onto 0 .. 1 across that span: box 100 .. 300 with a 20-wide
// knob and the mouse at 210 gives (210 - 110) / 180, about 0.56.
bool Widgets::dragBar(int id, Picture* trackPicture, Picture* knobPicture, int left, int top, int right, int bottom,
                      float& value, bool enabled) {
    const Box box{left, top, right, bottom};
    bool clicked = false;
    interact(id, box, ClickOn::Release, enabled, clicked);
    const int knobWidth = knobPicture ? knobPicture->Width() : 0;
    const int start = left + knobWidth / 2;
    const int end = right - knobWidth / 2;
    // end > start keeps the division off zero when the knob is as wide as the bar.
    if (enabled && state_.active == id && state_.leftDown && end > start) {
        value = std::clamp(static_cast<float>(context_.Mouse().x - start) / static_cast<float>(end - start), 0.0f,
                           1.0f);
    }
    if (trackPicture) {
        context_.DrawStretched(trackPicture, static_cast<float>(left), static_cast<float>(top),
                               static_cast<float>(right), static_cast<float>(bottom), 0xFFFFFFFFu, false);
    }
    if (knobPicture) {
        const float x = static_cast<float>(start) + static_cast<float>(end - start) * value;
        knobPicture->DrawCentered(x, static_cast<float>((top + bottom) / 2), true);
    }
    return clicked;
}

// Wraps to right - left and draws each line in (130, 130, 100), stepping down by the scaled line
// height; returns the y below the last line, or top when the font is missing or the text gives no
// lines.
int Widgets::drawWrappedText(const std::string& text, int fontSlot, int left, int top, int right) {
    const GlyphFont* font = context_.FontSlot(fontSlot);
    if (!font) return top;
    const int lineHeight = static_cast<int>(static_cast<float>(font->LineHeight()) / font->Scale());
    for (const std::string& line : WrapText(font, text, right - left)) {
        context_.DrawText(line.c_str(), fontSlot, 130, 130, 100, 255, static_cast<float>(left),
                          static_cast<float>(top), static_cast<float>(right), 1000.0f, false, false);
        top += lineHeight;
    }
    return top;
}
