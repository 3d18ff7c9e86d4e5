// stats-plot against a series file written by the server's own StatisticsLog on a hand-moved
// clock: the PNG has the size of its charts, each chart's line is drawn where its values
// put it, and bad lines are left out with a message naming them.

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "server/statistics_log.h"
#include "tests/support/temp_folder.h"

namespace {
class HandClock : public LogClock {
public:
    CalendarTime Now() const override { return now; }
    CalendarTime now;
};

std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs stats-plot with the arguments; answers its exit status, its standard error in errors.
int RunStatsPlot(const std::string& arguments, const std::string& errorFile, std::string& errors) {
    const std::string command = std::string(WENLOW_BINARY_DIR) + "/bin/stats-plot " + arguments + " 2>" + errorFile;
    const int status = std::system(command.c_str());
    errors = ReadAll(errorFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct LinePixels {
    int count = 0;
    double leftRow = 0, rightRow = 0;  // mean row of the line's pixels in the leftmost and rightmost fifth
    int lowestRow = 1 << 30, highestRow = -1;
};

// The pixels of the charts' line colour (RGB 31, 119, 180) between two rows.
LinePixels FindLine(cairo_surface_t* image, int top, int bottom) {
    const int width = cairo_image_surface_get_width(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    LinePixels line;
    double leftSum = 0, rightSum = 0;
    int left = 0, right = 0;
    for (int y = top; y < bottom; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            if ((row[x] & 0xFFFFFF) != 0x1F77B4) continue;
            ++line.count;
            line.lowestRow = std::min(line.lowestRow, y);
            line.highestRow = std::max(line.highestRow, y);
            if (x < width / 5) leftSum += y, ++left;
            if (x > width * 4 / 5) rightSum += y, ++right;
        }
    }
    line.leftRow = left ? leftSum / left : -1;
    line.rightRow = right ? rightSum / right : -1;
    return line;
}

TEST(StatsPlot, DrawsOneChartPerValueWithItsLineWhereTheValuesAreAndSkipsBadLines) {
    TempFolder folder;
    HandClock clock;
    clock.now = CalendarTime{2026, 12, 15, 2, 10, 0, 0, 0};
    {
        StatisticsLog log(clock, folder.Folder().string());
        // Two hours of 5-minute lines: players rising 0, 1, 2, ...; a second value held at 10.
        for (int step = 0; step < 24; ++step) {
            StatisticsLogSeries& series = log.Find("players", 2, 5, 60, 240);
            series.Set(0, step);
            series.Set(1, 10);
            series.Commit();
            AddMinutes(clock.now, 5);
            log.Tick();
        }
    }
    const std::string series = folder.Path() + "players-5.dat";
    std::string text = ReadAll(series);
    ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 24) << text;
    // A damaged line and a line of three values after the 12th line.
    size_t middle = 0;
    for (int line = 0; line < 12; ++line) middle = text.find('\n', middle) + 1;
    text.insert(middle, "12/15/26^ 11:02:00^ nonsense\n12/15/26^ 11:03:00^ 1^ 1^ 2^ 2^ 3^ 3\n");
    std::ofstream(series, std::ios::binary | std::ios::trunc) << text;

    std::string errors;
    const std::string png = folder.Path() + "players.png";
    ASSERT_EQ(RunStatsPlot(series + " " + png, folder.Path() + "errors.txt", errors), 0) << errors;
    EXPECT_NE(errors.find("players-5.dat:13: not a statistics line"), std::string::npos) << errors;
    EXPECT_NE(errors.find("players-5.dat:14: 3 values where the file has 2"), std::string::npos) << errors;

    cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    // 1000 wide; a 50-pixel title band and a 250-pixel chart per value.
    EXPECT_EQ(cairo_image_surface_get_width(image), 1000);
    EXPECT_EQ(cairo_image_surface_get_height(image), 50 + 2 * 250);
    cairo_surface_flush(image);

    EXPECT_EQ(FindLine(image, 0, 50).count, 0) << "no line in the title band";
    const LinePixels rising = FindLine(image, 50, 300);
    ASSERT_GT(rising.count, 500);
    EXPECT_GT(rising.leftRow - rising.rightRow, 100) << "the rising value's line climbs from left to right";
    const LinePixels level = FindLine(image, 300, 550);
    ASSERT_GT(level.count, 500);
    EXPECT_LE(level.highestRow - level.lowestRow, 10) << "the constant value's line stays on one row";
    EXPECT_GT(level.lowestRow, 300 + 34) << "below the chart's label";
    EXPECT_LT(level.highestRow, 550 - 46) << "above the time labels";
    cairo_surface_destroy(image);

    EXPECT_EQ(RunStatsPlot(series + " " + folder.Path() + "means.png --mean", folder.Path() + "errors.txt", errors), 0)
        << errors;

    std::ofstream(folder.Path() + "broken-5.dat") << "not\nstatistics\n";
    EXPECT_EQ(RunStatsPlot(folder.Path() + "broken-5.dat " + folder.Path() + "broken.png",
                           folder.Path() + "errors.txt", errors),
              1);
    EXPECT_NE(errors.find("no statistics lines to plot"), std::string::npos) << errors;
    EXPECT_FALSE(std::ifstream(folder.Path() + "broken.png").good());
}
}  // namespace
