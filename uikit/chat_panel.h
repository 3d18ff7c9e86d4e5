#pragma once
// The chat panel at the lower right of the farm and world screens: the newest lines of the chat
// log, each in the colour of its channel, and the chat input field. Three sizes: normal (18
// lines), expanded (36) and the smaller store form (11) shown at the conversion shop.

#include <optional>
#include <string>

#include "uikit/chat_log.h"
#include "uikit/text_field.h"

class DrawContext;
class Widgets;

struct ChatColour {
    int red, green, blue;
};

// The colour of a chat channel index (0 speech, 2 friends, 3 whisper, 5 notice to many, 6
// notice to one, ...). Indexes beyond the table's 19 colours are drawn as speech (black).
ChatColour ChatColourFor(int index);

// How many of the newest lines the panel shows.
int ChatLinesShown(bool expanded, bool atStore);

// The chat input: field 102, font slot 1, 120 characters, no frame, dark text.
TextField MakeChatField();

class ChatPanel {
public:
    static constexpr int kPlusButtonId = 28;
    static constexpr int kMinusButtonId = 29;

    ChatPanel(DrawContext& context, Widgets& widgets) : context_(context), widgets_(widgets) {}

    // Draws the panel and runs its field. When the field submits a text that is not empty,
    // returns it (to be sent as "schat") and empties the field.
    std::optional<std::string> drawChatPanel(const ChatLog& log, TextField& chatField, bool expanded, bool atStore);

    // The plus button (sets expanded) or, while expanded, the minus button (clears it).
    // True when it was clicked.
    bool sizeButton(bool& expanded, bool enabled);

private:
    DrawContext& context_;
    Widgets& widgets_;
};
