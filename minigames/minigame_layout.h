#pragma once
// The screen layout every 2D game shares: the score box, the stars, the instruction panel,
// the chat panel and the shadowed banner of end texts.

#include <cstdint>

class ChatLog;
class DrawContext;

struct StarPlace {
    float x, y;
};
struct StarPlaces {
    StarPlace bronze, silver, gold;
};
inline constexpr StarPlaces kScoreStripStars = {{337, 552}, {411, 574}, {482, 550}};

// The result of a scored quantity against the one-, two- and three-star thresholds: above
// them (strictly) or at least them.
int32_t ResultAbove(int64_t quantity, int64_t oneStar, int64_t twoStars, int64_t threeStars);
int32_t ResultAtLeast(int64_t quantity, int64_t oneStar, int64_t twoStars, int64_t threeStars);

// The stars a result pays (0-3): the screen never shows a star that is not paid.
inline int StarsOfResult(int32_t result) { return result >= 2 && result <= 4 ? result - 1 : 0; }

void DrawMinigameStars(DrawContext& context, int stars, const StarPlaces& places = kScoreStripStars);
// The score text in the box (120, 505)-(300, 600), large and white.
void DrawMinigameScore(DrawContext& context, const char* text);
// The instructions, white, from (left, top) to the screen's right and bottom edges; in a
// smaller font when a line would not fit.
void DrawMinigameInstructions(DrawContext& context, const char* text, int fontSlot, float left, float top);
// The chat panel of a game: two panel pieces and the 18 newest chat lines, newest lowest.
void DrawMinigameChat(DrawContext& context, const ChatLog& chat);
// The ring marking where a game was lost, over its game-over display: it turns, grows to
// three times its size, reddens and fades as the countdown runs from 100 to 0.
void DrawGameOverMarker(DrawContext& context, float x, float y, int countdown);
// Centred text twice: black at alpha 155 in the shadow box, then white in the box.
void DrawShadowedBanner(DrawContext& context, const char* text, int fontSlot, float left, float top, float right,
                        float bottom, float shadowLeft, float shadowTop, float shadowRight, float shadowBottom);
