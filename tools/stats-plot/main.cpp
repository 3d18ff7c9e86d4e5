// stats-plot: draws one statistics series file of the server's log folder as a PNG, one
// line chart per value. Bad lines are left out with a message on standard error.
//   stats-plot log/playersLoggedOn-5.dat players.png [--mean]

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "plot_chart.h"
#include "series_file.h"

namespace {
// Prints the usage text to stdout for --help, and to stderr when the arguments are wrong.
void PrintUsage(FILE* out) {
    std::fprintf(out,
                 "Usage: stats-plot SERIES.dat OUT.png [--mean]\n"
                 "Draws a statistics series of the server's log folder (log/NAME-MINUTES.dat), one chart per\n"
                 "value over time. The charts show each interval's sum, or with --mean its mean per sample.\n");
}
}  // namespace

int main(int argc, char** argv) {
    std::string input, output;
    bool means = false;
    // Arguments may come in any order. The first plain argument is the input and the second the
    // output. A lone "-" counts as a plain argument, because only a dash followed by more text is
    // an option.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--mean") == 0) {
            means = true;
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            PrintUsage(stdout);
            return 0;
        } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
            std::fprintf(stderr, "stats-plot: unknown option '%s'\n", argv[i]);
            PrintUsage(stderr);
            return 2;
        } else if (input.empty()) {
            input = argv[i];
        } else if (output.empty()) {
            output = argv[i];
        } else {
            PrintUsage(stderr);
            return 2;
        }
    }
    // Checking the output is enough, because the input is always filled first.
    if (output.empty()) {
        PrintUsage(stderr);
        return 2;
    }
    std::ifstream file(input, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "stats-plot: cannot read '%s'\n", input.c_str());
        return 1;
    }
    // Reads the whole file in one piece; ReadSeriesText splits the lines and trims the '\r' of
    // CRLF endings.
    std::stringstream text;
    text << file.rdbuf();
    const SeriesFile series = ReadSeriesText(text.str(), input);
    // Skipped lines are reported, but they do not stop the plot.
    for (const std::string& message : series.skipped) std::fprintf(stderr, "stats-plot: %s\n", message.c_str());
    std::string error;
    if (!PlotSeries(series, means, output, error)) {
        std::fprintf(stderr, "stats-plot: %s: %s\n", input.c_str(), error.c_str());
        return 1;
    }
    // Reached only after PlotSeries succeeded, which needs at least one point, so front() is
    // valid.
    std::fprintf(stderr, "stats-plot: %zu points of %zu values drawn into %s\n", series.points.size(),
                 series.points.front().sums.size(), output.c_str());
    return 0;
}
