#pragma once
// The game's six text fonts and the DrawContext slots they go into.

class DrawContext;

struct GameFontSlot {
    int slot;
    const char* face;
    int height;
    bool bold;
};

inline constexpr GameFontSlot kGameFontSlots[6] = {
    {0, "Tahoma", 7, false},         {1, "Tahoma", 9, false},         {2, "Vagabond Bold", 13, false},
    {3, "Vagabond Bold", 18, false}, {4, "Vagabond Bold", 28, false}, {5, "Vagabond Bold", 11, false},
};

// Creates the six slots from the font files under dat/. False when any of them could not be
// made (that slot stays empty and draws nothing; the others are made all the same).
bool LoadFonts(DrawContext& context);
