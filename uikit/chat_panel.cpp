/*
 * Draws the chat panel from pictures stacked at x 695, runs the chat input field and lists the
 * newest log lines from the bottom up, each in its channel colour. drawChatPanel only reads the
 * ChatLog; it changes nothing but the field, which it empties after a submit. sizeButton flips the
 * caller's expanded flag, which the next drawChatPanel call then uses for the line count and the
 * top pieces.
 */
#include "uikit/chat_panel.h"

#include "engine/draw_context.h"
#include "engine/picture.h"
#include "uikit/widgets.h"

namespace {

constexpr ChatColour kChatColours[19] = {
    {0, 0, 0},     {0, 0, 80},    {0, 80, 0},      {80, 0, 0},      {80, 80, 0},    {0, 80, 80},   {80, 0, 80},
    {0, 255, 0},   {0, 0, 255},   {255, 0, 0},     {255, 255, 0},   {255, 0, 255},  {0, 255, 255}, {128, 255, 0},
    {0, 128, 255}, {255, 0, 128}, {255, 255, 128}, {255, 128, 255}, {128, 255, 255},
};

constexpr int kPanelX = 695;

}  // namespace

ChatColour ChatColourFor(int index) {
    // Indexes outside 0 .. 18 fall back to entry 0, so a stray colour byte in the log never reads
    // past the table.
    if (index < 0 || index >= 19) return kChatColours[0];
    return kChatColours[index];
}

int ChatLinesShown(bool expanded, bool atStore) {
    // The store form wins over expanded: atStore with expanded set still shows 11 lines.
    if (atStore) return 11;
    return expanded ? 36 : 18;
}

TextField MakeChatField() {
    TextField field(102, 120, 1);
    field.framed = false;
    field.darkText = true;
    return field;
}

std::optional<std::string> ChatPanel::drawChatPanel(const ChatLog& log, TextField& chatField, bool expanded,
                                                    bool atStore) {
    if (Picture* bottom = context_.GetPicture(atStore ? "dat\\chatDialogBottom2.png" : "dat\\chatDialogBottom.png")) {
        bottom->DrawCentered(kPanelX, 490, false);
    }
    if (Picture* top = context_.GetPicture(atStore ? "dat\\chatDialogTop2.png" : "dat\\chatDialogTop.png")) {
        if (atStore) {
            // The top piece is repeated upwards from y 520 or 360, more times in the taller forms.
            for (int y : {520, 490}) top->DrawCentered(kPanelX, static_cast<float>(y), false);
        } else if (expanded) {
            for (int y : {360, 260, 160, 120}) top->DrawCentered(kPanelX, static_cast<float>(y), false);
        } else {
            top->DrawCentered(kPanelX, 360, false);
        }
    }

    LayoutRect& layout = widgets_.layout();
    std::optional<std::string> submitted;
    layout.set(590, 555, 780, 578);
    // An Enter on an empty field still submits in TextField and drops the focus, but nothing is
    // returned here.
    if (widgets_.textFieldWidget(chatField, true) && !chatField.text.empty()) {
        submitted = chatField.text;
        chatField.setText("");
    }

    // Each line 13 pixels above the one below it: a step up, then 9 pixels down.
    layout.set(590, 549, 780, 567);
    const int lines = ChatLinesShown(expanded, atStore);
    for (int i = 0; i < lines; ++i) {
        // With the box 18 high and gapY 4, step(0, -1) moves up 22 and offset adds 9, a net 13
        // upwards: the first line's top lands at 536, the second at 523.
        layout.step(0, -1);
        layout.offset(0, 9);
        // i 0 is the newest entry (35); with 18 lines shown, entries 35 down to 18 are drawn, the
        // newest at the bottom.
        const int index = ChatLog::kLines - 1 - i;
        const ChatColour colour = ChatColourFor(log.colour(index));
        context_.DrawText(log.line(index).c_str(), chatField.fontSlot, colour.red, colour.green, colour.blue, 255,
                          static_cast<float>(layout.left), static_cast<float>(layout.top),
                          static_cast<float>(layout.right), static_cast<float>(layout.bottom), false, false);
    }
    return submitted;
}

bool ChatPanel::sizeButton(bool& expanded, bool enabled) {
    // Only one of the two buttons is drawn each frame; the new size shows from the next
    // drawChatPanel call.
    if (expanded) {
        if (!widgets_.imageButton(kMinusButtonId, context_.GetPicture("dat\\ButtChatMinus.png"), 780, 40, 1.0f,
                                  enabled)) {
            return false;
        }
        expanded = false;
        return true;
    }
    if (!widgets_.imageButton(kPlusButtonId, context_.GetPicture("dat\\ButtChatPlus.png"), 780, 290, 1.0f, enabled)) {
        return false;
    }
    expanded = true;
    return true;
}
