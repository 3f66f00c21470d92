#include "ForceTestProcedure.h"

namespace qv::procedures {

ForceTestProcedure::ForceTestProcedure(core::Workspace& workspace, link::UnitLink& link)
    : AttemptProcedure(workspace, link)
{
}

bool ForceTestProcedure::perform(int32_t now)
{
    if (state_ != State::Idle)
        return false;
    core::MeasurementRecord& record = workspace_.record;
    const core::CalibrationSet& calibration = workspace_.settings.currentCalibration;

    selectedAttempt_ = 0;
    record.sampleCount[0] = 0;

    core::AcquisitionControl& block = workspace_.testControl;
    block.mode = core::RecordMode;
    block.triggerRequest = 1;
    block.budget = calibration.testTime * 1000;
    block.store = &record.samples;
    block.offset = core::truncatedForceOffset(calibration.forceOffset);
    block.startForce = calibration.startForce;
    block.fixedSlot = -1;
    // No slot until START, before the reader can route a first pair.
    const int32_t held = record.attemptCount.exchange(-1, std::memory_order_acq_rel);
    if (!openUnit()) {
        record.attemptCount.store(held, std::memory_order_release);
        return false;
    }
    beginTest(now, 0);
    state_ = State::Prepared;
    return true;
}

} // namespace qv::procedures
