#pragma once
// The millisecond clock and deadlines on it. The clock is monotonic and truncated to
// 32 bits, so it wraps after about 49.7 days; deadlines compare as unsigned numbers.

#include <cstdint>

// Milliseconds of the monotonic clock (or of the test clock while one is set).
uint32_t MillisecondClock();

// Test clocks. SetFakeMillisecondClock fixes the clock at now until it is advanced or the
// real clock is restored; SetMillisecondClockSource installs any function (nullptr
// restores the real clock).
void SetFakeMillisecondClock(uint32_t now);
void AdvanceFakeMillisecondClock(uint32_t milliseconds);
void SetMillisecondClockSource(uint32_t (*source)());
void UseRealMillisecondClock();

class DeadlineTimer {
public:
    // deadline = now + seconds * 1000
    void Arm(int32_t seconds);
    void ArmMilliseconds(uint32_t milliseconds);
    // For periodic work: the next deadline is one period after the last one, not after
    // now, so a late tick does not shift the timer's phase (timers of many players that a
    // long tick finds expired together would otherwise stay bunched in one tick for good).
    // A timer never armed, or more than a period behind, starts afresh from now.
    void ArmNextPeriod(int32_t seconds);
    // True when cleared (0) or when the clock has reached the deadline (deadline <= now).
    bool Expired() const;
    void Clear() { deadline_ = 0; }
    uint32_t Deadline() const { return deadline_; }

private:
    uint32_t deadline_ = 0;
};
