#include "PushFigures.h"

#include "SampleSums.h"

#include <algorithm>

namespace qv::analysis {

namespace {

constexpr double kSamplesPerSecond = 1000.0;
constexpr int32_t kRfdWindow = 10; // samples over which the steepest rise is measured

std::optional<double> steepestRise(std::span<const float> force, const PushSpan& s)
{
    // A push seen only falling (cut by the attempt's start) has no rise.
    if (s.end - s.onset < kRfdWindow || s.peak == s.onset)
        return std::nullopt;
    const float steepest = steepestRiseOf(
        force.subspan(std::size_t(s.onset), std::size_t(s.end - s.onset + 1)), kRfdWindow);
    return double(steepest) * kSamplesPerSecond / kRfdWindow;
}

// The rise over the first `window` ms from the onset, when the push lasts
// that long and its onset is in the attempt.
std::optional<double> earlyRise(std::span<const float> force, const PushSpan& s, int32_t window)
{
    if (s.cutAtStart || s.end - s.onset < window)
        return std::nullopt;
    return (double(force[std::size_t(s.onset + window)]) - force[std::size_t(s.onset)])
        * kSamplesPerSecond / window;
}

// The peak's force: the mean of the five samples around the highest, which
// a push's top barely bends, so the noise does not lift the figure.
double peakForce(std::span<const float> force, const PushSpan& s)
{
    const int32_t first = std::max(s.onset, s.peak - 2);
    const int32_t last = std::min(s.end, s.peak + 2);
    return sumOf(force.subspan(std::size_t(first), std::size_t(last - first + 1)))
        / double(last - first + 1);
}

} // namespace

double pushWork(const PushSpan& span, std::span<const float> force, std::span<const float> speedKmh)
{
    const double step = span.end > span.onset
        ? (double(span.baselineAfter) - span.baselineBefore) / (span.end - span.onset)
        : 0.0;
    double baseline = span.baselineBefore;
    double sum = 0.0;
    for (int32_t i = span.onset; i < span.end; ++i, baseline += step)
        sum += (force[std::size_t(i)] - baseline) * speedKmh[std::size_t(i - span.onset)];
    return sum / 3.6 / kSamplesPerSecond;
}

std::vector<Push> measurePushes(std::span<const PushSpan> spans, std::span<const float> force,
    std::span<const PushBelt> belt, double bodyWeightN)
{
    std::vector<Push> pushes;
    pushes.reserve(spans.size());
    for (std::size_t k = 0; k < spans.size(); ++k) {
        const PushSpan& s = spans[k];
        Push push { s, {} };
        auto set = [&push](PushFigure figure, std::optional<double> value) {
            push.figures[std::size_t(figure)] = value;
        };
        const int32_t samples = std::max(s.end - s.onset, 1);
        const double sum = sumOf(force.subspan(std::size_t(s.onset), std::size_t(samples)));
        // The baseline summed over the same samples: it moves in a straight line.
        const double under = samples * double(s.baselineBefore)
            + (s.end > s.onset ? (double(s.baselineAfter) - s.baselineBefore) * (samples - 1) / 2.0
                               : 0.0);
        const double peak = peakForce(force, s);
        const double netPeak = peak - s.baselineAt(s.peak);
        set(PushFigure::PushTime, s.end - s.onset);
        set(PushFigure::TimeToPeak, s.peak - s.onset);
        set(PushFigure::PeakForce, peak);
        set(PushFigure::MeanForce, sum / samples);
        set(PushFigure::Impulse, (sum - under) / kSamplesPerSecond);
        if (s.peak > s.onset)
            set(PushFigure::Rfd,
                (peak - force[std::size_t(s.onset)]) * kSamplesPerSecond / (s.peak - s.onset));
        set(PushFigure::PeakRfd, steepestRise(force, s));
        std::optional<double> cycle;
        if (!s.cutAtStart && k + 1 < spans.size())
            cycle = spans[k + 1].onset - s.onset;
        set(PushFigure::Cycle, cycle);
        set(PushFigure::MeanPower, belt[k].meanPower);
        set(PushFigure::NetPeak, netPeak);
        if (bodyWeightN > 0.0)
            set(PushFigure::NetPeakPerWeight, netPeak / bodyWeightN);
        set(PushFigure::Work, belt[k].work);
        if (cycle && *cycle > 0.0)
            set(PushFigure::CyclePower, belt[k].work * kSamplesPerSecond / *cycle);
        set(PushFigure::Rfd50, earlyRise(force, s, 50));
        set(PushFigure::Rfd100, earlyRise(force, s, 100));
        pushes.push_back(push);
    }
    return pushes;
}

} // namespace qv::analysis
