#pragma once
// Frame pacing: a frame starts only when more than the frame interval (25 ms) has passed
// since the previous frame start, so frames are at least 26 ms apart on the millisecond
// clock (up to about 38 a second). The time in between is slept, never spun.

#include <cstdint>

class FrameClock {
public:
    virtual ~FrameClock() = default;
    virtual uint32_t NowMilliseconds() = 0;
    virtual void Sleep(uint32_t milliseconds) = 0;
};

// The process's millisecond clock (MillisecondClock) and a real sleep.
class SystemFrameClock : public FrameClock {
public:
    uint32_t NowMilliseconds() override;
    void Sleep(uint32_t milliseconds) override;
};

class FramePacer {
public:
    static constexpr uint32_t kFrameInterval = 25;

    explicit FramePacer(FrameClock& clock, uint32_t interval = kFrameInterval);

    // True, recording now as the frame start, when more than the interval has passed since
    // the previous frame start (the first frame starts at once). The clock may wrap.
    bool StartFrameIfDue();
    // How long until a frame is due (0 when it is due now).
    uint32_t MillisecondsUntilDue();
    // Sleeps until a frame is due.
    void SleepUntilDue();

    uint32_t LastFrameStart() const { return lastStart_; }

private:
    FrameClock& clock_;
    uint32_t interval_;
    uint32_t lastStart_ = 0;
    bool started_ = false;
};
