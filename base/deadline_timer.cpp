#include "base/deadline_timer.h"

#include <atomic>
#include <chrono>

namespace {
std::atomic<uint32_t (*)()> gSource{nullptr};
std::atomic<uint32_t> gFakeNow{0};

uint32_t FakeClock() { return gFakeNow.load(); }
}  // namespace

uint32_t MillisecondClock() {
    if (auto source = gSource.load()) return source();
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void SetFakeMillisecondClock(uint32_t now) {
    gFakeNow.store(now);
    gSource.store(&FakeClock);
}

void AdvanceFakeMillisecondClock(uint32_t milliseconds) { gFakeNow.fetch_add(milliseconds); }

void SetMillisecondClockSource(uint32_t (*source)()) { gSource.store(source); }

void UseRealMillisecondClock() { gSource.store(nullptr); }

void DeadlineTimer::Arm(int32_t seconds) {
    ArmMilliseconds(static_cast<uint32_t>(seconds) * 1000u);
}

void DeadlineTimer::ArmMilliseconds(uint32_t milliseconds) {
    deadline_ = MillisecondClock() + milliseconds;
    // 0 means "not running"; a deadline that wraps onto 0 is moved by one millisecond.
    if (deadline_ == 0) deadline_ = 1;
}

void DeadlineTimer::ArmNextPeriod(int32_t seconds) {
    const uint32_t period = static_cast<uint32_t>(seconds) * 1000u;
    const uint32_t now = MillisecondClock();
    if (deadline_ == 0 || now - deadline_ >= period) {
        ArmMilliseconds(period);
        return;
    }
    deadline_ += period;
    if (deadline_ == 0) deadline_ = 1;
}

bool DeadlineTimer::Expired() const { return deadline_ == 0 || deadline_ <= MillisecondClock(); }
