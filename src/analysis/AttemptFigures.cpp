/*
 * Sums up one attempt's pushes. For each figure it collects a Series of (x, y) points, skipping
 * cut pushes and pushes lacking that figure. From these come the mean, the coefficient of
 * variation, a least-squares trend and the left-minus-right balance. The cycle times of
 * consecutive pushes give the stroke rate and the median cycle. A value stays empty when too few
 * points or a zero mean leave it undefined.
 */
#include "AttemptFigures.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qv::analysis {

namespace {

// Bands in percent, used by asymmetryBand on the size of a balance.
constexpr double kSymmetricBand = 10.0;
constexpr double kUnevenBand = 15.0;

struct Series {
    std::vector<double> x;
    std::vector<double> y;

    void add(double at, double value)
    {
        x.push_back(at);
        y.push_back(value);
    }
    // An empty series gives 0/0, so each caller here checks for an empty or short series first.
    double mean() const
    {
        double sum = 0.0;
        for (const double v : y)
            sum += v;
        return sum / double(y.size());
    }
};

enum class Along { Number, Seconds };

// A figure of the whole pushes, of one leg or of both, against the push's
// number (from 1) or its onset in seconds.
Series wholeSeries(std::span<const Push> pushes, PushFigure figure,
    std::optional<Leg> leg = std::nullopt, Along along = Along::Number)
{
    Series series;
    for (std::size_t i = 0; i < pushes.size(); ++i) {
        const std::optional<double>& value = pushes[i][figure];
        if (pushes[i].span.cut() || !value || (leg && pushes[i].span.leg != *leg))
            continue;
        // x is the push's place in the whole list, cut pushes included, so gaps stay as gaps; an
        // onset of 2500 ms gives x = 2.5.
        series.add(along == Along::Number ? double(i + 1) : pushes[i].span.onset / 1000.0, *value);
    }
    return series;
}

std::optional<double> variation(const Series& s)
{
    if (s.y.size() < 2)
        return std::nullopt;
    const double mean = s.mean();
    if (mean == 0.0)
        return std::nullopt;
    double squares = 0.0;
    for (const double v : s.y)
        squares += (v - mean) * (v - mean);
    // Sample standard deviation (n - 1) in % of the mean's size: y {90, 110} has mean 100, squares
    // 200, sqrt(200) ≈ 14.1, so 14.1 %.
    return 100.0 * std::sqrt(squares / double(s.y.size() - 1)) / std::fabs(mean);
}

std::optional<double> trendPer10(const Series& s)
{
    if (s.y.size() < 2)
        return std::nullopt;
    const double mean = s.mean();
    double xMean = 0.0;
    for (const double v : s.x)
        xMean += v;
    xMean /= double(s.x.size());
    double sxy = 0.0;
    double sxx = 0.0;
    for (std::size_t i = 0; i < s.x.size(); ++i) {
        sxy += (s.x[i] - xMean) * (s.y[i] - mean);
        sxx += (s.x[i] - xMean) * (s.x[i] - xMean);
    }
    if (mean == 0.0 || sxx == 0.0)
        return std::nullopt;
    // Slope per unit of x, times 10, in % of the mean: x {1, 2, 3}, y {100, 98, 96} gives a slope
    // of -2 and a trend of -20 %.
    return 100.0 * 10.0 * (sxy / sxx) / mean;
}

std::optional<double> balance(std::span<const Push> pushes, PushFigure figure)
{
    const Series left = wholeSeries(pushes, figure, Leg::Left);
    const Series right = wholeSeries(pushes, figure, Leg::Right);
    if (left.y.empty() || right.y.empty())
        return std::nullopt;
    // Left mean 110 and right mean 90 give both = 100 and a balance of +20 %.
    const double both = (left.mean() + right.mean()) / 2.0;
    if (both == 0.0)
        return std::nullopt;
    return 100.0 * (left.mean() - right.mean()) / both;
}

} // namespace

std::string wholePushesText(int32_t count)
{
    return std::to_string(count) + (count == 1 ? " whole push" : " whole pushes");
}

AsymmetryBand asymmetryBand(double percent)
{
    const double size = std::fabs(percent);
    // Only the size counts: 12 gives Watch, -15 gives Uneven, and 9.9 gives Even.
    return size >= kUnevenBand   ? AsymmetryBand::Uneven
        : size >= kSymmetricBand ? AsymmetryBand::Watch
                                 : AsymmetryBand::Even;
}

AttemptFigures summarisePushes(std::span<const Push> pushes)
{
    AttemptFigures figures;
    for (const Push& push : pushes)
        figures.wholePushes += push.span.cut() ? 0 : 1;
    if (!pushes.empty())
        figures.firstLeg = pushes.front().span.leg;
    for (std::size_t f = 0; f < kPushFigureCount; ++f) {
        const Series series = wholeSeries(pushes, PushFigure(f));
        if (series.y.empty())
            continue;
        figures.mean[f] = series.mean();
        figures.variation[f] = variation(series);
        figures.variationLeft[f] = variation(wholeSeries(pushes, PushFigure(f), Leg::Left));
        figures.variationRight[f] = variation(wholeSeries(pushes, PushFigure(f), Leg::Right));
    }
    double cycleTime = 0.0;
    int32_t strokes = 0;
    std::vector<double> cycles;
    // The last push is never taken, since its strokes would come from a following push; a cycle's
    // strokes are counted on the push that ends it.
    for (std::size_t i = 0; i + 1 < pushes.size(); ++i) {
        const auto& cycle = pushes[i][PushFigure::Cycle];
        if (pushes[i].span.cut() || !cycle)
            continue;
        cycleTime += *cycle;
        strokes += pushes[i + 1].span.strokes;
        cycles.push_back(*cycle);
    }
    // Cycles of 1000 and 1100 ms whose next pushes count 1 and 2 strokes give 3 × 60000 / 2100 ≈
    // 85.7 per minute.
    if (cycleTime > 0.0 && strokes > 0)
        figures.strokeRate = 60000.0 * strokes / cycleTime;
    if (!cycles.empty()) {
        // With an even count this takes the upper of the two middle values: {800, 900, 1000, 1100}
        // gives 1000, not 950.
        const auto middle = cycles.begin() + std::ptrdiff_t(cycles.size() / 2);
        std::nth_element(cycles.begin(), middle, cycles.end());
        figures.medianCycle = *middle;
    }
    // The same net-peak fade measured two ways: per push number and per onset time.
    figures.peakTrend = trendPer10(wholeSeries(pushes, PushFigure::NetPeak));
    figures.peakTrendPer10s
        = trendPer10(wholeSeries(pushes, PushFigure::NetPeak, std::nullopt, Along::Seconds));
    figures.peakBalance = balance(pushes, PushFigure::NetPeak);
    figures.impulseBalance = balance(pushes, PushFigure::Impulse);
    return figures;
}

} // namespace qv::analysis
