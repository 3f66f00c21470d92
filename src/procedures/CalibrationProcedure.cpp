#include "CalibrationProcedure.h"

#include "link/UnitLink.h"

namespace qv::procedures {

namespace {

constexpr float kGravity = 9.81f;

} // namespace

CalibrationProcedure::CalibrationProcedure(core::Workspace& workspace, link::UnitLink& link)
    : workspace_(workspace)
    , link_(link)
    , watch_(link, UnitWatch::Silence::Waits) // silence ends in the tick limit
    , workingOffset_(workspace.settings.currentCalibration.forceOffset)
{
    workspace_.record.attemptCount.store(0, std::memory_order_release);
}

CalibrationProcedure::~CalibrationProcedure()
{
    finish();
}

bool CalibrationProcedure::go(CalibrationStep step, int32_t weightKg, int32_t speedKmh)
{
    // a running step keeps its block and its link
    if (link_.acquisitionActive())
        return false;
    core::AcquisitionControl& block = workspace_.calibrationControl;
    block.mode = core::CaptureMode;
    block.triggerRequest = 0;
    block.budget = kSamples;
    block.store = &workspace_.calibrationStore;
    block.offset = step == CalibrationStep::Offset ? 0 : core::truncatedForceOffset(workingOffset_);
    block.fixedSlot = -1;
    unitFailed_ = false;
    if (!link_.StartAcquisition(block))
        return false;

    weightKg_ = weightKg;
    speedKmh_ = speedKmh;
    status_[index(step)] = StepStatus::InProgress;
    if (step != CalibrationStep::Offset)
        goEnabled_[index(CalibrationStep::Force)] = false;
    running_ = step;
    ticks_ = 0;
    progress_ = 0;
    watch_.restart();
    return true;
}

StepTick CalibrationProcedure::tick()
{
    if (!running_)
        return StepTick::Waiting;
    ++ticks_;
    const int32_t stored
        = workspace_.calibrationControl.storedCount.load(std::memory_order_acquire);
    progress_ = stored;
    if (stored >= kSamples) {
        complete(*running_);
        return StepTick::Done;
    }
    if (watch_.failed()) {
        unitFailed_ = true;
        endStep(StepStatus::Error);
        return StepTick::Failed;
    }
    if (ticks_ > kTickLimit) {
        endStep(StepStatus::Error);
        return StepTick::Failed;
    }
    return StepTick::Waiting;
}

float CalibrationProcedure::average(CalibrationStep step) const
{
    const int32_t slot = workspace_.record.attemptCount.load(std::memory_order_acquire);
    const int32_t* channel = step == CalibrationStep::Speed
        ? workspace_.calibrationStore.speed(slot)
        : workspace_.calibrationStore.force(slot);
    int64_t sum = 0;
    for (int32_t k = kFirstAveraged; k < kFirstAveraged + kAveraged; ++k)
        sum += channel[k];
    return static_cast<float>(static_cast<double>(sum) / 20.0);
}

void CalibrationProcedure::complete(CalibrationStep step)
{
    const float a = average(step);
    core::CalibrationSet& calibration = workspace_.settings.currentCalibration;
    switch (step) {
    case CalibrationStep::Offset:
        workingOffset_ = a;
        calibration.forceOffset = workingOffset_;
        goEnabled_[index(CalibrationStep::Offset)] = false;
        goEnabled_[index(CalibrationStep::Force)] = true;
        break;
    case CalibrationStep::Force:
        if (a != 0.0f)
            calibration.forceFactor = static_cast<float>(weightKg_) * kGravity / a;
        break;
    case CalibrationStep::Speed:
        if (a != 0.0f)
            calibration.speedFactor = static_cast<float>(speedKmh_) * a;
        goEnabled_[index(CalibrationStep::Speed)] = false;
        break;
    }
    okEnabled_ = true;
    endStep(StepStatus::Done);
}

void CalibrationProcedure::endStep(StepStatus status)
{
    link_.StopAcquisition();
    progress_ = 0;
    status_[index(*running_)] = status;
    running_.reset();
}

void CalibrationProcedure::finish()
{
    if (running_) {
        link_.StopAcquisition();
        running_.reset();
        progress_ = 0;
    }
}

} // namespace qv::procedures
