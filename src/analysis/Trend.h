#pragma once

#include "HistoryTable.h"
#include "SubjectHistory.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace qv::analysis {

// One attempt's value of the figure.
struct TrendPoint {
    int32_t testDateTime = 0;
    double value = 0.0;
    std::filesystem::path file;
    int32_t attempt = 1; // counted from 1
};

// One test day (a local calendar day, as the register's dated folders).
struct TrendDay {
    int32_t testDateTime = 0; // of the day's best attempt
    double best = 0.0;
    double mean = 0.0;
    int32_t attempts = 0;
    std::size_t bestPoint = 0; // index into Trend::points
};

// A figure over a season: every attempt, the best of each day, and the
// spread a skater's attempts of one day typically have.
struct Trend {
    HistoryFigure figure = HistoryFigure::Power;
    std::vector<TrendPoint> points; // by date, then file, then attempt
    std::vector<TrendDay> days; // by date
    // Pooled within-day standard deviation: the root of the squared
    // deviations of every attempt from its day's mean, summed over the
    // season, over the sum of (attempts of the day - 1). Empty without a day
    // of two attempts or more.
    std::optional<double> spread;
};

// The trend of `figure` in `rows` (sorted as readHistory sorts them); rows
// without a value of the figure are left out. A day's best attempt is its
// highest value: every figure of the history is better higher, or (pushes,
// stroke rate) says most when it is highest.
Trend computeTrend(std::span<const HistoryRow> rows, HistoryFigure figure);

} // namespace qv::analysis
