/*
 * Renders a SeriesFile with cairo into one RGB image. PlotSeries finds the time range shared by
 * all points, paints a white surface with the bold title, then calls DrawChart once per value,
 * each chart stacked kPlotChartHeight below the one before. DrawChart picks its own value scale
 * from that value's lowest and highest point, but every chart uses the same time range, so their
 * grid columns line up. Value steps come from NiceStep and clock steps from TimeStep, and Text
 * aligns each label by its measured width.
 */
#include "plot_chart.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// Pixel distances from the edges of a chart's band to its plot frame, so the y labels and the time
// labels have room.
constexpr double kLeft = 90, kRight = 30, kTop = 34, kBottom = 46;  // a chart's margins
constexpr int kAimTicks = 6;

struct Scale {
    double low = 0, high = 1, step = 1;
};

// A round step (1, 2 or 5 times a power of ten) that splits range into about kAimTicks.
double NiceStep(double range) {
    // The step must be positive, which ValueScale ensures. Range 37 gives rough 6.17 and power 1;
    // factors 1, 2 and 5 fall short, so the step is 10. Range 120 gives rough 20 and power 10, so
    // the step is 20.
    const double rough = range / kAimTicks;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= rough) return factor * power;
    }
    return 10.0 * power;
}

Scale ValueScale(double low, double high) {
    // Example: values 3 to 47 give low 0 and step 10, so scale.high = ceil(49.35 / 10) * 10 = 50.
    low = std::min(low, 0.0);  // counts read best from zero
    if (high <= low) high = low + 1.0;
    Scale scale;
    scale.step = NiceStep(high - low);
    scale.low = std::floor(low / scale.step) * scale.step;
    // Headroom above the highest value, so a line at the top does not run along the frame.
    scale.high = std::ceil((high + (high - low) * 0.05) / scale.step) * scale.step;
    return scale;
}

// A clock step in seconds that splits the span into at most about 8 labels.
int64_t TimeStep(int64_t span) {
    // The first step giving at most 8 labels wins. A 5-hour span (18000 s) skips 1800 (10 labels)
    // and takes 3600 (5 labels). Past 8 times 30 days, the step becomes a multiple of 30 days.
    static const int64_t kSteps[] = {60,    120,   300,   600,    900,    1800,   3600,   7200,
                                     10800, 21600, 43200, 86400, 172800, 604800, 2592000};
    for (const int64_t step : kSteps) {
        if (span / step <= 8) return step;
    }
    return 2592000 * ((span / 2592000) / 8 + 1);
}

void Text(cairo_t* cr, double x, double y, const std::string& text, double alignX) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // alignX 0 starts the text at x, 0.5 centres it and 1 ends it at x. Subtracting x_bearing
    // removes the glyphs' own leading offset.
    cairo_move_to(cr, x - extents.width * alignX - extents.x_bearing, y);
    cairo_show_text(cr, text.c_str());
}

// A light grey grid line; leaves the dark text colour set for the label that follows.
void GridLine(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
}

std::string ValueText(double value, double step) {
    char text[32];
    // Whole steps, and zero, print without decimals. A smaller step gets just enough decimals to
    // show it: step 0.05 gives ceil(1.30) = 2, so "0.15". At most 6 decimals are used.
    if (step >= 1.0 || value == 0.0) {
        std::snprintf(text, sizeof text, "%.0f", value);
    } else {
        const int decimals = std::min(6, static_cast<int>(std::ceil(-std::log10(step))));
        std::snprintf(text, sizeof text, "%.*f", decimals, value);
    }
    return text;
}

