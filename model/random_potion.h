#pragma once
// The potion a minigame prize gives. Random numbers come from a draw function returning
// values in 0 to 32767: the game passes its C-runtime-style generator (SharedRandom of
// "base/c_random.h"), tests pass their own sequences.

#include <functional>

#include "model/item_slot.h"

using RandomDraw = std::function<int()>;

// Kind: draw mod 3 + 1, raised by 3 when a further draw mod 3 is 0. Grade: draw
// g = draw mod 8 and u = draw / 32767 until g <= location + 3 and g / 8 < u.
// Value B is 0.
ItemSlot RandomPotion(int location, const RandomDraw& random);
