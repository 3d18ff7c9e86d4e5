#pragma once
// The millisecond clock and deadlines on it. The clock is monotonic and truncated to
// 32 bits, so it wraps after about 49.7 days; deadlines compare as unsigned numbers.
// Code that keeps deadlines is handed a clock (MillisecondSource) and passes its reading
// in, so tests run it on a fake clock without touching anything process-wide.

#include <atomic>
#include <cstdint>

// Milliseconds of the monotonic system clock.
uint32_t MillisecondClock();

class MillisecondSource {
public:
    virtual ~MillisecondSource() = default;
    virtual uint32_t Now() const = 0;
};

class SystemMilliseconds final : public MillisecondSource {
public:
    uint32_t Now() const override { return MillisecondClock(); }
};

// A clock that moves only when told (read from any thread).
class FakeMilliseconds final : public MillisecondSource {
public:
    explicit FakeMilliseconds(uint32_t now = 1000) : now_(now) {}
    uint32_t Now() const override { return now_.load(); }
    void Set(uint32_t now) { now_.store(now); }
    void Advance(uint32_t milliseconds) { now_.fetch_add(milliseconds); }

private:
    std::atomic<uint32_t> now_;
};

class DeadlineTimer {
public:
    // deadline = now + seconds * 1000
    void Arm(int32_t seconds, uint32_t now);
    void ArmMilliseconds(uint32_t milliseconds, uint32_t now);
    // For periodic work: the next deadline is one period after the last one, not after
    // now, so a late tick does not shift the timer's phase (timers of many players that a
    // long tick finds expired together would otherwise stay bunched in one tick for good).
    // A timer never armed, or more than a period behind, starts afresh from now.
    void ArmNextPeriod(int32_t seconds, uint32_t now);
    // True when cleared (0) or when the clock has reached the deadline (deadline <= now).
    bool Expired(uint32_t now) const { return deadline_ == 0 || deadline_ <= now; }
    void Clear() { deadline_ = 0; }
    uint32_t Deadline() const { return deadline_; }

private:
    uint32_t deadline_ = 0;
};
