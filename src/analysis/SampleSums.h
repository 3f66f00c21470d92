#pragma once

#include <algorithm>
#include <array>
#include <span>

namespace qv::analysis {

// Sum of a run of samples. Four running sums instead of one: each addition
// then waits for the one four samples back, not the one before, so a
// push's samples add up several times faster.
inline double sumOf(std::span<const float> samples)
{
    std::array<double, 4> sums {};
    std::size_t i = 0;
    for (; i + 4 <= samples.size(); i += 4)
        for (std::size_t lane = 0; lane < 4; ++lane)
            sums[lane] += samples[i + lane];
    for (; i < samples.size(); ++i)
        sums[0] += samples[i];
    return (sums[0] + sums[1]) + (sums[2] + sums[3]);
}

// The largest rise over `window` samples in the run (at least one
// window long), kept in four lanes for the same reason.
inline float steepestRiseOf(std::span<const float> samples, std::size_t window)
{
    const std::size_t starts = samples.size() - window;
    std::array<float, 4> best;
    best.fill(samples[window] - samples[0]);
    std::size_t i = 0;
    for (; i + 4 <= starts + 1; i += 4)
        for (std::size_t lane = 0; lane < 4; ++lane)
            best[lane] = std::max(best[lane], samples[i + lane + window] - samples[i + lane]);
    for (; i <= starts; ++i)
        best[0] = std::max(best[0], samples[i + window] - samples[i]);
    return std::max(std::max(best[0], best[1]), std::max(best[2], best[3]));
}

} // namespace qv::analysis
