#pragma once
// Runs a whole bot swarm: resolves the server, plans the bots (names, walkers, start
// times), runs one or two bot groups on their own threads, prints a progress line every
// few seconds and a summary whose last line sums the run up.

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "tools/bots/bot_options.h"
#include "tools/bots/latency_samples.h"
#include "tools/bots/swarm_counters.h"

struct SwarmResult {
    int exitStatus = 1;  // 0: every bot logged in and none was disconnected before the end
    int32_t bots = 0;
    int32_t walkersPlanned = 0;
    double seconds = 0.0;  // how long the run took
    int64_t loginsDone = 0;
    int64_t loginsRefused = 0;
    int64_t disconnects = 0;
    int64_t connectedAtEnd = 0;
    int64_t playingAtEnd = 0;
    int64_t inWorldAtEnd = 0;
    int64_t walkersWithoutPet = 0;
    int64_t messagesSent = 0;
    int64_t messagesReceived = 0;
    LatencySummary roundTrips[kTimedPairCount];
    int64_t unanswered[kTimedPairCount] = {};
    LatencySummary loginTimes;
    std::map<std::string, int64_t> reasons;  // disconnect and refusal reasons with counts
    std::string summaryLine;
};

// Progress and summary lines go to out (none when out is null).
SwarmResult RunSwarm(const BotOptions& options, FILE* out);
