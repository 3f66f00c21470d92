#pragma once

#include <algorithm>
#include <numeric>
#include <span>

namespace qv::analysis {

// Sum of a run of samples, in double so a long push loses nothing.
inline double sumOf(std::span<const float> samples)
{
    return std::accumulate(samples.begin(), samples.end(), 0.0);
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