void DrawChart(cairo_t* cr, const SeriesFile& series, size_t index, bool means, double top, int64_t firstTime,
               int64_t lastTime) {
    const double left = kLeft, right = kPlotWidth - kRight;
    const double plotTop = top + kTop, plotBottom = top + kPlotChartHeight - kBottom;
    const auto valueOf = [&](const SeriesPoint& point) { return means ? point.means[index] : point.sums[index]; };
    // PlotSeries has already rejected a series with no points, so front() exists.
    double low = valueOf(series.points.front()), high = low;
    for (const SeriesPoint& point : series.points) {
        low = std::min(low, valueOf(point));
        high = std::max(high, valueOf(point));
    }
    const Scale scale = ValueScale(low, high);
    const auto x = [&](int64_t time) {
        // PlotSeries widens a zero-length time range, so the divisor lastTime - firstTime is never
        // zero.
        return left + (right - left) * static_cast<double>(time - firstTime) / static_cast<double>(lastTime - firstTime);
    };
    const auto y = [&](double value) {
        return plotBottom - (plotBottom - plotTop) * (value - scale.low) / (scale.high - scale.low);
    };

    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_set_font_size(cr, 13);
    Text(cr, left, top + 22, "value " + std::to_string(index + 1) + (means ? " (mean per sample)" : " (sum)"), 0.0);

    // Grid and scale.
    cairo_set_font_size(cr, 11);
    cairo_set_line_width(cr, 1);
    // Half a step of slack keeps floating-point drift from dropping the top grid line.
    for (double value = scale.low; value <= scale.high + scale.step / 2; value += scale.step) {
        // Rounding and then adding 0.5 puts a 1-pixel line on a pixel centre, so it is drawn sharp
        // rather than smeared over two rows.
        const double row = std::round(y(value)) + 0.5;
        GridLine(cr, left, row, right, row);
        Text(cr, left - 8, row + 4, ValueText(value, scale.step), 1.0);
    }
    const int64_t step = TimeStep(lastTime - firstTime);
    const bool withDate = lastTime - firstTime >= 20 * 3600 || step >= 86400;
    // Rounds firstTime up to a multiple of step counted from the epoch. With firstTime 10:17 and a
    // step of 3600, the first tick is 11:00.
    const int64_t firstTick = (firstTime + step - 1) / step * step;
    for (int64_t time = firstTick; time <= lastTime; time += step) {
        const double column = std::round(x(time)) + 0.5;
        GridLine(cr, column, plotTop, column, plotBottom);
        // The date on every label over a long span, else on the first and at midnight.
        const bool date = withDate || time == firstTick || time % 86400 == 0;
        Text(cr, column, plotBottom + 16, TimeLabel(time, date), 0.5);
    }
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    cairo_rectangle(cr, left + 0.5, plotTop + 0.5, right - left - 1, plotBottom - plotTop - 1);
    cairo_stroke(cr);

    // The line, and a dot on each point while they are few enough to tell apart.
    cairo_set_source_rgb(cr, kPlotLineRed, kPlotLineGreen, kPlotLineBlue);
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (size_t i = 0; i < series.points.size(); ++i) {
        const SeriesPoint& point = series.points[i];
        (i == 0 ? cairo_move_to : cairo_line_to)(cr, x(point.time), y(valueOf(point)));
    }
    cairo_stroke(cr);
    // Above 60 points the dots would overlap, so only the line is drawn.
    if (series.points.size() <= 60) {
        for (const SeriesPoint& point : series.points) {
            cairo_arc(cr, x(point.time), y(valueOf(point)), 3.5, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    }
}
}  // namespace

bool PlotSeries(const SeriesFile& series, bool means, const std::string& pngPath, std::string& error) {
    if (series.points.empty()) {
        error = "no statistics lines to plot";
        return false;
    }
    const size_t values = series.points.front().sums.size();
    int64_t firstTime = series.points.front().time, lastTime = firstTime;
    for (const SeriesPoint& point : series.points) {
        firstTime = std::min(firstTime, point.time);
        lastTime = std::max(lastTime, point.time);
    }
    if (lastTime == firstTime) {  // one point (or all at one time): half an interval either side
        // Half an interval is minutes * 30 seconds, with at least 60 s, which also covers an
        // interval of 0.
        const int64_t half = std::max<int64_t>(60, series.minutes * 30);
        firstTime -= half;
        lastTime += half;
    }

    // The height grows with the number of values: 3 values give 50 + 3 * 250 = 800 pixels.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kPlotWidth, PlotHeight(values));
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);

    std::string title = series.name;
    if (series.minutes > 0) title += ", every " + std::to_string(series.minutes) + " minutes";
    title += means ? " (means)" : " (sums)";
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 18);
    Text(cr, kPlotWidth / 2.0, 32, title, 0.5);
    // Switches back to the normal weight so that the chart labels drawn by DrawChart are not bold.
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);

    for (size_t i = 0; i < values; ++i) {
        DrawChart(cr, series, i, means, kPlotTitleHeight + static_cast<double>(i) * kPlotChartHeight, firstTime, lastTime);
    }
    // The context is released first; the surface stays alive until the PNG has been written.
    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(surface, pngPath.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + pngPath + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}
