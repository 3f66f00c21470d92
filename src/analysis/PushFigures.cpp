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

} // namespace

std::vector<Push> measurePushes(std::span<const PushSpan> spans, std::span<const float> force,
    double baseline, std::span<const double> meanPower)
{
    std::vector<Push> pushes;
    pushes.reserve(spans.size());
    for (std::size_t k = 0; k < spans.size(); ++k) {
        const PushSpan& s = spans[k];
        Push push { s, {} };
        auto set = [&push](PushFigure figure, double value) {
            push.figures[std::size_t(figure)] = value;
        };
        const int32_t samples = std::max(s.end - s.onset, 1);
        const double sum = sumOf(force.subspan(std::size_t(s.onset), std::size_t(samples)));
        const double peak = force[std::size_t(s.peak)];
        set(PushFigure::PushTime, s.end - s.onset);
        set(PushFigure::TimeToPeak, s.peak - s.onset);
        set(PushFigure::PeakForce, peak);
        set(PushFigure::MeanForce, sum / samples);
        set(PushFigure::Impulse, (sum - baseline * samples) / kSamplesPerSecond);
        if (s.peak > s.onset)
            set(PushFigure::Rfd,
                (peak - force[std::size_t(s.onset)]) * kSamplesPerSecond / (s.peak - s.onset));
        push.figures[std::size_t(PushFigure::PeakRfd)] = steepestRise(force, s);
        if (!s.cutAtStart && k + 1 < spans.size())
            set(PushFigure::Cycle, spans[k + 1].onset - s.onset);
        set(PushFigure::MeanPower, meanPower[k]);
        pushes.push_back(push);
    }
    return pushes;
}

} // namespace qv::analysis
