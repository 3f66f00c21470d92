#include "AttemptFigures.h"

#include <cmath>
#include <vector>

namespace qv::analysis {

namespace {

struct Series {
    std::vector<double> x; // push number, from 1
    std::vector<double> y;

    void add(std::size_t number, double value)
    {
        x.push_back(double(number));
        y.push_back(value);
    }
    double mean() const
    {
        double sum = 0.0;
        for (const double v : y)
            sum += v;
        return sum / double(y.size());
    }
};

Series wholeSeries(std::span<const Push> pushes, PushFigure figure, int parity = -1)
{
    Series series;
    for (std::size_t i = 0; i < pushes.size(); ++i) {
        const std::optional<double>& value = pushes[i][figure];
        if (!pushes[i].span.cut() && value && (parity < 0 || int((i + 1) % 2) == parity))
            series.add(i + 1, *value);
    }
    return series;
}

std::optional<double> variation(const Series& s, double mean)
{
    if (s.y.size() < 2 || mean == 0.0)
        return std::nullopt;
    double squares = 0.0;
    for (const double v : s.y)
        squares += (v - mean) * (v - mean);
    return 100.0 * std::sqrt(squares / double(s.y.size() - 1)) / std::fabs(mean);
}

std::optional<double> trendPer10(const Series& s, double mean)
{
    if (s.y.size() < 2 || mean == 0.0)
        return std::nullopt;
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
    return 100.0 * 10.0 * (sxy / sxx) / mean;
}

std::optional<double> balance(std::span<const Push> pushes, PushFigure figure, double mean)
{
    const Series odd = wholeSeries(pushes, figure, 1);
    const Series even = wholeSeries(pushes, figure, 0);
    if (odd.y.empty() || even.y.empty() || mean == 0.0)
        return std::nullopt;
    return 100.0 * (odd.mean() - even.mean()) / mean;
}

} // namespace

AttemptFigures summarisePushes(std::span<const Push> pushes)
{
    AttemptFigures figures;
    for (const Push& push : pushes)
        figures.wholePushes += push.span.cut() ? 0 : 1;
    for (std::size_t f = 0; f < kPushFigureCount; ++f) {
        const Series series = wholeSeries(pushes, PushFigure(f));
        if (series.y.empty())
            continue;
        const double mean = series.mean();
        figures.mean[f] = mean;
        figures.variation[f] = variation(series, mean);
    }
    if (const auto& cycle = figures.meanOf(PushFigure::Cycle); cycle && *cycle > 0.0)
        figures.strokeRate = 60000.0 / *cycle;
    if (const auto& peak = figures.meanOf(PushFigure::PeakForce)) {
        figures.peakTrend = trendPer10(wholeSeries(pushes, PushFigure::PeakForce), *peak);
        figures.peakBalance = balance(pushes, PushFigure::PeakForce, *peak);
    }
    if (const auto& impulse = figures.meanOf(PushFigure::Impulse))
        figures.impulseBalance = balance(pushes, PushFigure::Impulse, *impulse);
    return figures;
}

} // namespace qv::analysis
