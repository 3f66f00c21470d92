#include "SpikeFilter.h"

#include <algorithm>
#include <cmath>

namespace qv::analysis {

namespace {

// Median of five without a sort: after ordering the pairs and their lows
// and highs, the lowest and highest of the first four can no longer be the
// middle one (bench/analysis: a sort of five per sample costs the analysis
// a third of its time budget).
float median5(float a, float b, float c, float d, float e)
{
    auto order = [](float& x, float& y) {
        const float low = std::min(x, y);
        y = std::max(x, y);
        x = low;
    };
    order(a, b);
    order(c, d);
    order(a, c);
    order(b, d);
    return std::max(std::min(b, c), std::min(std::max(b, c), e));
}

float shortMedian(std::span<const float> samples)
{
    std::vector<float> sorted(samples.begin(), samples.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted[(sorted.size() - 1) / 2];
}

} // namespace

void SpikeFilter::add(float force)
{
    raw_.push_back(force);
    if (raw_.size() > kDelay)
        computeUpTo(raw_.size() - kDelay);
}

void SpikeFilter::finish()
{
    computeUpTo(raw_.size());
}

void SpikeFilter::computeUpTo(std::size_t upTo)
{
    const std::size_t n = raw_.size();
    for (std::size_t i = median_.size(); i < upTo; ++i) {
        float median;
        if (i >= kDelay && i + kDelay < n) {
            median = median5(raw_[i - 2], raw_[i - 1], raw_[i], raw_[i + 1], raw_[i + 2]);
        } else {
            const std::size_t first = i - std::min(i, kDelay);
            const std::size_t last = std::min(n, i + kDelay + 1);
            median = shortMedian(std::span(raw_).subspan(first, last - first));
        }
        median_.push_back(std::fabs(raw_[i] - median) > spike_ ? median : raw_[i]);
    }
}

} // namespace qv::analysis
