#pragma once
// How the potions lying in the ground slots make a new pet's colour, pattern and qualities.
//
// Going through the slots in order with a sum S and three colour shifts, all starting at 0:
// a brew sets the colour to its grade's colour; a tonic of grade g adds 4g to the shift of
// channel g mod 3; a draught adds g + 1 to S; a cordial, an elixir or a philter adds g + 1
// to quality 1, 2 or 3 and then halves that quality when S mod 7, 6 or 8 is 1. At the end
// the pattern is (S mod 15) - 10 limited to 0-3, and each channel gets its shift, wrapped
// into 0-255.

#include <cstdint>

#include "model/item_slot.h"

struct PotionMix {
    int32_t red_ = 128;
    int32_t green_ = 128;
    int32_t blue_ = 128;
    int32_t pattern_ = 0;
    float quality1_ = 0.0f;
    float quality2_ = 0.0f;
    float quality3_ = 0.0f;
};

// Mixes count slots in order; empty slots and unknown kinds change nothing, grades are
// taken as 0-7.
PotionMix MixPotions(const ItemSlot* slots, int count);
