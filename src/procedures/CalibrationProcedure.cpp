/*
 * Runs the offset, force and speed calibration steps one at a time on the calibration block and
 * writes each result into the current calibration. `go` starts a `CaptureStep`, the dialog's 50 ms
 * `tick` polls it, and `complete` turns the captured mean into an offset or a factor. `cancel`
 * restores the calibration copied at construction.
 */
#include "CalibrationProcedure.h"

namespace qv::procedures {

namespace {

constexpr float kGravity = 9.81f;
// The slot of the calibration store the steps record into and average from.
constexpr int32_t kSlot = 0;

} // namespace

CalibrationProcedure::CalibrationProcedure(core::Workspace& workspace, link::UnitLink& link)
    : workspace_(workspace)
    , opened_(workspace.settings.currentCalibration)
    , capture_(link, workspace.calibrationControl, workspace.calibrationStore)
    , workingOffset_(workspace.settings.currentCalibration.forceOffset)
{
}

CalibrationProcedure::~CalibrationProcedure()
{
    finish();
}

bool CalibrationProcedure::go(CalibrationStep step, int32_t weightKg, int32_t speedKmh)
{
    // The offset step captures raw values; the later steps subtract the offset measured last.
    const int32_t offset
        = step == CalibrationStep::Offset ? 0 : core::truncatedForceOffset(workingOffset_);
    if (!capture_.start(kSamples, offset, kSlot))
        return false;

    weightKg_ = weightKg;
    speedKmh_ = speedKmh;
    lastSpread_ = 0;
    status_[index(step)] = StepStatus::InProgress;
    if (step != CalibrationStep::Offset)
        goEnabled_[index(CalibrationStep::Force)] = false;
    running_ = step;
    ticks_ = 0;
    return true;
}

StepTick CalibrationProcedure::tick()
{
    if (!running_)
        return StepTick::Waiting;
    // Counted before the check, so a step that never completes fails on tick 51, about 2.55 s
    // after Go.
    ++ticks_;
    const StepTick result = capture_.tick();
    if (result == StepTick::Done) {
        complete(*running_);
        return StepTick::Done;
    }
    // a silent unit fails the step at the tick limit
    if (result == StepTick::Failed || ticks_ > kTickLimit) {
        endStep(StepStatus::Error);
        return StepTick::Failed;
    }
    return StepTick::Waiting;
}

void CalibrationProcedure::complete(CalibrationStep step)
{
    const CaptureStep::Channel channel = step == CalibrationStep::Speed
        ? CaptureStep::Channel::Speed
        : CaptureStep::Channel::Force;
    // The mean of positions 10 to 29. The sum goes through double so its 64-bit total keeps its
    // precision.
    const float a = static_cast<float>(
        static_cast<double>(capture_.sum(channel, kFirstAveraged, kAveraged)) / kAveraged);
    // from the averaged window to the end: the unit's first samples settle
    lastSpread_ = channel == CaptureStep::Channel::Force
        ? capture_.spread(channel, kFirstAveraged, kSamples - kFirstAveraged)
        : 0;
    core::CalibrationSet& calibration = workspace_.settings.currentCalibration;
    switch (step) {
    case CalibrationStep::Offset:
        // Kept apart from the calibration so that later steps in this dialog subtract it, and
        // copied in so it is in force at once.
        workingOffset_ = a;
        calibration.forceOffset = workingOffset_;
        goEnabled_[index(CalibrationStep::Force)] = true;
        break;
    case CalibrationStep::Force:
        // A zero mean leaves the factor as it was. Force example: 5 kg and a mean of 1000 give 5 ×
        // 9.81 / 1000 = 0.04905.
        if (a != 0.0f)
            calibration.forceFactor = static_cast<float>(weightKg_) * kGravity / a;
        break;
    case CalibrationStep::Speed:
        // Example: 20 km/h and a mean of 500 give a factor of 10000; the live check then shows
        // 10000 / 500 = 20.
        if (a != 0.0f)
            calibration.speedFactor = static_cast<float>(speedKmh_) * a;
        break;
    }
    okEnabled_ = true;
    endStep(StepStatus::Done);
}

void CalibrationProcedure::endStep(StepStatus status)
{
    capture_.stop();
    // Only called while a step runs; `running_` must hold a value.
    status_[index(*running_)] = status;
    running_.reset();
}

void CalibrationProcedure::finish()
{
    // Leaves `status_` untouched. When nothing runs it has no effect on the unit.
    capture_.stop();
    running_.reset();
}

void CalibrationProcedure::cancel()
{
    finish();
    workspace_.settings.currentCalibration = opened_;
}

} // namespace qv::procedures
