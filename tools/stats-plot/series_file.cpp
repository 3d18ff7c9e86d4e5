/*
 * Parses a statistics series file. ReadSeriesText takes the series name and its interval in
 * minutes from the file name, then passes each non-blank line to ReadSeriesLine. A line holds
 * ^-separated fields: an MM/DD/YY date, an HH:MM:SS clock, then a sum and a mean for each value.
 * Accepted points keep the file's order. A line that fails to parse, or whose value count differs
 * from the first accepted point, is recorded in skipped with its path and line number instead.
 * TimeLabel prints times in the same UTC frame used to store them.
 */
#include "series_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>

namespace {
std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A whole field of digits read as an integer in [low, high].
bool Digits(const std::string& text, size_t at, size_t count, int low, int high, int& value) {
    if (at + count > text.size()) return false;
    value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return value >= low && value <= high;
}

bool Number(const std::string& field, double& value) {
    const std::string text = Trim(field);
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    // The *end check rejects trailing text such as "12abc", and errno catches values out of range.
    // NaN fails value == value, and an infinity fails because inf - inf is NaN.
    return errno == 0 && *end == '\0' && value == value && value - value == 0.0;  // finite
}
}  // namespace

bool ReadSeriesLine(const std::string& line, SeriesPoint& point) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    // A trailing '^' gives no empty last field, so "a^b^" splits into two fields.
    for (std::string field; std::getline(stream, field, '^');) fields.push_back(field);
    // Date, time, and a sum and a mean per value.
    if (fields.size() < 4 || fields.size() % 2 != 0) return false;
    const std::string date = Trim(fields[0]);
    const std::string clock = Trim(fields[1]);
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (date.size() != 8 || date[2] != '/' || date[5] != '/' || !Digits(date, 0, 2, 1, 12, month) ||
        !Digits(date, 3, 2, 1, 31, day) || !Digits(date, 6, 2, 0, 99, year)) {
        return false;
    }
    if (clock.size() != 8 || clock[2] != ':' || clock[5] != ':' || !Digits(clock, 0, 2, 0, 23, hour) ||
        !Digits(clock, 3, 2, 0, 59, minute) || !Digits(clock, 6, 2, 0, 60, second)) {
        return false;
    }
    std::tm tm{};
    // tm_year counts from 1900, so year 24 becomes 124.
    tm.tm_year = 100 + year;  // "YY" of 20YY
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    SeriesPoint read;
    read.time = static_cast<int64_t>(timegm(&tm));  // the local time taken as it stands
    for (size_t i = 2; i < fields.size(); i += 2) {
        double sum = 0.0, mean = 0.0;
        if (!Number(fields[i], sum) || !Number(fields[i + 1], mean)) return false;
        read.sums.push_back(sum);
        read.means.push_back(mean);
    }
    // point is replaced only when the whole line parsed.
    point = std::move(read);
    return true;
}

SeriesFile ReadSeriesText(const std::string& text, const std::string& path) {
    SeriesFile file;
    // With no '/' in the path, npos + 1 wraps to 0 and the whole path is kept.
    std::string base = path.substr(path.find_last_of('/') + 1);
    if (base.size() > 4 && base.compare(base.size() - 4, 4, ".dat") == 0) base.resize(base.size() - 4);
    file.name = base;
    // "playersLoggedOn-5" becomes name "playersLoggedOn" with 5 minutes. "foo-bar" keeps the whole
    // name and does not set minutes.
    if (const size_t dash = base.find_last_of('-'); dash != std::string::npos && dash + 1 < base.size()) {
        const std::string minutes = base.substr(dash + 1);
        char* end = nullptr;
        const long value = std::strtol(minutes.c_str(), &end, 10);
        if (*end == '\0' && value > 0 && value <= 1000000) {
            file.name = base.substr(0, dash);
            file.minutes = static_cast<int>(value);
        }
    }
    std::stringstream stream(text);
    int number = 0;
    for (std::string line; std::getline(stream, line);) {
        ++number;
        // Blank lines are counted, so later line numbers stay right, but they are not reported.
        if (Trim(line).empty()) continue;
        const std::string where = path + ":" + std::to_string(number) + ": ";
        SeriesPoint point;
        if (!ReadSeriesLine(line, point)) {
            file.skipped.push_back(where + "not a statistics line, left out: '" + line.substr(0, 80) + "'");
        } else if (!file.points.empty() && point.sums.size() != file.points.front().sums.size()) {
            file.skipped.push_back(where + std::to_string(point.sums.size()) + " values where the file has " +
                                   std::to_string(file.points.front().sums.size()) + ", left out");
        } else {
            file.points.push_back(std::move(point));
        }
    }
    return file;
}

std::string TimeLabel(int64_t time, bool withDate) {
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm tm{};
    // gmtime_r reverses the timegm used when reading, so the label shows the wall clock written in
    // the file.
    gmtime_r(&t, &tm);
    char text[32];
    if (withDate) {
        std::snprintf(text, sizeof text, "%02d/%02d/%02d %02d:%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year % 100,
                      tm.tm_hour, tm.tm_min);
    } else {
        std::snprintf(text, sizeof text, "%02d:%02d", tm.tm_hour, tm.tm_min);
    }
    return text;
}
