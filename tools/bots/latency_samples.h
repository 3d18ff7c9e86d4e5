#pragma once
// Round-trip times in milliseconds and their median, 99th percentile and maximum
// (nearest rank: the value at or below which that share of the samples lies).

#include <cstdint>
#include <vector>

struct LatencySummary {
    int64_t count = 0;
    double medianMs = 0.0;
    double p99Ms = 0.0;
    double maxMs = 0.0;
};

class LatencySamples {
public:
    void Add(double milliseconds) { samples_.push_back(static_cast<float>(milliseconds)); }
    void Append(const LatencySamples& other);
    void Clear() { samples_.clear(); }
    int64_t Count() const { return static_cast<int64_t>(samples_.size()); }
    LatencySummary Summarize() const;

private:
    std::vector<float> samples_;
};
