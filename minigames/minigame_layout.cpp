/*
 * The drawing helpers and star thresholds shared by the 2D games. The result functions map a score
 * to outcome values 1-4, and the drawing functions place the score, stars, instructions, chat and
 * banners at fixed screen positions through the draw context.
 */
#include "minigames/minigame_layout.h"

#include <algorithm>

#include "engine/draw_context.h"
#include "engine/picture.h"
#include "uikit/chat_log.h"
#include "uikit/chat_panel.h"

namespace {
constexpr int kChatLinesShown = 18;
constexpr float kChatLineStep = 13.0f;
}  // namespace

// With thresholds 10, 20 and 30, a quantity of 20 gives 2 here but 3 from ResultAtLeast. Neither
// function returns 0, so their result always ends a game.
int32_t ResultAbove(int64_t quantity, int64_t oneStar, int64_t twoStars, int64_t threeStars) {
    if (quantity > threeStars) return 4;
    if (quantity > twoStars) return 3;
    if (quantity > oneStar) return 2;
    return 1;
}

int32_t ResultAtLeast(int64_t quantity, int64_t oneStar, int64_t twoStars, int64_t threeStars) {
    if (quantity >= threeStars) return 4;
    if (quantity >= twoStars) return 3;
    if (quantity >= oneStar) return 2;
    return 1;
}

void DrawMinigameStars(DrawContext& context, int stars, const StarPlaces& places) {
    const struct {
        const char* file;
        StarPlace place;
    } kStars[] = {{"dat\\StarBronze.png", places.bronze},
                  {"dat\\StarSilver.png", places.silver},
                  {"dat\\StarGold.png", places.gold}};
    // Stars are capped at three, and zero or negative stars draw nothing; a missing picture skips
    // only that star.
    for (int i = 0; i < stars && i < 3; ++i) {
        if (Picture* star = context.GetPicture(kStars[i].file)) {
            star->DrawCentered(kStars[i].place.x, kStars[i].place.y, true);
        }
    }
}

void DrawMinigameScore(DrawContext& context, const char* text) {
    context.DrawText(text, 3, 255, 255, 255, 255, 120, 505, 300, 600, false, false);
}

// Our faces run wider than the ones the panel was laid out for: a text whose longest line
// would be cut at the screen's edge takes the next smaller font that fits.
void DrawMinigameInstructions(DrawContext& context, const char* text, int fontSlot, float left, float top) {
    const float room = 800.0f - left;
    // Tries the requested slot, then 2, then 5. Slot 5 is drawn whether it fits or not, and a
    // missing font is drawn in its slot without measuring. If fontSlot is 2, slot 2 is simply
    // tried twice.
    for (const int slot : {fontSlot, 2, 5}) {
        const GlyphFont* font = context.FontSlot(slot);
        int width = 0, height = 0;
        if (font) font->MeasureText(text, width, height);
        if (!font || static_cast<float>(width) <= room || slot == 5) {
            context.DrawText(text, slot, 255, 255, 255, 255, left, top, 800, 600, false, false);
            return;
        }
    }
}

void DrawMinigameChat(DrawContext& context, const ChatLog& chat) {
    if (Picture* top = context.GetPicture("dat\\chatDialogTop.png")) {
        top->DrawCentered(670, 475, false);
        top->DrawCentered(670, 400, false);
    }
    for (int i = 0; i < kChatLinesShown; ++i) {
        const int index = ChatLog::kLines - 1 - i;
        const ChatColour colour = ChatColourFor(chat.colour(index));
        // Line i = 0 is the newest (the highest index) at 580, and each older line sits 13 higher,
        // so the 18th is at 359.
        const float top = 580.0f - kChatLineStep * static_cast<float>(i);
        context.DrawText(chat.line(index).c_str(), 1, colour.red, colour.green, colour.blue, 255, 560, top, 800,
                         top + 18.0f, false, false);
    }
}

void DrawGameOverMarker(DrawContext& context, float x, float y, int countdown) {
    Picture* reticle = context.GetPicture("dat\\reticle.png");
    if (!reticle) return;
    // gone runs from 0 at countdown 100 to 1 at 0 and is clamped outside that range. At countdown
    // 50 it is 0.5: scale 2, red 127 and alpha 127.
    const float gone = std::clamp(static_cast<float>(100 - countdown) * 0.01f, 0.0f, 1.0f);
    reticle->DrawRotated(x, y, static_cast<float>(countdown) * 0.1f, 1.0f + gone * 2.0f, static_cast<int>(gone * 255.0f),
                         0, 0, static_cast<int>((1.0f - gone) * 255.0f));
}

void DrawShadowedBanner(DrawContext& context, const char* text, int fontSlot, float left, float top, float right,
                        float bottom, float shadowLeft, float shadowTop, float shadowRight, float shadowBottom) {
    // The shadow is drawn first so that the white text lies over it.
    context.DrawText(text, fontSlot, 0, 0, 0, 155, shadowLeft, shadowTop, shadowRight, shadowBottom, true, false);
    context.DrawText(text, fontSlot, 255, 255, 255, 255, left, top, right, bottom, true, false);
}
