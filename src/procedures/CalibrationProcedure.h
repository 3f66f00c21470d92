#pragma once

#include "CaptureStep.h"
#include "StepStatus.h"

#include "core/Workspace.h"

#include <array>
#include <cstdint>
#include <optional>

namespace qv::link {
class UnitLink;
}

namespace qv::procedures {

enum class CalibrationStep { Offset = 0, Force = 1, Speed = 2 };

// The three calibration steps behind the calibration dialog. Each takes 41
// samples, averages positions 10 to 29 and sets one value of the current
// calibration; a step that has not got 40 samples after 50 ticks fails.
// A finished step can be run again; a force step whose samples spread more
// than a still plate's is flagged, so the operator can repeat it.
class CalibrationProcedure {
public:
    static constexpr int kTickMs = 50;
    static constexpr int32_t kSamples = 40;
    static constexpr int kTickLimit = 50;
    static constexpr int32_t kFirstAveraged = 10;
    static constexpr int32_t kAveraged = 20;
    // Raw units a still plate's force samples spread over at most: its
    // noise and mains hum, with room to spare; a skater's push or a load
    // set down spreads them over hundreds.
    static constexpr int32_t kStillSpread = 40;

    // The steps record into the calibration store's own slot: the held
    // measurement keeps its attempts.
    CalibrationProcedure(core::Workspace& workspace, link::UnitLink& link);
    ~CalibrationProcedure();
    CalibrationProcedure(const CalibrationProcedure&) = delete;
    CalibrationProcedure& operator=(const CalibrationProcedure&) = delete;

    // Go of a step with the weight (kg) and speed (km/h) already validated.
    // False when the unit cannot be opened, also when a step still holds
    // it; the running step is then left undisturbed.
    bool go(CalibrationStep step, int32_t weightKg, int32_t speedKmh);
    // The 50 ms timer. `Failed` after the tick limit or when the unit was
    // unplugged (then `unitFailed`); the step's value is unchanged.
    StepTick tick();
    // OK: ends a running step; the values the steps set stay.
    void finish();
    // Cancel: ends a running step and puts back the calibration that was in
    // force when the dialog opened, so a wrong step cannot become the lab's.
    void cancel();

    StepStatus status(CalibrationStep step) const { return status_[index(step)]; }
    bool goEnabled(CalibrationStep step) const { return goEnabled_[index(step)]; }
    bool okEnabled() const { return okEnabled_; }
    std::optional<CalibrationStep> runningStep() const { return running_; }
    int32_t progress() const { return capture_.progress(); }
    float workingOffset() const { return workingOffset_; }
    bool unitFailed() const { return capture_.unitLost(); }
    // The force samples of the step that ended last spread more than a
    // still plate's; its value was set all the same. How far, in raw units.
    bool plateMoved() const { return lastSpread_ > kStillSpread; }
    int32_t lastSpread() const { return lastSpread_; }

private:
    static std::size_t index(CalibrationStep step) { return std::size_t(step); }
    void complete(CalibrationStep step);
    void endStep(StepStatus status);

    core::Workspace& workspace_;
    const core::CalibrationSet opened_;
    CaptureStep capture_;
    float workingOffset_;
    int32_t weightKg_ = 5;
    int32_t speedKmh_ = 20;
    int ticks_ = 0;
    int32_t lastSpread_ = 0;
    std::optional<CalibrationStep> running_;
    std::array<StepStatus, 3> status_ {};
    std::array<bool, 3> goEnabled_ { true, true, true };
    bool okEnabled_ = false;
};

} // namespace qv::procedures
