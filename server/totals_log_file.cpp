/*
 * Keeps named 32-bit counters, each with an all-time and a today value, plus one minutes count, in
 * a vector reached through a map from name hash to position. Load and LoadTexts parse a totals
 * text and a day text with ReadCounters, which creates counters through Find and stores each value
 * with the lambda it is given. Add raises both values with wrapping arithmetic. Tick writes both
 * files from FileText when forced or once ten minutes have passed; at a change of day it writes
 * the day values to the previous write's day file and then zeroes them.
 */
#include "server/totals_log_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "base/atomic_file.h"
#include "base/debug_output.h"
#include "base/hash_name.h"

namespace {

// Adds without the undefined behaviour of a signed overflow (the counters wrap as 32-bit
// numbers, as they always have).
// A name is one line of the file after the value and its blanks: it ends at a terminator,
// line breaks become blanks and leading blanks go.
std::string CounterName(const std::string& raw) {
    // Building from c_str() cuts the name at its first NUL byte.
    std::string name(raw.c_str());
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    // A name of only blanks and tabs becomes empty, which ReadCounters treats as a damaged line.
    const size_t first = name.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : name.substr(first);
}

int32_t WrappingAdd(int32_t a, int32_t b) {
    // The sum is done unsigned and converted back, e.g. 2147483647 + 1 gives -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// A leading decimal number; false when there is none or it does not fit 32 bits.
bool LeadingNumber(const char*& cursor, int32_t& value) {
    char* end = nullptr;
    // strtoll skips leading whitespace and accepts a sign, so "  12 kills" yields 12 and leaves
    // the cursor at " kills".
    const long long parsed = std::strtoll(cursor, &end, 10);
    // end == cursor means no digits were found; an overflowing strtoll result also falls outside
    // the 32-bit range and is refused.
    if (end == cursor || parsed < INT32_MIN || parsed > INT32_MAX) return false;
    value = static_cast<int32_t>(parsed);
    cursor = end;
    return true;
}

}  // namespace

// lastWrite_ starts at construction, so an unforced Tick writes nothing for the first ten minutes.
TotalsLogFile::TotalsLogFile(const LogClock& clock, std::string folder)
    : clock_(clock), folder_(std::move(folder)), lastWrite_(clock.Now()) {}

std::string TotalsLogFile::TotalsPath() const { return folder_ + "/totals.txt"; }

std::string TotalsLogFile::DayPath(const CalendarTime& day) const {
    return folder_ + "/" + LogDateText(day, '-') + "-totals.txt";
}

TotalsLogFile::Counter& TotalsLogFile::Find(const std::string& rawName) {
    const std::string name = CounterName(rawName);
    const uint32_t hash = HashName(name);
    const auto found = index_.find(hash);
    // A name whose hash equals an earlier counter's lands on that counter and keeps the earlier
    // name.
    if (found != index_.end()) return counters_[found->second];
    // The map stores a position, not a pointer, because push_back may move the vector; a reference
    // returned by Find stays valid only until a later Find adds a counter.
    index_.emplace(hash, counters_.size());
    counters_.push_back(Counter{name, 0, 0});
    return counters_.back();
}

// Unlike Find it adds nothing, so AllTime and Today on an unknown name return 0 and leave the
// counter list as it was.
const TotalsLogFile::Counter* TotalsLogFile::FindExisting(const std::string& rawName) const {
    const std::string name = CounterName(rawName);
    const auto found = index_.find(HashName(name));
    return found == index_.end() ? nullptr : &counters_[found->second];
}

void TotalsLogFile::Add(const std::string& name, int32_t amount) {
    Counter& counter = Find(name);
    counter.allTime = WrappingAdd(counter.allTime, amount);
    counter.today = WrappingAdd(counter.today, amount);
}

int32_t TotalsLogFile::AllTime(const std::string& name) const {
    const Counter* counter = FindExisting(name);
    return counter ? counter->allTime : 0;
}

int32_t TotalsLogFile::Today(const std::string& name) const {
    const Counter* counter = FindExisting(name);
    return counter ? counter->today : 0;
}

template <class F>
int32_t TotalsLogFile::ReadCounters(const std::string& text, F&& set) {
    size_t pos = 0;
    const auto nextLine = [&](std::string& line) {
        if (pos >= text.size()) return false;
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        line.assign(text, pos, end - pos);
        while (!line.empty() && line.back() == '\r') line.pop_back();
        // pos may pass the end here; the next call then returns false, so a final line without
        // '\n' is still read and a trailing '\n' gives no extra empty line.
        pos = end + 1;
        return true;
    };
    std::string line;
    int32_t minutes = 0;
    int32_t count = 0;
    if (!nextLine(line)) return 0;
    const char* cursor = line.c_str();
    // The header needs two numbers, e.g. "130 2"; on failure 0 is returned, which LoadTexts stores
    // as minutes_.
    if (!LeadingNumber(cursor, minutes) || !LeadingNumber(cursor, count)) {
        DebugPrintLine("TotalsLog: the first line of a totals file is not \"MINUTES COUNT\"; nothing read");
        return 0;
    }
    // At most count lines are read: a shorter file ends the loop early and lines past count are
    // ignored.
    for (int32_t i = 0; i < count && nextLine(line); ++i) {
        cursor = line.c_str();
        int32_t value = 0;
        // The number must be followed by a blank or tab, so "12abc" and a bare "12" are both
        // refused.
        const bool numbered = LeadingNumber(cursor, value) && (*cursor == ' ' || *cursor == '\t');
        // CounterName drops the separating blanks, so "42  kills" gives the value 42 for "kills".
        const std::string name = numbered ? CounterName(cursor) : std::string();
        if (name.empty()) {
            DebugPrintLine("TotalsLog: skipped the damaged counter line \"%s\"", line.c_str());
            continue;
        }
        set(Find(name), value);
    }
    return minutes;
}

void TotalsLogFile::Load() {
    std::string totalsText;
    std::string dayText;
    ReadWholeFile(TotalsPath(), totalsText);
    ReadWholeFile(DayPath(clock_.Now()), dayText);
    LoadTexts(totalsText, dayText);
}

void TotalsLogFile::LoadTexts(const std::string& totalsText, const std::string& dayText) {
    // Resetting the write time makes the next unforced Tick wait ten minutes from loading.
    lastWrite_ = clock_.Now();
    if (!totalsText.empty()) {
        minutes_ = ReadCounters(totalsText, [](Counter& counter, int32_t value) { counter.allTime = value; });
    }
    // Only the totals file sets minutes_; the day file's header is read and its result discarded.
    // Counters absent from either text keep their current values.
    if (!dayText.empty()) ReadCounters(dayText, [](Counter& counter, int32_t value) { counter.today = value; });
}

std::string TotalsLogFile::FileText(bool today) const {
    std::vector<const Counter*> sorted;
    sorted.reserve(counters_.size());
    for (const Counter& counter : counters_) sorted.push_back(&counter);
    // The pointers are sorted, so counters_ and the positions in index_ are left unchanged; strcmp
    // orders by byte, putting "Zed" before "apple".
    std::stable_sort(sorted.begin(), sorted.end(), [](const Counter* a, const Counter* b) {
        return std::strcmp(a->name.c_str(), b->name.c_str()) < 0;
    });
    char line[64];
    // Both files share minutes_ in their header; two %d values fit well within 64 bytes.
    std::snprintf(line, sizeof line, "%d %d\n", minutes_, static_cast<int>(sorted.size()));
    std::string out = line;
    for (const Counter* counter : sorted) {
        // Only the number goes through the buffer; the name is appended directly, so its length is
        // not limited by the 64 bytes.
        std::snprintf(line, sizeof line, "%d ", today ? counter->today : counter->allTime);
        out += line;
        out += counter->name;
        out += '\n';
    }
    return out;
}

bool TotalsLogFile::Tick(bool force) {
    const CalendarTime now = clock_.Now();
    const int64_t passed = MinutesBetween(lastWrite_, now);
    if (!force && passed < 10) return false;
    const CalendarTime previous = lastWrite_;
    // The elapsed minutes are clamped to 0 .. INT32_MAX, so a clock that went backwards adds
    // nothing and 12 minutes add 12.
    minutes_ = WrappingAdd(minutes_, static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(passed, INT32_MAX))));
    lastWrite_ = now;
    // The day's values belong to the day they were counted on: on the first write after
    // midnight they go to the previous write's day file, then start again at 0.
    const bool newDay = previous.day != now.day;
    // A failed write is only logged: the write time and minutes have already advanced, and the
    // method still returns true.
    if (!WriteFileAtomically(TotalsPath(), FileText(false))) {
        DebugPrintLine("TotalsLog: could not write %s", TotalsPath().c_str());
    }
    const std::string dayPath = DayPath(newDay ? previous : now);
    if (!WriteFileAtomically(dayPath, FileText(true))) DebugPrintLine("TotalsLog: could not write %s", dayPath.c_str());
    if (newDay) {
        // minutes_ also heads totals.txt, so this restarts the minutes written there as well.
        minutes_ = 0;
        for (Counter& counter : counters_) counter.today = 0;
    }
    return true;
}
