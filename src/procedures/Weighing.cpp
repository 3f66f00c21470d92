#include "Weighing.h"

#include "link/UnitLink.h"

namespace qv::procedures {

Weighing::Weighing(core::Workspace& workspace, link::UnitLink& link)
    : workspace_(workspace)
    , link_(link)
    , watch_(link, UnitWatch::Silence::Waits)
{
}

Weighing::~Weighing()
{
    cancel();
}

bool Weighing::go()
{
    if (status_ == StepStatus::InProgress || link_.acquisitionActive())
        return false;
    core::AcquisitionControl& block = workspace_.weighingControl;
    block.mode = core::CaptureMode;
    block.triggerRequest = 0;
    block.budget = kSamples;
    block.store = &workspace_.weighingStore;
    block.offset = core::truncatedForceOffset(workspace_.settings.currentCalibration.forceOffset);
    // The slot of the held measurement's count, as long as that names one:
    // with ten attempts held (or none) the weighing would wait for ever.
    const int32_t held = workspace_.record.attemptCount.load(std::memory_order_acquire);
    block.fixedSlot = held >= 0 && held < core::kMaxAttempts ? held : 0;
    if (!link_.StartAcquisition(block))
        return false;
    status_ = StepStatus::InProgress;
    progress_ = 0;
    watch_.restart();
    return true;
}

StepTick Weighing::tick()
{
    if (status_ != StepStatus::InProgress)
        return StepTick::Waiting;
    const core::AcquisitionControl& block = workspace_.weighingControl;
    progress_ = block.storedCount.load(std::memory_order_acquire);
    if (progress_ >= kSamples) {
        const int32_t* force = workspace_.weighingStore.force(block.fixedSlot);
        int64_t sum = 0;
        for (int32_t k = kFirstAveraged; k < kFirstAveraged + kAveraged; ++k)
            sum += force[k];
        workspace_.record.bodyWeight = static_cast<float>(sum)
            * workspace_.settings.currentCalibration.forceFactor / 2000.0f / 9.81f;
        done_ = true;
        end(StepStatus::Done);
        return StepTick::Done;
    }
    if (watch_.failed()) {
        end(StepStatus::Error);
        return StepTick::Failed;
    }
    return StepTick::Waiting;
}

void Weighing::cancel()
{
    if (status_ == StepStatus::InProgress)
        end(StepStatus::NotDone);
}

void Weighing::end(StepStatus status)
{
    link_.StopAcquisition();
    progress_ = 0;
    status_ = status;
}

} // namespace qv::procedures
