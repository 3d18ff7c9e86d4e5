/*
 * Reads the steady clock in 32-bit milliseconds, and arms deadlines so that 0 stays free to mean
 * not running.
 */
#include "base/deadline_timer.h"

#include <chrono>

uint32_t MillisecondClock() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void DeadlineTimer::Arm(int32_t seconds, uint32_t now) {
    // Both the product and the addition below wrap modulo 2^32.
    ArmMilliseconds(static_cast<uint32_t>(seconds) * 1000u, now);
}

void DeadlineTimer::ArmMilliseconds(uint32_t milliseconds, uint32_t now) {
    deadline_ = now + milliseconds;
    // 0 means "not running"; a deadline that wraps onto 0 is moved by one millisecond.
    if (deadline_ == 0) deadline_ = 1;
}

void DeadlineTimer::ArmNextPeriod(int32_t seconds, uint32_t now) {
    const uint32_t period = static_cast<uint32_t>(seconds) * 1000u;
    // Deadline 5000, period 1000: at now 5200 the gap is 200, giving 6000; at now 7500 the gap is
    // 2500, so it rearms to 8500. A deadline still ahead of now makes the unsigned gap wrap huge,
    // so it also rearms from now.
    if (deadline_ == 0 || now - deadline_ >= period) {
        ArmMilliseconds(period, now);
        return;
    }
    deadline_ += period;
    if (deadline_ == 0) deadline_ = 1;
}
