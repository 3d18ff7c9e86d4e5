#pragma once
// Where the game thread leaves the server's numbers for the metrics endpoint's thread. The
// game thread publishes once a tick and never waits: when the reader holds the lock, the
// tick's duration is kept and published with the next tick's numbers. The reader copies
// everything out under the lock and works out the quantiles after letting it go.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "server/metrics_format.h"

// What the game thread publishes.
struct MetricsValues {
    int32_t farmPlayers = 0;
    int32_t worldPlayers = 0;
    int32_t connections = 0;
    uint64_t sendQueueBytes = 0;
    ServerCounters counters;
};

class MetricsBoard {
public:
    // The quantiles cover the last window tick durations.
    explicit MetricsBoard(size_t window = 2048);

    // Game thread: the numbers after a tick and how long that tick took.
    void Publish(const MetricsValues& values, double tickMilliseconds);
    // Any thread.
    MetricsSnapshot Read() const;

private:
    const size_t window_;
    // Game thread only: what the ticks since the last publish that got the lock took.
    std::vector<double> pending_;  // at most the last window_ durations
    uint64_t pendingTicks_ = 0;
    double pendingSeconds_ = 0.0;

    mutable std::mutex mutex_;
    MetricsValues values_;
    std::vector<double> recent_;  // a ring of the last window_ durations, in seconds
    size_t next_ = 0;
    uint64_t ticks_ = 0;
    double secondsSum_ = 0.0;
};
