#pragma once
// Cutting text into lines that fit a width in a font.

#include <string>
#include <vector>

class GlyphFont;

inline constexpr int kMaxWrappedLine = 1023;

// The lines text falls into at width pixels: broken at the last space that fits (the space
// itself dropped); a word wider than the line is cut where it overflows, and a line holds at
// least one character, so every text ends. No line is longer than kMaxWrappedLine bytes.
// Without a font (none in the slot) only the length limit applies.
std::vector<std::string> WrapText(const GlyphFont* font, const std::string& text, int width);
