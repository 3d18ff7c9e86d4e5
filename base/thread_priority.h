#pragma once
// Background threads that must yield the processor to the game thread lower their own
// priority (Linux sets the nice value per thread).

#include <cstdint>

// Makes the calling thread niceness levels nicer than it is (at most 19); nothing for 0.
void LowerThisThreadsPriority(int32_t niceness);
