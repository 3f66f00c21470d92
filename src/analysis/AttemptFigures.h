#pragma once

#include "PushFigures.h"

#include <array>
#include <optional>
#include <span>

namespace qv::analysis {

// What the whole pushes of one attempt add up to; cut pushes are left out.
// A figure that cannot be had from the pushes there are is empty.
struct AttemptFigures {
    int32_t wholePushes = 0;
    std::optional<double> strokeRate; // pushes per minute, from the mean cycle
    std::array<std::optional<double>, kPushFigureCount> mean;
    std::array<std::optional<double>, kPushFigureCount> variation; // coefficient, %
    std::optional<double> peakTrend; // % of the mean peak force per 10 pushes, least squares
    // Mean of the odd pushes minus mean of the even ones (numbered from 1 in
    // the attempt, as the push table numbers them), in % of the mean: a skater
    // on the treadmill pushes with alternate legs.
    std::optional<double> peakBalance;
    std::optional<double> impulseBalance;

    const std::optional<double>& meanOf(PushFigure figure) const
    {
        return mean[std::size_t(figure)];
    }
};

AttemptFigures summarisePushes(std::span<const Push> pushes);

} // namespace qv::analysis
