#pragma once

#include "AttemptFigures.h"
#include "PushDetectionSettings.h"
#include "PushFigures.h"

#include "core/Workspace.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace qv::analysis {

// Kept out of this header: its emit() would meet Qt's keyword in a window.
class PushDetector;

// The pushes of an attempt while it is recorded: each tick hands over the
// samples stored since the last one, and every push that has ended comes
// with its figures. The detection and the figures are those analyseAttempt
// gives the saved attempt, push for push; only a push's cycle (and cycle
// power) waits for the next push's onset.
class LivePushes {
public:
    // Attempt `attempt` of the measurement's record, with its calibration
    // and body weight as they are when the attempt starts.
    LivePushes(
        const core::Workspace& measurement, int32_t attempt, const PushDetectionSettings& settings);
    ~LivePushes();
    LivePushes(const LivePushes&) = delete;
    LivePushes& operator=(const LivePushes&) = delete;

    // Looks at the samples the acquisition has stored (`stored`, its
    // count) but the newest, which STOP may take back; the number of pushes
    // that ended since the last call.
    std::size_t update(int32_t stored);
    // The attempt has ended with `kept` samples (its count once stopped): a
    // push still going on is cut, as in the saved attempt.
    std::size_t finish(int32_t kept);

    // The pushes that have ended, in order.
    std::span<const Push> pushes() const { return pushes_; }
    // What they add up to, as the attempt's figures are summed.
    const AttemptFigures& figures() const { return figures_; }

private:
    std::size_t look(int32_t stored);
    std::size_t measure();

    const core::MeasurementRecord& record_;
    int32_t attempt_;
    double bodyWeight_;
    std::unique_ptr<PushDetector> detector_; // none when the force cannot be analysed
    int32_t looked_ = 0;
    std::vector<float> force_;
    std::vector<PushBelt> belt_;
    std::vector<Push> pushes_;
    AttemptFigures figures_;
};

} // namespace qv::analysis
