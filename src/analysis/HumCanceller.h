#pragma once

#include "PushDetectionSettings.h"

#include <cstdint>
#include <span>
#include <vector>

namespace qv::analysis {

// The mains hum on the plate, learnt where the plate is quiet and taken out
// everywhere. The hum repeats every period (20 samples at 50 Hz, 50 at
// 60 Hz: three periods), harmonics and all, so its mean at each phase of
// the period is the hum; subtracting it leaves a push's edges as sharp as
// they were, where a mean over a period would blur them by 10 ms.
class HumCanceller {
public:
    explicit HumCanceller(Mains mains);

    // The hum at sample `i`.
    float at(int32_t i) const
    {
        return period_ == 0 ? 0.0f
                            : float(level_[std::size_t(i) % period_] - sum_ / double(period_));
    }
    // `above`: the quiet plate's force at sample `i` above its baseline.
    void learn(int32_t i, double above);
    // The first estimate, from the quiet samples of a stretch starting at
    // sample 0: the force above its mean over a period around it.
    void start(std::span<const float> force, std::span<const bool> quiet);

    std::size_t period() const { return period_; }

private:
    std::size_t period_;
    std::vector<double> level_;
    double sum_ = 0.0;
};

} // namespace qv::analysis
