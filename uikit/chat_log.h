#pragma once
// The chat log the chat panel shows: the 36 newest lines with the colour index of each, the
// newest at index 35.

#include <array>
#include <cstdint>
#include <string>

class GlyphFont;

class ChatLog {
public:
    static constexpr int kLines = 36;
    static constexpr int kWrapWidth = 194;  // pixels of a log line in the chat field's font

    // Cuts text into pieces that fit a log line in the font and pushes each, in order, with the
    // same colour.
    void addChatText(const GlyphFont* font, const std::string& text, uint8_t colour);
    // Moves every line one place towards index 0 (line 0 is dropped) and puts this one at 35.
    void push(const std::string& line, uint8_t colour);
    void clear();

    const std::string& line(int index) const { return chatLines_[index]; }
    uint8_t colour(int index) const { return chatColours_[index]; }

private:
    std::array<std::string, kLines> chatLines_;
    std::array<uint8_t, kLines> chatColours_{};
};
