#include "model/random_potion.h"

namespace {
// A generator that keeps answering 0 would never satisfy g / 8 < u; the game's generator
// passes in a handful of draws, so this bound is never reached in play.
constexpr int kMaxGradeDraws = 10000;

// Draws are taken in the generator's range 0 to 32767.
int Draw(const RandomDraw& random) { return random() & 0x7FFF; }
}  // namespace

ItemSlot RandomPotion(int location, const RandomDraw& random) {
    if (location < 0) location = 0;
    ItemSlot potion;
    int kind = Draw(random) % 3 + 1;
    if (Draw(random) % 3 == 0) kind += 3;
    potion.kind_ = static_cast<int8_t>(kind);

    int grade = 0;
    for (int draw = 0; draw < kMaxGradeDraws; ++draw) {
        const int g = Draw(random) % 8;
        const float u = static_cast<float>(Draw(random)) / 32767.0f;
        if (g <= location + 3 && static_cast<float>(g) / 8.0f < u) {
            grade = g;
            break;
        }
    }
    potion.grade_ = grade;
    potion.extra_ = 0;
    return potion;
}
