/*
 * Prepares a force test: fills the test block with the start-force trigger armed and opens the
 * unit with no slot to route into, so nothing is kept until START.
 */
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
    const core::CalibrationSet& calibration = workspace_.settings.currentCalibration;

    core::AcquisitionControl& block = workspace_.testControl;
    block.mode = core::RecordMode;
    block.triggerRequest = 1;
    // The attempt's budget, for example 5 → 5000 pairs; `stop` compares the count with the same
    // figure.
    block.budget = calibration.testTime * 1000;
    block.store = &workspace_.record.samples;
    block.offset = core::truncatedForceOffset(calibration.forceOffset);
    block.startForce = calibration.startForce;
    block.fixedSlot = -1;
    // No slot until START.
    if (!openUnit(-1))
        return false;
    beginTest(now, 0);
    // Prepared offers START and EXIT.
    state_ = State::Prepared;
    return true;
}

} // namespace qv::procedures
