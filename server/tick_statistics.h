#pragma once
// Tick durations: the median, 99th percentile and maximum over a reporting period and over
// the whole run. The server logs a line each period and one at shutdown:
//   "FLXServer tick times (period|run): N ticks, median M ms, p99 P ms, max X ms"

#include <cstdint>
#include <string>
#include <vector>

struct TickSummary {
    int64_t ticks = 0;
    double medianMs = 0.0;
    double p99Ms = 0.0;
    double maxMs = 0.0;
};

class TickStatistics {
public:
    void Record(double milliseconds);
    // The period's summary; the period starts anew.
    TickSummary TakePeriod();
    TickSummary Run() const;
    static std::string Line(const char* which, const TickSummary& summary);

private:
    static TickSummary Summarize(std::vector<float> samples, double maxMs);
    std::vector<float> period_;
    double periodMax_ = 0.0;
    // The whole run as a histogram of 10-microsecond buckets up to 10 s (and one above).
    std::vector<uint32_t> histogram_ = std::vector<uint32_t>(1000001, 0);
    int64_t runTicks_ = 0;
    double runMax_ = 0.0;
};
