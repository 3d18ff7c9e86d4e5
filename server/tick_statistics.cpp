/*
 * Records each tick's duration twice: in a raw list for the current period, which is summarized by
 * sorting, and in a fixed histogram for the whole run, whose percentiles are read as bucket
 * midpoints.
 */
#include "server/tick_statistics.h"

#include <algorithm>
#include <cstdio>

namespace {
constexpr double kBucketMs = 0.01;
}

void TickStatistics::Record(double milliseconds) {
    if (milliseconds < 0.0) milliseconds = 0.0;
    period_.push_back(static_cast<float>(milliseconds));
    periodMax_ = std::max(periodMax_, milliseconds);
    // Example: 1.234 ms falls in bucket 123, and anything from 10 s up lands in the last bucket.
    size_t bucket = static_cast<size_t>(milliseconds / kBucketMs);
    bucket = std::min(bucket, histogram_.size() - 1);
    ++histogram_[bucket];
    ++runTicks_;
    runMax_ = std::max(runMax_, milliseconds);
}

TickSummary TickStatistics::Summarize(std::vector<float> samples, double maxMs) {
    TickSummary summary;
    summary.ticks = static_cast<int64_t>(samples.size());
    if (samples.empty()) return summary;
    std::sort(samples.begin(), samples.end());
    // For an even count this takes the upper middle: 4 samples give index 2.
    summary.medianMs = samples[samples.size() / 2];
    // 100 samples give index 99, the largest; 50 samples give index 49.
    summary.p99Ms = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    summary.maxMs = maxMs;
    return summary;
}

TickSummary TickStatistics::TakePeriod() {
    TickSummary summary = Summarize(std::move(period_), periodMax_);
    period_.clear();
    periodMax_ = 0.0;
    return summary;
}

TickSummary TickStatistics::Run() const {
    TickSummary summary;
    summary.ticks = runTicks_;
    if (runTicks_ == 0) return summary;
    const auto at = [&](int64_t rank) {
        int64_t seen = 0;
        for (size_t i = 0; i < histogram_.size(); ++i) {
            seen += histogram_[i];
            // The first bucket whose running count passes the rank holds that sample; its midpoint
            // is reported, capped at the true maximum by the caller.
            if (seen > rank) return (static_cast<double>(i) + 0.5) * kBucketMs;
        }
        return runMax_;
    };
    summary.medianMs = std::min(at(runTicks_ / 2), runMax_);
    summary.p99Ms = std::min(at(std::min(runTicks_ - 1, runTicks_ * 99 / 100)), runMax_);
    summary.maxMs = runMax_;
    return summary;
}

std::string TickStatistics::Line(const char* which, const TickSummary& summary) {
    char line[200];
    std::snprintf(line, sizeof line, "FLXServer tick times (%s): %lld ticks, median %.3f ms, p99 %.3f ms, max %.3f ms",
                  which, static_cast<long long>(summary.ticks), summary.medianMs, summary.p99Ms, summary.maxMs);
    return line;
}
