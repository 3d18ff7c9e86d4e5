#pragma once
// Pieces the dialogs share: the dialogue background and their text colour.

class DrawContext;

inline constexpr int kDialogTextRed = 130, kDialogTextGreen = 130, kDialogTextBlue = 100;

// "dat\dialogue.png" over the box.
void DrawDialogBackground(DrawContext& context, int left, int top, int right, int bottom);
// Text in the dialogs' colour in the box, left-aligned or centred.
void DrawDialogText(DrawContext& context, const char* text, int fontSlot, int left, int top, int right, int bottom,
                    bool centre);
