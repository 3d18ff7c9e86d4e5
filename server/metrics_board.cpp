/*
 * Tick durations and the game thread's numbers flow through Publish into a mutex-guarded ring and
 * running totals, and Read copies them out and works out nearest-rank quantiles. When Read holds
 * the lock, Publish buffers the tick in pending_ and merges it on a later call, so no tick is
 * lost, only delayed.
 */
#include "server/metrics_board.h"

#include <algorithm>
#include <cmath>
#include <limits>

// A window of zero becomes one, so the modulo in Publish never divides by zero.
MetricsBoard::MetricsBoard(size_t window) : window_(std::max<size_t>(window, 1)) {
    recent_.reserve(window_);
}

void MetricsBoard::Publish(const MetricsValues& values, double tickMilliseconds) {
    const double seconds = std::max(tickMilliseconds, 0.0) / 1000.0;
    // Every tick counts; only the last window's worth of durations is kept for the quantiles.
    ++pendingTicks_;
    pendingSeconds_ += seconds;
    // Dropping the oldest pending duration keeps pending_ within the window, since a longer
    // backlog would only overwrite itself in the ring.
    if (pending_.size() == window_) pending_.erase(pending_.begin());
    pending_.push_back(seconds);
    // If the mutex is busy, this tick's numbers wait in pending_ for the next Publish that gets
    // it; values_ is only replaced then.
    std::unique_lock<std::mutex> lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock()) return;
    values_ = values;
    ticks_ += pendingTicks_;
    secondsSum_ += pendingSeconds_;
    for (const double duration : pending_) {
        if (recent_.size() < window_) {
            recent_.push_back(duration);
        } else {
            recent_[next_] = duration;
        }
        // Once the ring is full, next_ marks the oldest entry: with a window of 3, after four
        // durations the fourth sits at index 0 and next_ is 1.
        next_ = (next_ + 1) % window_;
    }
    pending_.clear();
    pendingTicks_ = 0;
    pendingSeconds_ = 0.0;
}

MetricsSnapshot MetricsBoard::Read() const {
    MetricsSnapshot snapshot;
    std::vector<double> recent;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        snapshot.farmPlayers = values_.farmPlayers;
        snapshot.worldPlayers = values_.worldPlayers;
        snapshot.connections = values_.connections;
        snapshot.sendQueueBytes = values_.sendQueueBytes;
        snapshot.counters = values_.counters;
        snapshot.ticks = ticks_;
        snapshot.tickSecondsSum = secondsSum_;
        recent = recent_;
    }
    // Sorting the copy after the lock is released keeps Publish from waiting on it.
    std::sort(recent.begin(), recent.end());
    for (size_t i = 0; i < kTickQuantileCount; ++i) {
        if (recent.empty()) {
            snapshot.tickQuantileSeconds[i] = std::numeric_limits<double>::quiet_NaN();
            continue;
        }
        // The smallest duration that at least the quantile's share of the window does not exceed.
        const double rank = std::ceil(kTickQuantiles[i] * static_cast<double>(recent.size()));
        // The rank is kept between 1 and the size, so the index stays in range whatever ceil
        // returns.
        const size_t index = std::min(recent.size() - 1, static_cast<size_t>(std::max(rank, 1.0)) - 1);
        snapshot.tickQuantileSeconds[i] = recent[index];
    }
    return snapshot;
}
