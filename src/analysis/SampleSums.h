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

// The largest rise over `window` samples in the run (more than one
// window long).
inline float steepestRiseOf(std::span<const float> samples, std::size_t window)
{
    float best = samples[window] - samples[0];
    for (std::size_t i = 1; i + window < samples.size(); ++i)
        best = std::max(best, samples[i + window] - samples[i]);
    return best;
}

} // namespace qv::analysis
