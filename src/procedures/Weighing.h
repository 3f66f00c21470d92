#pragma once

#include "CaptureStep.h"
#include "StepStatus.h"

#include "core/Workspace.h"

#include <cstdint>

namespace qv::link {
class UnitLink;
}

namespace qv::procedures {

// The weighing of the power dialog: 2020 samples of the subject standing
// still on the plate; the mean of positions 10 to 2009 gives `bodyWeight`.
// A silent unit is waited for as long as the operator likes; an unplugged
// one ends the weighing with "Error".
class Weighing {
public:
    static constexpr int kTickMs = 50;
    static constexpr int32_t kSamples = 2020;
    static constexpr int32_t kFirstAveraged = 10;
    static constexpr int32_t kAveraged = 2000;

    Weighing(core::Workspace& workspace, link::UnitLink& link);
    ~Weighing();
    Weighing(const Weighing&) = delete;
    Weighing& operator=(const Weighing&) = delete;

    // Go. False when the unit cannot be opened.
    bool go();
    // The 50 ms timer. `Failed` when the unit was unplugged.
    StepTick tick();
    // Cancel: a body weight measured before stays.
    void cancel();

    StepStatus status() const { return status_; }
    int32_t progress() const { return capture_.progress(); }
    bool goEnabled() const
    {
        return status_ == StepStatus::NotDone || status_ == StepStatus::Error;
    }
    bool okEnabled() const { return done_; }

private:
    core::Workspace& workspace_;
    CaptureStep capture_;
    StepStatus status_ = StepStatus::NotDone;
    bool done_ = false;
};

} // namespace qv::procedures
