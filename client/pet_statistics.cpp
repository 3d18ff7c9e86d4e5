/*
 * Writes a pet's three qualities and its age over its lifespan as text into boxes derived from the
 * anchor (d, f), moving the shared layout between lines.
 */
#include "client/pet_statistics.h"

#include <cstdio>

#include "client/client_pet.h"
#include "engine/draw_context.h"
#include "uikit/layout_rect.h"

void DrawPetStatistics(DrawContext& context, LayoutRect& layout, const ClientPet& pet, int d, int f) {
    const auto text = [&](const char* line) {
        context.DrawText(line, 2, 80, 80, 80, 255, static_cast<float>(layout.left), static_cast<float>(layout.top),
                         static_cast<float>(layout.right), static_cast<float>(layout.bottom), false, false);
    };
    // This sets the first box, which holds the first quality.
    layout.set(d - 80, f - 50, d - 30, f - 23);
    for (float quality : {pet.quality1, pet.quality2, pet.quality3}) {
        char line[32];
        // Each quality is shifted by 5. For example, 2.34 prints as "7.3".
        std::snprintf(line, sizeof line, "%3.1f", static_cast<double>(quality + 5.0f));
        text(line);
        layout.step(0, 1);
    }
    // This moves one column right and two rows back up, which puts the box level with the second
    // quality.
    layout.step(1, -2);
    // The box is made 200 pixels tall so the three-line text fits.
    layout.bottom = layout.top + 200;
    char life[64];
    std::snprintf(life, sizeof life, "%3.1f\n----\n%3.1f", static_cast<double>(pet.age + 1.0f),
                  static_cast<double>(pet.lifespan));
    text(life);
}
