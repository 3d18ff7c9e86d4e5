/*
 * Goes through the slots one at a time, so their order changes the result. A quality is halved
 * according to the sum reached so far, not the final sum. The colour shifts are kept apart and
 * added only after the loop.
 */
#include "server/potion_mixing.h"

namespace {
int32_t WrapChannel(int32_t value) {
    // In C++ the % operator keeps the sign of the value being divided, so -5 % 256 is -5 and the
    // branch adds 256 to give 251. A value of 300 gives 44.
    value %= 256;
    return value < 0 ? value + 256 : value;
}
}  // namespace

PotionMix MixPotions(const ItemSlot* slots, int count) {
    PotionMix mix;
    int32_t sum = 0;
    int32_t shift[3] = {};
    for (int i = 0; i < count; ++i) {
        const ItemSlot& item = slots[i];
        if (!item.IsOccupied()) continue;
        const int32_t grade = item.grade_ < 0 ? 0 : (item.grade_ > 7 ? 7 : item.grade_);
        switch (item.kind_) {
            case kPotionBrew: {
                // A later brew replaces the colour of an earlier one completely. Tonic shifts
                // collected before the brew still apply, because the shifts are added after the
                // loop.
                const BrewColour colour = BrewColourOfGrade(grade);
                mix.red_ = colour.red_;
                mix.green_ = colour.green_;
                mix.blue_ = colour.blue_;
                break;
            }
            case kPotionTonic:
                // Example: grade 5 adds 20 to the blue shift, since 5 mod 3 is 2. Grades 0, 3 and
                // 6 all go to red, and grade 0 adds nothing.
                shift[grade % 3] += 4 * grade;
                break;
            case kPotionDraught:
                sum += grade + 1;
                break;
            case kPotionCordial:
                mix.quality1_ += static_cast<float>(grade + 1);
                // Example: a draught of grade 0 makes the sum 1. A cordial of grade 2 that comes
                // after it gives 3, which is then halved to 1.5. If the cordial comes before the
                // draught, the quality stays at 3.
                if (sum % 7 == 1) mix.quality1_ /= 2.0f;
                break;
            case kPotionElixir:
                mix.quality2_ += static_cast<float>(grade + 1);
                if (sum % 6 == 1) mix.quality2_ /= 2.0f;
                break;
            case kPotionPhilter:
                mix.quality3_ += static_cast<float>(grade + 1);
                if (sum % 8 == 1) mix.quality3_ /= 2.0f;
                break;
            default:
                break;
        }
    }
    // The sum is never negative, because every draught adds at least 1. A sum of 12 gives 12 % 15
    // - 10 = 2. Any sum below 10 gives a negative value and so pattern 0. A sum of 14 gives 4,
    // which is cut down to 3.
    const int32_t pattern = sum % 15 - 10;
    mix.pattern_ = pattern < 0 ? 0 : (pattern > 3 ? 3 : pattern);
    mix.red_ = WrapChannel(mix.red_ + shift[0]);
    mix.green_ = WrapChannel(mix.green_ + shift[1]);
    mix.blue_ = WrapChannel(mix.blue_ + shift[2]);
    return mix;
}
