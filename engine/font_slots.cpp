#include "engine/font_slots.h"

#include "engine/draw_context.h"

bool LoadFonts(DrawContext& context) {
    bool all = true;
    for (const FontSlotSpec& spec : kGameFontSlots) {
        if (!context.CreateFontSlot(spec.slot, spec.face, spec.height, spec.bold)) all = false;
    }
    return all;
}
