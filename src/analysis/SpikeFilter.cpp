#include "SpikeFilter.h"

#include <algorithm>
#include <cmath>

namespace qv::analysis {

namespace {

// Median of five without a sort: after ordering the pairs and their lows
// and highs, the lowest and highest of the first four can no longer be the
// middle one.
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

void SpikeFilter::add(std::span<const float> force)
{
    raw_.insert(raw_.end(), force.begin(), force.end());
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
    median_.makeRoom(upTo, count_);
    const float* const raw = raw_.data();
    float* const out = median_.data();
    // Samples with two neighbours on either side, in one loop without the
    // ends' tests; the ends over the samples there are.
    const std::size_t first = std::max(count_, kDelay);
    const std::size_t last = std::min(upTo, n > kDelay ? n - kDelay : 0);
    auto edge = [&](std::size_t i) {
        const std::size_t from = i - std::min(i, kDelay);
        const std::size_t to = std::min(n, i + kDelay + 1);
        const float median = shortMedian(std::span(raw_).subspan(from, to - from));
        out[i] = std::fabs(raw[i] - median) > spike_ ? median : raw[i];
    };
    std::size_t i = count_;
    for (; i < std::min(first, upTo); ++i)
        edge(i);
    for (; i < last; ++i) {
        const float x = raw[i];
        // With both neighbours near, three of the five samples are, and so
        // is their median: no need to find it.
        if (std::fabs(x - raw[i - 1]) <= spike_ && std::fabs(x - raw[i + 1]) <= spike_) {
            out[i] = x;
            continue;
        }
        const float median = median5(raw[i - 2], raw[i - 1], x, raw[i + 1], raw[i + 2]);
        out[i] = std::fabs(x - median) > spike_ ? median : x;
    }
    for (; i < upTo; ++i)
        edge(i);
    count_ = std::max(count_, upTo);
}

} // namespace qv::analysis
