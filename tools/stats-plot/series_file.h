#pragma once
// A statistics series file as the server appends it ("log/NAME-MINUTES.dat"): one line per
// interval, "MM/DD/YY^ HH:MM:SS" then "^ SUM^ MEAN" for each value.

#include <cstdint>
#include <string>
#include <vector>

struct SeriesPoint {
    int64_t time = 0;  // seconds since 1970-01-01 00:00 of the line's local date and time
    std::vector<double> sums;
    std::vector<double> means;
};

struct SeriesFile {
    std::string name;     // from the file name: "players" for "log/players-5.dat"
    int minutes = 0;      // the interval; 0 when the file name does not say
    std::vector<SeriesPoint> points;  // in file order, every one with the same number of values
    std::vector<std::string> skipped;  // a message for each line left out
};

// Reads one line; false for a line that is not of the form above.
bool ReadSeriesLine(const std::string& line, SeriesPoint& point);

// Reads the text of the file named path. Bad lines, and lines with another number of values
// than the first good line, are left out with a message naming them.
SeriesFile ReadSeriesText(const std::string& text, const std::string& path);

// "MM/DD/YY HH:MM" (or "HH:MM" when withDate is false) of a point's time.
std::string TimeLabel(int64_t time, bool withDate);
