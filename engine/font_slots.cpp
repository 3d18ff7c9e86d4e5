/*
 * Builds each entry of kGameFontSlots into its slot, trying every one even after a failure.
 */
#include "engine/font_slots.h"

#include "engine/draw_context.h"

bool LoadFonts(DrawContext& context) {
    bool all = true;
    for (const GameFontSlot& font : kGameFontSlots) {
        if (!context.CreateFontSlot(font.slot, font.face, font.height, font.bold)) all = false;
    }
    return all;
}
