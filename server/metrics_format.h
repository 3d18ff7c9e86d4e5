#pragma once
// The metrics page: a snapshot of the server's numbers written in the Prometheus text
// exposition format (version 0.0.4), as the metrics endpoint serves it at /metrics.

#include <cstdint>
#include <string>

#include "server/metrics_counters.h"

inline constexpr const char* kMetricsContentType = "text/plain; version=0.0.4; charset=utf-8";

// The tick-time quantiles the page lists.
inline constexpr double kTickQuantiles[] = {0.5, 0.9, 0.99};
inline constexpr size_t kTickQuantileCount = sizeof kTickQuantiles / sizeof kTickQuantiles[0];

struct MetricsSnapshot {
    int32_t farmPlayers = 0;   // logged-in players on their farms
    int32_t worldPlayers = 0;  // logged-in players in the world
    int32_t connections = 0;   // every connection's record, logged in or not
    uint64_t sendQueueBytes = 0;  // bytes queued for sending and not yet taken by the sockets
    ServerCounters counters;
    // Tick durations: the quantiles over the recent window (NaN while it is empty), and the
    // count and sum over the whole run.
    double tickQuantileSeconds[kTickQuantileCount] = {};
    uint64_t ticks = 0;
    double tickSecondsSum = 0.0;
};

// The page for the snapshot: every metric with its "# HELP" and "# TYPE" lines, then its
// samples. Depends on nothing but the snapshot.
std::string FormatMetrics(const MetricsSnapshot& snapshot);
