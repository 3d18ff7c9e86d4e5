#pragma once
// Statistics series for the operator: periodic samples of numbers such as players online,
// appended as time-stamped lines to "log/NAME-MINUTES.dat" every s1, s2 and s3 minutes.
//
// A line: "MM/DD/YY^ HH:MM:SS" and, per value, "^ SUM^ MEAN" ("%9.3lf" and "%lf"), where the
// mean is the sum divided by the number of committed samples (0 without samples). The s2 and
// s3 lines cover the last s2/s1 buckets and the whole ring of s3/s1 buckets: their first
// number is the total of the sums, their second the total of the means divided by the
// number of buckets.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/calendar_time.h"
#include "server/statistics_clock.h"

class StatisticsLogSeries {
public:
    StatisticsLogSeries(std::string name, int values, int s1, int s2, int s3, const LogClock& clock,
                        std::string folder);

    // Adds value to the current sample's value index (a sample may set several values).
    void Set(int index, double value);
    // Counts the current sample.
    void Commit();
    // Writes the lines that are due; the owner calls it every server tick.
    void Tick();

    const std::string& Name() const { return name_; }
    int Values() const { return values_; }
    int Interval(int which) const { return which == 1 ? s1_ : which == 2 ? s2_ : s3_; }
    double Sum(int index) const;  // of the current bucket
    int32_t Samples() const { return buckets_[current_].samples; }
    std::string FilePath(int minutes) const;

private:
    struct Bucket {
        std::vector<double> sums;
        int32_t samples = 0;
    };
    // Appends one line covering count buckets ending at the current one.
    void WriteLine(int minutes, int count, const CalendarTime& now) const;

    std::string name_;
    int values_;
    int s1_, s2_, s3_;
    const LogClock& clock_;
    std::string folder_;
    CalendarTime lastLine_;
    std::vector<Bucket> buckets_;
    int current_ = 0;
    int s1Lines_ = 0;
};

// Every series of the server, found by the name hash of its name, ticked in creation order.
class StatisticsLog {
public:
    explicit StatisticsLog(const LogClock& clock = SystemLogClock(), std::string folder = "log")
        : clock_(clock), folder_(std::move(folder)) {}

    // The series with that name, created with these settings on first use.
    StatisticsLogSeries& Find(const std::string& name, int values, int s1 = 5, int s2 = 60, int s3 = 240);
    StatisticsLogSeries* FindExisting(const std::string& name);
    // One sample: values 0, 1, ... set from sample, then committed.
    void RecordSample(const std::string& name, int values, std::initializer_list<double> sample, int s1 = 5,
                      int s2 = 60, int s3 = 240);
    void Tick();
    size_t Count() const { return series_.size(); }

private:
    const LogClock& clock_;
    std::string folder_;
    std::vector<std::unique_ptr<StatisticsLogSeries>> series_;
    std::unordered_map<uint32_t, StatisticsLogSeries*> index_;
};

// The same as log.RecordSample, in the form the server's handlers call.
inline void RecordSample(StatisticsLog& log, const char* name, int values, std::initializer_list<double> sample,
                         int s1 = 5, int s2 = 60, int s3 = 240) {
    log.RecordSample(name, values, sample, s1, s2, s3);
}
