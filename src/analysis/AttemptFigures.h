#pragma once

#include "PushFigures.h"

#include <array>
#include <optional>
#include <span>
#include <string>

namespace qv::analysis {

using FigureValues = std::array<std::optional<double>, kPushFigureCount>;

// How far apart the legs are: under 10 %, 10 to 15 %, 15 % or more (the
// bands coaches use for a side to work on).
enum class AsymmetryBand { Even, Watch, Uneven };
AsymmetryBand asymmetryBand(double percent);

// "1 whole push", "12 whole pushes".
std::string wholePushesText(int32_t count);

// What the whole pushes of one attempt add up to; cut pushes are left out.
// A figure that cannot be had from the pushes there are is empty.
struct AttemptFigures {
    int32_t wholePushes = 0;
    // Pushes per minute: strokes over the time of the cycles, so a missed
    // push's long cycle counts as the two strokes it spans.
    std::optional<double> strokeRate;
    std::optional<double> medianCycle; // ms
    FigureValues mean;
    FigureValues variation; // coefficient, %
    FigureValues variationLeft; // the same over one leg's pushes
    FigureValues variationRight;
    // The fade: the net peak's least-squares slope in % of its mean, per
    // 10 pushes and per 10 s.
    std::optional<double> peakTrend;
    std::optional<double> peakTrendPer10s;
    // The leg of the attempt's first push, as the operator set it.
    std::optional<Leg> firstLeg;
    // Left minus right in % of the two legs' mean (net peak force, impulse).
    std::optional<double> peakBalance;
    std::optional<double> impulseBalance;

    const std::optional<double>& meanOf(PushFigure figure) const
    {
        return mean[std::size_t(figure)];
    }
};

AttemptFigures summarisePushes(std::span<const Push> pushes);

} // namespace qv::analysis
