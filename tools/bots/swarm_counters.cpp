/*
 * Plain totals are atomics bumped before any lock is taken, while the reason map and every sample
 * set change only under mutex_. Each round trip is stored twice: once in a period set that
 * TakePeriodRoundTrips drains, and once in a run set that is kept whole.
 */
#include "tools/bots/swarm_counters.h"

const char* TimedPairName(TimedPair pair) {
    switch (pair) {
        case TimedPair::InvMove: return "invMove->inventoryChange";
        case TimedPair::PetLib: return "requestPetLib->clearLibScreen";
        case TimedPair::Gazette: return "requestGazette->gazettePage";
    }
    // Reached only for a value outside the three enumerators.
    return "?";
}

void SwarmCounters::AddDisconnect(const std::string& reason) {
    disconnects.fetch_add(1);
    std::lock_guard<std::mutex> lock(mutex_);
    // The prefix keeps a refusal and a disconnect that have the same reason text as separate
    // entries.
    ++reasons_["disconnected: " + reason];
}

void SwarmCounters::AddRefusal(const std::string& reason) {
    loginsRefused.fetch_add(1);
    std::lock_guard<std::mutex> lock(mutex_);
    ++reasons_["refused: " + reason];
}

std::map<std::string, int64_t> SwarmCounters::Reasons() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return reasons_;
}

void SwarmCounters::AddRoundTrip(TimedPair pair, double milliseconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    period_[static_cast<int>(pair)].Add(milliseconds);
    run_[static_cast<int>(pair)].Add(milliseconds);
}

void SwarmCounters::AddLoginTime(double milliseconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    loginTimes_.Add(milliseconds);
}

LatencySummary SwarmCounters::TakePeriodRoundTrips(TimedPair pair) {
    std::lock_guard<std::mutex> lock(mutex_);
    LatencySamples& samples = period_[static_cast<int>(pair)];
    const LatencySummary summary = samples.Summarize();
    // Summarising and clearing under one lock means a sample added meanwhile lands in the next
    // period rather than being lost from both.
    samples.Clear();
    return summary;
}

LatencySummary SwarmCounters::RunRoundTrips(TimedPair pair) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return run_[static_cast<int>(pair)].Summarize();
}

LatencySummary SwarmCounters::LoginTimes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return loginTimes_.Summarize();
}
