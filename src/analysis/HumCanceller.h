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
        return period_ == 0 ? 0.0f : float(level_[uint32_t(i) % period_] - mean());
    }
    // The hum at the sample after the one asked last, from sample 0: a
    // phase that steps on, with no division per sample, and the levels
    // taken as learnt at the period's start (a fifth of analysis_bench went
    // to the hum when each sample waited for the last one learnt).
    float next()
    {
        if (period_ == 0)
            return 0.0f;
        if (cursor_ == 0)
            recentre();
        const float hum = centred_[cursor_];
        cursor_ = cursor_ + 1 == period_ ? 0 : cursor_ + 1;
        return hum;
    }
    // `above`: the quiet plate's force at sample `i` above its baseline.
    void learn(int32_t i, double above)
    {
        learnAt(period_ == 0 ? 0 : uint32_t(i) % period_, above);
    }
    // The same for the sample next() gave last, without a division.
    void learnLatest(double above) { learnAt(cursor_ == 0 ? period_ - 1 : cursor_ - 1, above); }
    // The first estimate, from the quiet samples of a stretch starting at
    // sample 0: the force above its mean over a period around it.
    void start(std::span<const float> force, std::span<const bool> quiet);

    uint32_t period() const { return period_; }

private:
    void learnAt(uint32_t phase, double above)
    {
        if (period_ == 0)
            return;
        double& level = level_[phase];
        const double change = kFollow * (above - level);
        level += change;
        mean_ += change * inverse_;
    }
    void recentre();
    double mean() const { return mean_; }

    // Each phase is seen once a period: over some 20 periods (0.4 s at
    // 50 Hz) the estimate follows a hum that changes, and averages the
    // noise away.
    static constexpr double kFollow = 1.0 / 20.0;

    uint32_t period_;
    uint32_t cursor_ = 0;
    double inverse_; // of the period
    std::vector<double> level_;
    double mean_ = 0.0; // of the levels, which hold no steady force
    std::vector<float> centred_; // the levels less their mean
};

} // namespace qv::analysis
