#pragma once
// The project's stand-in for the C library's random generator: the classic 15-bit rule
// state = state * 214013 + 2531011, value = (state >> 16) & 0x7FFF, so values lie in
// 0 .. 32767 on every platform and formulas like value / 32767 hold.

#include <cstdint>

inline constexpr int kCRandomMax = 32767;

class CRandom {
public:
    explicit CRandom(uint32_t seed = 1) : state_(seed) {}
    void Seed(uint32_t seed) { state_ = seed; }
    int Next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFF);
    }
    uint32_t State() const { return state_; }

private:
    uint32_t state_;
};

// The one shared generator for every "C library random" use (starts seeded with 1, as the
// C library does). Thread-safe.
void SeedSharedRandom(uint32_t seed);
int SharedRandom();
