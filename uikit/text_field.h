#pragma once
// A text entry field's contents: the text with its cursor and scroll, the 25 texts entered
// before it, and the rules for what it accepts. textFieldWidget (widgets.h) edits and draws it.

#include <array>
#include <string>

struct TextField {
    static constexpr int kHistorySize = 25;

    enum class Typed { Taken, Refused, Submitted };

    int id = 0;
    int maxLength = 25;
    int fontSlot = 0;
    bool password = false;              // shown as one "*" a character
    bool digitsOnly = false;            // only 0 .. 9, and only within minimum .. maximum
    bool lettersAndDigitsOnly = false;  // only A .. Z, a .. z and 0 .. 9
    int minimum = 0;
    int maximum = 10000;
    bool framed = true;     // the button picture behind the text
    bool darkText = false;  // grey (55, 55, 55) instead of white

    std::string text;
    int cursor = 0;  // insertion point, 0 .. length
    int scroll = 0;  // first character shown
    std::array<std::string, kHistorySize> history;  // newest first
    int historyIndex = -1;                          // -1: editing; else the entry shown

    TextField() = default;
    TextField(int fieldId, int maxLen, int slot) : id(fieldId), maxLength(maxLen), fontSlot(slot) {}

    // Copies at most maxLength characters; cursor at the end, scroll 0, editing.
    void setText(const std::string& newText);
    void cursorLeft();
    void cursorRight();
    // Up: the next older history entry (cursor and scroll 0).
    void older();
    // Down: the next newer entry, and from the newest back to an empty text.
    void newer();

    // One typed character: Backspace (8) removes the character before the cursor; Enter (13)
    // submits (the text goes in front of the history and stays in the field) unless the Enter
    // key only just moved the focus here, in which case it is swallowed; printable characters
    // (32 .. 126) are inserted while the text is shorter than maxLength and the field's rules
    // allow them. Every other code (control characters, 127 and up) is refused.
    Typed type(int ch, bool focusChanged);

    // The text as shown: stars for a password.
    std::string shownText() const;
};
