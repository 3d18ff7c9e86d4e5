#pragma once
// Named counters of game events for the operator: all-time totals in "log/totals.txt" and
// the day's totals in "log/MM-DD-YY-totals.txt", written every 10 minutes and at shutdown.
// A counter is found by the name hash of its name and starts at 0 on first use.
//
// File layout (both files): "MINUTES COUNT", then one "VALUE NAME" line per counter, sorted
// by name.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/calendar_time.h"
#include "server/statistics_clock.h"

class TotalsLogFile {
public:
    explicit TotalsLogFile(const LogClock& clock = SystemLogClock(), std::string folder = "log");

    // Reads "totals.txt" (the all-time values and minutes) and, when it is today's, the day's
    // file (so a restart keeps the day's totals). The last write time becomes now.
    void Load();
    // The same from file texts (empty text = no file).
    void LoadTexts(const std::string& totalsText, const std::string& dayText);
    // Adds amount to the counter's all-time and today values.
    void Add(const std::string& name, int32_t amount);
    // Writes both files when forced or when 10 minutes have passed since the last write.
    // Returns whether it wrote.
    bool Tick(bool force);

    int32_t AllTime(const std::string& name) const;
    int32_t Today(const std::string& name) const;
    int32_t Minutes() const { return minutes_; }
    size_t CounterCount() const { return counters_.size(); }
    std::string TotalsPath() const;
    std::string DayPath(const CalendarTime& day) const;
    // The text of one of the files: all-time values or today values.
    std::string FileText(bool today) const;

private:
    struct Counter {
        std::string name;
        int32_t allTime = 0;
        int32_t today = 0;
    };
    Counter& Find(const std::string& name);
    const Counter* FindExisting(const std::string& name) const;
    // Reads "MINUTES COUNT" and the counters of a file's text; calls set(counter, value).
    template <class F>
    int32_t ReadCounters(const std::string& text, F&& set);

    const LogClock& clock_;
    std::string folder_;
    std::vector<Counter> counters_;
    std::unordered_map<uint32_t, size_t> index_;  // name hash -> counter
    int32_t minutes_ = 0;
    CalendarTime lastWrite_;
};
