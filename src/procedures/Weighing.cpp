#include "Weighing.h"

namespace qv::procedures {

Weighing::Weighing(core::Workspace& workspace, link::UnitLink& link)
    : workspace_(workspace)
    , capture_(link, workspace.weighingControl, workspace.weighingStore)
{
}

Weighing::~Weighing()
{
    cancel();
}

bool Weighing::go()
{
    // The slot of the held measurement's count, as long as that names one:
    // with ten attempts held (or none) the weighing would wait for ever.
    const int32_t held = workspace_.record.attemptCount.load(std::memory_order_acquire);
    const int32_t slot = held >= 0 && held < core::kMaxAttempts ? held : 0;
    if (!capture_.start(kSamples,
            core::truncatedForceOffset(workspace_.settings.currentCalibration.forceOffset), slot))
        return false;
    status_ = StepStatus::InProgress;
    return true;
}

StepTick Weighing::tick()
{
    const StepTick result = capture_.tick();
    if (result == StepTick::Done) {
        const int64_t sum = capture_.sum(CaptureStep::Channel::Force, kFirstAveraged, kAveraged);
        workspace_.record.bodyWeight = static_cast<float>(sum)
            * workspace_.settings.currentCalibration.forceFactor / 2000.0f / 9.81f;
        done_ = true;
        status_ = StepStatus::Done;
    } else if (result == StepTick::Failed) {
        status_ = StepStatus::Error;
    }
    return result;
}

void Weighing::cancel()
{
    if (status_ != StepStatus::InProgress)
        return;
    capture_.stop();
    status_ = StepStatus::NotDone;
}

} // namespace qv::procedures
