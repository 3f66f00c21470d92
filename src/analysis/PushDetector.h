#pragma once

#include "GrowingArray.h"
#include "HumCanceller.h"
#include "PushDetection.h"
#include "PushDetectionSettings.h"
#include "SpikeFilter.h"

#include <cstdint>
#include <span>
#include <vector>

namespace qv::analysis {

// Finds the pushes of one attempt sample by sample, so a running test can
// show each push shortly after it ends and a saved attempt gives the same
// pushes as when it was recorded.
//
// Spikes are taken out first (SpikeFilter), then the mains hum
// (HumCanceller). The baseline is learnt from the first second (the densest
// band of the lower half, see findBaseline) and then follows the plate
// wherever no push is going on, as do the noise and the hum, so drift and a
// skater leaning between pushes move the baseline, not the edges. A rise above baseline + enter
// level starts a push; its onset is found by walking back while the force is above the edge level
// and still rising. It ends where it is back at the edge level or has stopped falling below the
// leave level. A push touching the next one (the force not back in between) ends at the lowest
// sample between them. Ripples (PushDetectionSettings) touching a push become part of it; other
// ripples are dropped. Each push is reported once the 40 ms after it have given the baseline it
// came back to, or the next rise has begun.
class PushDetector {
public:
    // `quantum` is the step of the signal (one raw unit in N);
    // `bodyWeightN` 0 when the measurement does not know it.
    PushDetector(const PushDetectionSettings& settings, double quantum, double bodyWeightN);

    void add(float force);
    void add(std::span<const float> force);
    // The attempt has ended: a push still going on is cut.
    void finish();

    // The pushes found so far, final, in order.
    const std::vector<PushSpan>& pushes() const { return pushes_; }
    // The force without spikes and hum, as far as it is known (two samples
    // behind, and nothing in the first second until the baseline is
    // learnt); the pushes' figures are taken from it.
    std::span<const float> filtered() const { return { clean_.data(), cleanCount_ }; }
    // The baseline and noise at the latest sample looked at.
    double baseline() const { return baseline_; }
    double noise() const;

private:
    struct Candidate {
        PushSpan span;
        bool ripple = false;
    };
    enum class State { Learning, Idle, Rising, Falling, Ignoring, Settling };

    void process(bool last);
    void makeRoom(std::size_t samples);
    void learn();
    void step(int32_t j);
    void idle(int32_t j, float f);
    void startRise(int32_t j);
    void complete(int32_t end, bool touching);
    void follow(int32_t j, float f);
    void emitGroup(float baselineAfter);
    void emit(PushSpan span);
    void join(PushSpan& into, const PushSpan& from) const;
    int32_t highest(int32_t from, int32_t to) const;
    int32_t lowest(int32_t from, int32_t to) const;
    bool isRipple(const PushSpan& span) const;
    void setLevels();

    PushDetectionSettings settings_;
    double quantum_;
    double bodyWeight_;
    SpikeFilter spikes_;
    HumCanceller hum_;
    // Sized ahead and filled up to `cleanCount_` (see process).
    GrowingArray<float> clean_;
    std::size_t cleanCount_ = 0;
    State state_ = State::Learning;
    int32_t next_ = 0; // first filtered sample not looked at
    int32_t latest_ = -1; // the sample being looked at

    double baseline_ = 0.0;
    double variance_ = 0.0;
    // Per sample looked at, the baseline and variance after it, so a rise
    // found late can take them from before its onset.
    struct Followed {
        float baseline;
        float variance;
    };
    GrowingArray<Followed> history_;

    int32_t followed_ = 0; // quiet samples the baseline has followed
    float enter_ = 0.0f;
    float leave_ = 0.0f;
    float edge_ = 0.0f;
    float flat_ = 0.0f;

    Candidate current_;
    int32_t fallStart_ = 0;
    std::vector<Candidate> group_; // touching candidates not reported yet
    int32_t settled_ = 0;
    double settleSum_ = 0.0;
    int32_t floor_ = 0; // where the last push ended

    std::vector<PushSpan> pushes_;
    std::vector<double> peaks_; // net peaks of the whole pushes, sorted
    std::vector<double> cycles_; // regular cycles, sorted
    int32_t referenceOnset_ = 0;
    Leg referenceLeg_ = Leg::Left;
};

// The pushes of a whole attempt's force in N, through a PushDetector.
std::vector<PushSpan> findPushes(std::span<const float> force,
    const PushDetectionSettings& settings, double quantum, double bodyWeightN,
    std::vector<float>* filtered = nullptr);

} // namespace qv::analysis
