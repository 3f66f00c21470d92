#pragma once

#include "StepStatus.h"
#include "UnitWatch.h"

#include "core/AcquisitionControl.h"
#include "core/SampleStore.h"

#include <cstdint>

namespace qv::link {
class UnitLink;
}

namespace qv::procedures {

// What a calibration step and the weighing share: the unit records a fixed
// number of pairs into one slot of a scratch store, and the step's value is
// the mean of a window of them. A silent unit is waited for (the caller
// decides how long); an unplugged one ends the capture.
class CaptureStep {
public:
    enum class Channel { Force, Speed };

    CaptureStep(link::UnitLink& link, core::AcquisitionControl& block, core::SampleStore& store);
    ~CaptureStep();
    CaptureStep(const CaptureStep&) = delete;
    CaptureStep& operator=(const CaptureStep&) = delete;

    // Opens the unit until `samples` pairs, less `offset` on channel 1, are
    // stored into `slot`. False, with nothing changed, when a capture runs
    // or the unit cannot be opened.
    bool start(int32_t samples, int32_t offset, int32_t slot);
    // `Done` once the pairs are stored, `Failed` when the unit was
    // unplugged; either closes the unit.
    StepTick tick();
    // Ends a running capture.
    void stop();

    bool running() const { return running_; }
    int32_t progress() const { return progress_; }
    bool unitLost() const { return unitLost_; }
    // Sum of `count` captured values of `channel` from position `first`.
    int64_t sum(Channel channel, int32_t first, int32_t count) const;
    // Largest less smallest of `count` captured values from position `first`.
    int32_t spread(Channel channel, int32_t first, int32_t count) const;

private:
    link::UnitLink& link_;
    core::AcquisitionControl& block_;
    core::SampleStore& store_;
    UnitWatch watch_;
    int32_t samples_ = 0;
    int32_t progress_ = 0;
    bool running_ = false;
    bool unitLost_ = false;
};

} // namespace qv::procedures
