#pragma once

#include "GrowingArray.h"

#include <span>
#include <vector>

namespace qv::analysis {

// The force without spikes of one or two samples (a loose cable, a stone
// under the belt), given two samples after the sample came in. A sample
// further than `spike` from the median of itself and its two neighbours on
// either side is replaced by that median; others stay as they are, so the
// noise stays white and a push's edges sharp (a median of every sample
// makes the noise come in runs, which moves the edges by several ms). At
// an attempt's ends the median is over the samples there are.
class SpikeFilter {
public:
    static constexpr std::size_t kDelay = 2;

    explicit SpikeFilter(float spike)
        : spike_(spike)
    {
    }

    void add(float force);
    void add(std::span<const float> force);
    // The attempt has ended: the last two samples come out.
    void finish();

    std::span<const float> filtered() const { return { median_.data(), count_ }; }

private:
    void computeUpTo(std::size_t upTo);

    float spike_;
    std::vector<float> raw_;
    GrowingArray<float> median_;
    std::size_t count_ = 0;
};

} // namespace qv::analysis
