#pragma once

#include <span>

namespace qv::analysis {

struct Baseline {
    double level = 0.0;
    double noise = 0.0; // standard deviation of the samples averaged into `level`
};

// The force the skater puts on the plate between pushes, in the unit of
// `force`. `quantum` is the step of the signal (one raw unit in N), which
// sets how wide the noise around the baseline can be.
//
// The baseline is the level where the lower half of the attempt's samples
// crowds most: between pushes the force stays flat, so its samples pile up
// in a narrow band, while a push passes through every level quickly. The
// samples are counted in a histogram; among the levels at or below the
// median, the band of `bandWidth(quantum)` holding the most samples wins and
// the baseline is the mean of the samples inside it (every fourth sample
// serves). Unlike a low percentile this is not pulled down by noise, and
// unlike the minimum not by one spike; unlike the weighed body weight it
// follows a skater who leans on a handrail between pushes. The spread of
// the same samples is the noise.
Baseline findBaseline(std::span<const float> force, double quantum);

// The width of the band the baseline is averaged over: 10 N, or 8 raw units
// of a coarser signal.
double bandWidth(double quantum);

} // namespace qv::analysis
