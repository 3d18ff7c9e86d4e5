/*
 * Times frames on a millisecond clock: StartFrameIfDue records each frame start, and
 * MillisecondsUntilDue works out how long to sleep until the next one.
 */
#include "engine/frame_pacer.h"

#include <chrono>
#include <thread>

#include "base/deadline_timer.h"

uint32_t SystemFrameClock::NowMilliseconds() {
    return MillisecondClock();
}

void SystemFrameClock::Sleep(uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

FramePacer::FramePacer(FrameClock& clock, uint32_t interval) : clock_(clock), interval_(interval) {}

bool FramePacer::StartFrameIfDue() {
    const uint32_t now = clock_.NowMilliseconds();
    // Unsigned subtraction keeps the elapsed time right across a clock wrap.
    if (started_ && now - lastStart_ <= interval_) return false;
    started_ = true;
    lastStart_ = now;
    return true;
}

uint32_t FramePacer::MillisecondsUntilDue() {
    if (!started_) return 0;
    const uint32_t elapsed = clock_.NowMilliseconds() - lastStart_;
    // Example: interval 25 with 10 ms elapsed waits 16, so the next check sees 26, which is more
    // than the interval.
    return elapsed > interval_ ? 0 : interval_ + 1 - elapsed;
}

void FramePacer::SleepUntilDue() {
    const uint32_t wait = MillisecondsUntilDue();
    if (wait > 0) clock_.Sleep(wait);
}
