#pragma once
// Draws a statistics series as a PNG: the title (series name and interval) on top, then one
// line chart per value, time along x with clock labels and the value along y with a scale.

#include <string>

#include "series_file.h"

inline constexpr int kPlotWidth = 1000;
inline constexpr int kPlotTitleHeight = 50;
inline constexpr int kPlotChartHeight = 250;  // per value
// The charts' lines: RGB 31, 119, 180.
inline constexpr double kPlotLineRed = 31 / 255.0, kPlotLineGreen = 119 / 255.0, kPlotLineBlue = 180 / 255.0;

inline int PlotHeight(size_t values) { return kPlotTitleHeight + static_cast<int>(values) * kPlotChartHeight; }

// Plots the sums, or the means when means is true. False with the reason in error when the
// series has no points or the file cannot be written.
bool PlotSeries(const SeriesFile& series, bool means, const std::string& pngPath, std::string& error);
