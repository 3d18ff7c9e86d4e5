/*
 * Nearest-rank percentiles come from a sorted copy, so the samples keep the order they were added
 * in and Summarize stays const.
 */
#include "tools/bots/latency_samples.h"

#include <algorithm>
#include <cmath>

void LatencySamples::Append(const LatencySamples& other) {
    samples_.insert(samples_.end(), other.samples_.begin(), other.samples_.end());
}

LatencySummary LatencySamples::Summarize() const {
    LatencySummary summary;
    summary.count = Count();
    if (samples_.empty()) return summary;
    std::vector<float> sorted = samples_;
    std::sort(sorted.begin(), sorted.end());
    const auto rank = [&](double share) {
        const size_t n = sorted.size();
        // With five samples the median takes 0.5 × 5 = 2.5, ceil 3, minus one: index 2, the third
        // smallest; with one sample every share clamps to index 0.
        size_t index = static_cast<size_t>(std::ceil(share * static_cast<double>(n)));
        index = std::clamp<size_t>(index, 1, n) - 1;
        return static_cast<double>(sorted[index]);
    };
    summary.medianMs = rank(0.5);
    summary.p99Ms = rank(0.99);
    summary.maxMs = sorted.back();
    return summary;
}
