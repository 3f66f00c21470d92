/*
 * Learns the mains hum of a force signal as one level per phase of the sample index within a mains
 * period, taken from quiet stretches. periodOf sets the period in samples; Off gives 0, which
 * makes start do nothing. recentre turns the learnt levels into offsets about their mean.
 */
#include "HumCanceller.h"

#include <algorithm>

namespace qv::analysis {

namespace {

uint32_t periodOf(Mains mains)
{
    switch (mains) {
    case Mains::Hz50:
        return 20;
    case Mains::Hz60:
        return 50;
    case Mains::Off:
        break;
    }
    return 0;
}

} // namespace

HumCanceller::HumCanceller(Mains mains)
    : period_(periodOf(mains))
    , inverse_(period_ == 0 ? 0.0 : 1.0 / double(period_))
    , level_(period_)
    , centred_(period_)
{
}

void HumCanceller::recentre()
{
    for (uint32_t p = 0; p < period_; ++p)
        centred_[p] = float(level_[p] - mean_);
}

void HumCanceller::start(std::span<const float> force, std::span<const bool> quiet)
{
    // With fewer than two periods of force, the levels are left as they were.
    if (period_ == 0 || force.size() < 2 * period_)
        return;
    std::vector<double> prefix(force.size() + 1);
    for (std::size_t i = 0; i < force.size(); ++i)
        prefix[i + 1] = prefix[i] + force[i];
    std::vector<double> sums(period_);
    std::vector<int32_t> counts(period_);
    const std::size_t before = period_ / 2;
    // Each quiet sample adds its deviation from the mean of the period_ samples around it to its
    // phase i % period_. With period 20, i starts at 10, and sample 10's window is samples 0..19.
    // quiet must be at least as long as force.
    for (std::size_t i = before; i + period_ - before <= force.size(); ++i) {
        if (!quiet[i])
            continue;
        const double mean = (prefix[i - before + period_] - prefix[i - before]) / double(period_);
        sums[i % period_] += force[i] - mean;
        ++counts[i % period_];
    }
    // start does not call recentre, so centred_ reflects these levels only after recentre runs.
    mean_ = 0.0;
    for (std::size_t p = 0; p < period_; ++p) {
        // A phase with no quiet sample gets level 0.
        level_[p] = counts[p] > 0 ? sums[p] / counts[p] : 0.0;
        mean_ += level_[p] / double(period_);
    }
}

} // namespace qv::analysis
