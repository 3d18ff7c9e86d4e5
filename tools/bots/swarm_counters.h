#pragma once
// Figures shared by every bot group of a run: plain counts as atomics, round-trip samples
// and disconnect reasons under a lock. Groups write, the reporting thread reads.

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "tools/bots/latency_samples.h"

// The request/answer pairs whose round trip is timed.
enum class TimedPair { InvMove, PetLib, Gazette };
inline constexpr int kTimedPairCount = 3;
const char* TimedPairName(TimedPair pair);

class SwarmCounters {
public:
    std::atomic<int64_t> connectionsUp{0};  // connected and not yet closed
    std::atomic<int64_t> loginsDone{0};
    std::atomic<int64_t> loginsRefused{0};
    std::atomic<int64_t> disconnects{0};  // closed before the end of the run, refusals excluded
    std::atomic<int64_t> inWorld{0};
    std::atomic<int64_t> walkersWithoutPet{0};
    std::atomic<int64_t> messagesSent{0};
    std::atomic<int64_t> messagesReceived{0};
    std::atomic<int64_t> bytesSent{0};
    std::atomic<int64_t> bytesReceived{0};
    std::atomic<int64_t> unanswered[kTimedPairCount] = {};

    // reason is shown as given ("closed by the server", "disconnectOrder 1 (...)").
    void AddDisconnect(const std::string& reason);
    void AddRefusal(const std::string& reason);
    std::map<std::string, int64_t> Reasons() const;

    void AddRoundTrip(TimedPair pair, double milliseconds);
    void AddLoginTime(double milliseconds);
    // The round trips since the previous call (for the progress lines).
    LatencySummary TakePeriodRoundTrips(TimedPair pair);
    LatencySummary RunRoundTrips(TimedPair pair) const;
    LatencySummary LoginTimes() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, int64_t> reasons_;
    LatencySamples period_[kTimedPairCount];
    LatencySamples run_[kTimedPairCount];
    LatencySamples loginTimes_;
};
