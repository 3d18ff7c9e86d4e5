/*
 * Accumulates named statistics series in a ring of buckets, one per s1 interval, and appends
 * summary lines to one file per interval. Callers Set values and Commit samples into the current
 * bucket. Tick, called every server tick, closes that bucket once s1 minutes have passed, writes
 * the s1 line, the s2 line every s2/s1 buckets and the s3 line when the ring wraps, then clears
 * the next bucket. StatisticsLog owns the series and finds them by name hash.
 */
#include "server/statistics_log.h"

#include <algorithm>
#include <cstdio>

#include "base/debug_output.h"
#include "base/hash_name.h"

StatisticsLogSeries::StatisticsLogSeries(std::string name, int values, int s1, int s2, int s3, const LogClock& clock,
                                         std::string folder)
    : name_(std::move(name)),
      values_(std::max(values, 0)),
      s1_(std::max(s1, 1)),
      s2_(std::max(s2, 1)),
      s3_(std::max(s3, 1)),
      clock_(clock),
      folder_(std::move(folder)),
      lastLine_(clock.Now()) {
    // Intervals are at least 1, so the divisions are defined; with the defaults 5, 60 and 240 the
    // ring has 48 buckets.
    const int ring = std::max(s3_ / s1_, 1);
    buckets_.resize(static_cast<size_t>(ring));
    for (Bucket& bucket : buckets_) bucket.sums.assign(static_cast<size_t>(values_), 0.0);
}

void StatisticsLogSeries::Set(int index, double value) {
    if (index < 0 || index >= values_) return;
    buckets_[current_].sums[static_cast<size_t>(index)] += value;
}

void StatisticsLogSeries::Commit() { ++buckets_[current_].samples; }

double StatisticsLogSeries::Sum(int index) const {
    return index >= 0 && index < values_ ? buckets_[current_].sums[static_cast<size_t>(index)] : 0.0;
}

std::string StatisticsLogSeries::FilePath(int minutes) const {
    return folder_ + "/" + name_ + "-" + std::to_string(minutes) + ".dat";
}

void StatisticsLogSeries::WriteLine(int minutes, int count, const CalendarTime& now) const {
    const int ring = static_cast<int>(buckets_.size());
    std::string line = LogDateText(now) + "^ " + LogTimeText(now);
    char field[128];
    for (int i = 0; i < values_; ++i) {
        double sum = 0.0;
        double means = 0.0;
        for (int k = 0; k < count; ++k) {
            // Walks back from the current bucket and wraps around: current 2, k 5 and ring 48 give
            // bucket 45.
            const Bucket& bucket = buckets_[static_cast<size_t>(((current_ - k) % ring + ring) % ring)];
            const double value = bucket.sums[static_cast<size_t>(i)];
            sum += value;
            means += bucket.samples > 0 ? value / bucket.samples : 0.0;
        }
        std::snprintf(field, sizeof field, "^ %9.3lf^ %lf", sum, means / count);
        line += field;
    }
    line += '\n';
    const std::string path = FilePath(minutes);
    FILE* file = std::fopen(path.c_str(), "a");
    if (!file) {
        DebugPrintLine("StatisticsLog: could not open %s; the line is skipped", path.c_str());
        return;
    }
    std::fputs(line.c_str(), file);
    std::fclose(file);
}

void StatisticsLogSeries::Tick() {
    const CalendarTime now = clock_.Now();
    // Only one s1 line is written per call, however many minutes have passed since the last one.
    if (MinutesBetween(lastLine_, now) < s1_) return;
    const int ring = static_cast<int>(buckets_.size());
    WriteLine(s1_, 1, now);
    const int perS2 = std::max(s2_ / s1_, 1);
    if (++s1Lines_ >= perS2) {
        // With the defaults, 60/5 gives an s2 line every 12 s1 lines, covering the last 12
        // buckets; the count is capped at the ring size.
        WriteLine(s2_, std::min(perS2, ring), now);
        s1Lines_ = 0;
    }
    if (current_ + 1 >= ring) {
        // The s3 line covers the whole ring, the bucket just finished included.
        WriteLine(s3_, ring, now);
        current_ = 0;
    } else {
        ++current_;
    }
    Bucket& next = buckets_[static_cast<size_t>(current_)];
    // The bucket now current held data from a full ring ago, so it is zeroed before new samples
    // land in it.
    std::fill(next.sums.begin(), next.sums.end(), 0.0);
    next.samples = 0;
    lastLine_ = now;
}

StatisticsLogSeries* StatisticsLog::FindExisting(const std::string& name) {
    const auto found = index_.find(HashName(name));
    return found == index_.end() ? nullptr : found->second;
}

StatisticsLogSeries& StatisticsLog::Find(const std::string& name, int values, int s1, int s2, int s3) {
    // An existing series keeps its first settings; the values and intervals passed on later calls
    // are ignored.
    if (StatisticsLogSeries* found = FindExisting(name)) return *found;
    series_.push_back(std::make_unique<StatisticsLogSeries>(name, values, s1, s2, s3, clock_, folder_));
    index_.emplace(HashName(name), series_.back().get());
    return *series_.back();
}

void StatisticsLog::RecordSample(const std::string& name, int values, std::initializer_list<double> sample, int s1,
                                 int s2, int s3) {
    StatisticsLogSeries& series = Find(name, values, s1, s2, s3);
    int index = 0;
    // Set drops any values beyond the series' count.
    for (double value : sample) series.Set(index++, value);
    series.Commit();
}

void StatisticsLog::Tick() {
    for (auto& series : series_) series->Tick();
}
