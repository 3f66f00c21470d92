#pragma once

#include "PushDetection.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace qv::analysis {

// The figures of one push, in the order the push table lists them.
enum class PushFigure : std::size_t {
    PushTime, // ms, onset to end
    TimeToPeak, // ms, onset to peak
    PeakForce, // N
    MeanForce, // N, over the push
    Impulse, // N s, above the baseline
    Rfd, // N/s, onset to peak
    PeakRfd, // N/s, the steepest rise over any 10 ms
    Cycle, // ms, to the next push's onset
    MeanPower, // W, over the push
};
inline constexpr std::size_t kPushFigureCount = 9;

// A figure that does not exist (the last push's cycle, the rates of rise of
// a push that peaks at its first sample or lasts under 10 ms) is empty.
using PushFigures = std::array<std::optional<double>, kPushFigureCount>;

struct Push {
    PushSpan span;
    PushFigures figures;

    const std::optional<double>& operator[](PushFigure figure) const
    {
        return figures[std::size_t(figure)];
    }
};

// The figures of each push of an attempt sampled at 1000 per second.
// `power` holds the mean power over each push's samples onset .. end - 1,
// one per span; cut pushes get their figures over the part the attempt
// holds, except a cycle from a push whose onset is unknown.
std::vector<Push> measurePushes(std::span<const PushSpan> spans, std::span<const float> force,
    double baseline, std::span<const double> meanPower);

} // namespace qv::analysis
