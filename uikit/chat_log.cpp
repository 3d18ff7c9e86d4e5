/*
 * Holds the log as two arrays of 36 kept in step, texts and colour indexes; addChatText wraps a
 * text and sends each piece through push, which shifts both arrays together.
 */
#include "uikit/chat_log.h"

#include <algorithm>

#include "uikit/wrap_text.h"

void ChatLog::addChatText(const GlyphFont* font, const std::string& text, uint8_t colour) {
    for (const std::string& piece : WrapText(font, text, kWrapWidth)) push(piece, colour);
}

void ChatLog::push(const std::string& line, uint8_t colour) {
    std::move(chatLines_.begin() + 1, chatLines_.end(), chatLines_.begin());
    std::move(chatColours_.begin() + 1, chatColours_.end(), chatColours_.begin());
    // Each stored line is cut again to kMaxWrappedLine characters, whatever the wrapping gave.
    chatLines_[kLines - 1] = line.substr(0, kMaxWrappedLine);
    chatColours_[kLines - 1] = colour;
}

void ChatLog::clear() {
    for (std::string& line : chatLines_) line.clear();
    chatColours_.fill(0);
}
