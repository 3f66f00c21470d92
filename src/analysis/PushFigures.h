#pragma once

#include "PushDetection.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace qv::analysis {

// The figures of one push, in the order the push table lists them. Forces
// are taken from the filtered force (see ForceFilter), so hum and spikes
// move none of them.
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
    NetPeak, // N, peak force above the baseline
    NetPeakPerWeight, // body weights, when the measurement has one
    Work, // J, force above the baseline times belt speed over the push
    CyclePower, // W, the push's work over its cycle
    Rfd50, // N/s, over the first 50 ms from the onset
    Rfd100, // N/s, over the first 100 ms
};
inline constexpr std::size_t kPushFigureCount = 15;

// A figure that does not exist (the last push's cycle, the rates of rise of
// a push that peaks at its first sample or is too short, the body weight
// share without a body weight) is empty.
using PushFigures = std::array<std::optional<double>, kPushFigureCount>;

struct Push {
    PushSpan span;
    PushFigures figures;

    const std::optional<double>& operator[](PushFigure figure) const
    {
        return figures[std::size_t(figure)];
    }
};

// What a push's figures need of the belt, one per span: the mean power
// over samples onset .. end - 1 and the work over them.
struct PushBelt {
    double meanPower = 0.0;
    double work = 0.0;
};

// The figures of each push of an attempt sampled at 1000 per second, from
// the filtered force; cut pushes get their figures over the part the
// attempt holds, except a cycle or a rise from a push whose onset is
// unknown. `bodyWeightN` is 0 when unknown.
std::vector<Push> measurePushes(std::span<const PushSpan> spans, std::span<const float> force,
    std::span<const PushBelt> belt, double bodyWeightN);

// The work of a push: its force above the baseline times the belt's speed
// (km/h, one per sample from the onset) summed over onset .. end - 1, in J.
double pushWork(
    const PushSpan& span, std::span<const float> force, std::span<const float> speedKmh);

} // namespace qv::analysis
