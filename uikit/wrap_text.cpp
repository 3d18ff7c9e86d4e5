/*
 * Splits text into lines in order, each sized by the font's fit at width, capped at
 * kMaxWrappedLine bytes, with one space after each break skipped.
 */
#include "uikit/wrap_text.h"

#include <algorithm>

#include "engine/glyph_font.h"

std::vector<std::string> WrapText(const GlyphFont* font, const std::string& text, int width) {
    std::vector<std::string> lines;
    const int length = static_cast<int>(text.size());
    int start = 0;
    while (start < length) {
        const char* rest = text.c_str() + start;
        int count = length - start;
        if (font) {
            count = font->FitText(rest, width, true);
            if (count == 0) count = font->FitText(rest, width, false);
            // When neither fit takes a character, one is taken anyway, so start always advances
            // and the loop ends.
            if (count == 0) count = 1;
        }
        count = std::min({count, kMaxWrappedLine, length - start});
        lines.emplace_back(rest, static_cast<size_t>(count));
        start += count;
        // Only one space is dropped, so a second space begins the next line.
        if (start < length && text[start] == ' ') ++start;
    }
    return lines;
}
