#pragma once
// A small deterministic random stream (Park-Miller minimal standard generator).

#include <cstdint>

class RandomStream {
public:
    explicit RandomStream(int32_t seed = 1) { SetSeed(seed); }
    virtual ~RandomStream() = default;

    // Stores count successive Next() values.
    virtual void Fill(int count, float* values);
    // seed = 16807 * seed mod (2^31 - 1); returns seed / (2^31 - 1). A seed of 0 stays 0.
    virtual float Next();
    // seed = |value| (taken modulo 2^31 - 1, so the most negative int32 gives 1).
    virtual void SetSeed(int32_t value);

    int32_t Seed() const { return seed_; }

private:
    int32_t seed_ = 1;
};
