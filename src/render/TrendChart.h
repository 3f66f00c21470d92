#pragma once

#include "Surface.h"

#include "analysis/Trend.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace qv::render {

struct TrendChartInput {
    const analysis::Trend* trend = nullptr;
    std::string subjectName;
    // How the figures were found, e.g. analysis::detectionStamp(...): the
    // program version and the push detection levels.
    std::string stamp;
};

// Where a chart put its dates and values: the plot and its axes' ends.
struct TrendScale {
    Rect plot;
    int64_t firstTime = 0;
    int64_t lastTime = 1;
    double valueMin = 0.0;
    double valueMax = 1.0;

    int x(int64_t time) const;
    int y(double value) const;
};

// Paper rectangle of the trend on its page.
inline constexpr Rect kPaperTrendRect { 0, 0, 1800, -1400 };

// The trend of one figure in `rect`: the figure and the subject as title,
// every attempt a dot, each test day's best attempt joined by a line, the
// band of each day's mean plus and minus the typical spread, value and time
// axes, and the stamp under them. The same drawing serves the window, the
// printer and PDF. Returns where it put the dates and values.
TrendScale drawTrendChart(Surface& surface, const Rect& rect, const TrendChartInput& input);

// The printed page: the chart on the page's width.
TrendScale drawTrendPage(Surface& paper, const TrendChartInput& input);

// The index into trend.points of the dot nearest to (x, y) that lies within
// `radius` of it; empty when there is none.
std::optional<std::size_t> trendPointAt(
    const analysis::Trend& trend, const TrendScale& scale, int x, int y, int radius);

} // namespace qv::render
