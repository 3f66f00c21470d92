/*
 * Builds a figure's trend. It first collects a point for each row that has a value, then walks
 * runs of consecutive points that fall on the same local calendar day. Because the rows come
 * sorted by time, each day is one run. Each run gives its count, mean and best, and the squared
 * deviations from each day's mean are pooled into one spread for the season.
 */
#include "Trend.h"

#include <cmath>
#include <ctime>

namespace qv::analysis {

namespace {

// The local calendar day of a test, as a number that grows with the date.
int32_t dayOf(int32_t testDateTime)
{
    // The day number is year × 10000 + month × 100 + day, so a later day always gives a larger
    // number. If localtime_r fails, it falls back to whole 86400-second periods, which is a
    // different scale.
    const std::time_t t = testDateTime;
    std::tm local {};
    if (::localtime_r(&t, &local) == nullptr)
        return testDateTime / 86400;
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

} // namespace

Trend computeTrend(std::span<const HistoryRow> rows, HistoryFigure figure)
{
    Trend trend;
    trend.figure = figure;
    for (const HistoryRow& row : rows)
        if (const std::optional<double> value = figureValue(row, figure))
            trend.points.push_back({ row.testDateTime, *value, row.file, row.attempt });

    double squares = 0.0;
    int32_t degrees = 0;
    for (std::size_t first = 0; first < trend.points.size();) {
        const int32_t day = dayOf(trend.points[first].testDateTime);
        std::size_t last = first + 1;
        while (last < trend.points.size() && dayOf(trend.points[last].testDateTime) == day)
            ++last;
        TrendDay summary;
        summary.attempts = int32_t(last - first);
        double sum = 0.0;
        summary.bestPoint = first;
        for (std::size_t i = first; i < last; ++i) {
            sum += trend.points[i].value;
            // The strict comparison keeps the first of equal values as the day's best.
            if (trend.points[i].value > trend.points[summary.bestPoint].value)
                summary.bestPoint = i;
        }
        summary.mean = sum / summary.attempts;
        summary.best = trend.points[summary.bestPoint].value;
        summary.testDateTime = trend.points[summary.bestPoint].testDateTime;
        for (std::size_t i = first; i < last; ++i)
            squares += std::pow(trend.points[i].value - summary.mean, 2);
        // A day of one attempt adds nothing to `degrees` or `squares`, so without a day of two or
        // more attempts `spread` stays empty.
        degrees += summary.attempts - 1;
        trend.days.push_back(summary);
        first = last;
    }
    if (degrees > 0)
        trend.spread = std::sqrt(squares / degrees);
    return trend;
}

} // namespace qv::analysis
