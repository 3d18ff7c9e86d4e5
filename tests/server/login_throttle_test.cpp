// The password-guessing throttle: free failures, doubling waits up to a cap, accounts and
// addresses counted apart, success and time forgetting a count.

#include <gtest/gtest.h>

#include "server/login_throttle.h"

namespace {
constexpr uint32_t kHome = 0x7F000001, kAway = 0x0A000002;

TEST(LoginThrottle, WaitsGrowAfterTheFreeFailuresAndStopAtTheCap) {
    LoginThrottle throttle({.freeAccountFailures = 2, .freeAddressFailures = 100, .firstDelayMs = 1000,
                            .maxDelayMs = 4000, .forgetAfterMs = 60000});
    struct Step {
        uint32_t now;
        uint32_t waitBefore;  // asked before the failure at now
    };
    // Failures 1 and 2 are free; after the 3rd: 1 s, 4th: 2 s, 5th: 4 s, 6th: 4 s (the cap).
    const Step steps[] = {{100, 0}, {200, 0}, {300, 0}, {1300, 0}, {3300, 0}, {7300, 0}, {11300, 0}};
    for (const Step& step : steps) {
        EXPECT_EQ(throttle.WaitBefore("boss", kHome, step.now), step.waitBefore) << step.now;
        throttle.Failed("boss", kHome, step.now);
    }
    EXPECT_EQ(throttle.WaitBefore("boss", kHome, 11300), 4000u);
    EXPECT_EQ(throttle.WaitBefore("boss", kAway, 12300), 3000u);  // the account waits from anywhere
    EXPECT_EQ(throttle.WaitBefore("other", kHome, 12300), 0u);   // the address is not blocked yet
    throttle.Succeeded("boss");
    EXPECT_EQ(throttle.WaitBefore("boss", kHome, 12300), 0u);
}

TEST(LoginThrottle, AnAddressGuessingManyAccountsWaitsAndCountsAreForgotten) {
    LoginThrottle throttle({.freeAccountFailures = 100, .freeAddressFailures = 3, .firstDelayMs = 500,
                            .maxDelayMs = 10000, .forgetAfterMs = 60000});
    for (int i = 0; i < 4; ++i) throttle.Failed("account" + std::to_string(i), kAway, 1000);
    EXPECT_EQ(throttle.WaitBefore("fresh", kAway, 1000), 500u);
    EXPECT_EQ(throttle.WaitBefore("fresh", kHome, 1000), 0u);
    throttle.Failed("lost", 0, 1000);  // an unknown address counts for the account only
    EXPECT_EQ(throttle.WaitBefore("fresh", 0, 1000), 0u);
    // An hour of quiet later nothing is held against the address.
    EXPECT_EQ(throttle.WaitBefore("fresh", kAway, 1000 + 60000), 0u);
    EXPECT_EQ(throttle.Tracked(), 0u);
}
}  // namespace
