/*
 * Park-Miller generator whose whole state is one int32 in 0 to 2^31 - 2; Next advances it and
 * scales it below 1, and Fill repeats Next.
 */
#include "base/random_stream.h"

namespace {
constexpr int32_t kModulus = 2147483647;  // 2^31 - 1
constexpr int32_t kMultiplier = 16807;
constexpr int32_t kQuotient = 127773;  // kModulus / kMultiplier
constexpr int32_t kRemainder = 2836;   // kModulus % kMultiplier
}  // namespace

void RandomStream::Fill(int count, float* values) {
    for (int i = 0; i < count; ++i) values[i] = Next();
}

float RandomStream::Next() {
    // Schrage's method: 16807 * seed mod (2^31 - 1) without 64-bit arithmetic.
    const int32_t high = seed_ / kQuotient;
    const int32_t low = seed_ % kQuotient;
    // The difference lies between -(2^31 - 1) and 2^31 - 1, so one addition brings it into range.
    // From seed 1: high 0, low 1, next 16807.
    int32_t next = kMultiplier * low - kRemainder * high;
    if (next < 0) next += kModulus;
    seed_ = next;
    return static_cast<float>(seed_ * 4.656612875e-10);
}

void RandomStream::SetSeed(int32_t value) {
    const uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    // A value of 2^31 - 1 or its negative becomes 0.
    seed_ = static_cast<int32_t>(magnitude % static_cast<uint32_t>(kModulus));
}
