/*
 * Edits a TextField's text one typed code at a time and walks its history of submitted texts. type
 * checks every rule before it inserts, and textFieldWidget clamps cursor and scroll again before
 * drawing.
 */
#include "uikit/text_field.h"

#include <algorithm>
#include <cstdint>

namespace {

bool IsDigit(int ch) {
    return ch >= '0' && ch <= '9';
}

bool IsLetterOrDigit(int ch) {
    return IsDigit(ch) || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

}  // namespace

void TextField::setText(const std::string& newText) {
    // A negative maxLength counts as 0, so the text becomes empty.
    text = newText.substr(0, static_cast<size_t>(std::max(0, maxLength)));
    cursor = static_cast<int>(text.size());
    scroll = 0;
    historyIndex = -1;
}

void TextField::cursorLeft() {
    if (cursor > 0) --cursor;
}

void TextField::cursorRight() {
    if (cursor < static_cast<int>(text.size())) ++cursor;
}

void TextField::older() {
    // Stops at the oldest slot, 24; slots never filled show as empty texts.
    if (historyIndex > kHistorySize - 2) return;
    ++historyIndex;
    text = history[historyIndex];
    cursor = 0;
    scroll = 0;
}

void TextField::newer() {
    if (historyIndex >= 1) {
        --historyIndex;
        text = history[historyIndex];
        cursor = 0;
        scroll = 0;
    } else if (historyIndex == 0) {
        historyIndex = -1;
        text.clear();
        cursor = 0;
        scroll = 0;
    }
}

TextField::Typed TextField::type(int ch, bool focusChanged) {
    // text is a public field and may have been replaced directly, so the cursor is clamped before
    // it serves as an index.
    cursor = std::clamp(cursor, 0, static_cast<int>(text.size()));
    if (ch == 8) {
        if (cursor == 0) return Typed::Refused;
        text.erase(static_cast<size_t>(cursor - 1), 1);
        --cursor;
        return Typed::Taken;
    }
    if (ch == 13) {
        // The same Enter that focused the field does not also send it.
        if (focusChanged) return Typed::Refused;
        // The history shifts down one slot, dropping slot 24, and the submitted text becomes entry
        // 0 even when it is empty or equal to the last one.
        std::move_backward(history.begin(), history.end() - 1, history.end());
        history[0] = text;
        historyIndex = -1;
        return Typed::Submitted;
    }
    if (ch < 32 || ch > 126) return Typed::Refused;
    if (static_cast<int>(text.size()) >= maxLength) return Typed::Refused;
    if (lettersAndDigitsOnly && !IsLetterOrDigit(ch)) return Typed::Refused;
    if (digitsOnly) {
        if (!IsDigit(ch)) return Typed::Refused;
        std::string candidate = text;
        candidate.insert(candidate.begin() + cursor, static_cast<char>(ch));
        int64_t value = 0;
        // The whole would-be number is checked, not just the new digit: with maximum 100 and text
        // 12, typing 0 at the end makes 120 and is refused.
        for (char digit : candidate) {
            if (!IsDigit(static_cast<unsigned char>(digit))) continue;  // put there by setText
            value = value * 10 + (digit - '0');
            if (value > maximum) return Typed::Refused;
        }
        if (value < minimum) return Typed::Refused;
    }
    text.insert(text.begin() + cursor, static_cast<char>(ch));
    ++cursor;
    return Typed::Taken;
}

std::string TextField::shownText() const {
    return password ? std::string(text.size(), '*') : text;
}
