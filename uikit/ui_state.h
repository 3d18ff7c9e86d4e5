#pragma once
// The one small state all widgets share: which widget is under the mouse, which is held down,
// which text field takes typed characters, and this frame's button edges.

struct UiState {
    int hot = 0;           // the widget under the mouse, as decided at the end of the last frame
    int hotCandidate = 0;  // the widget under the mouse this frame; the last one drawn wins
    int active = 0;        // the widget held down by the left button
    bool pressedEdge = false;   // the left button went down since the last frame
    bool releasedEdge = false;  // and up
    bool rightPressedEdge = false;
    bool rightReleasedEdge = false;
    bool leftDown = false;      // the left button is down (for drag bars)
    int keyboardFocus = 0;      // the text field that takes typed characters
    bool focusChanged = false;  // the Enter key moved the focus this frame
    int selectedChoice = -1;    // the widget drawn as the current choice
    int frameCount = 0;         // for the blinking text cursor
};
