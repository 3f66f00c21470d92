/*
 * Prepares a power test. The first attempt records into slot 0 from the open onward with no
 * trigger, and `recordFirstAttemptAtOnce` moves straight to Recording with START and EXIT offered.
 */
#include "PowerTestProcedure.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace qv::procedures {

PowerTestProcedure::PowerTestProcedure(core::Workspace& workspace, link::UnitLink& link)
    : AttemptProcedure(workspace, link)
{
}

int32_t PowerTestProcedure::attemptLength(int32_t powerTestTime)
{
    // Multiplied in 64 bits and clamped: 3 gives 3000, a negative time gives 0, and a product
    // beyond int32 gives INT32_MAX.
    return static_cast<int32_t>(std::clamp<int64_t>(
        int64_t { powerTestTime } * 1000, 0, std::numeric_limits<int32_t>::max()));
}

bool PowerTestProcedure::perform(int32_t now)
{
    if (state_ != State::Idle)
        return false;
    const core::Settings& settings = workspace_.settings;
    core::AcquisitionControl& block = workspace_.testControl;
    block.mode = core::RecordMode;
    block.triggerRequest = 0;
    block.budget = attemptLength(settings.powerTestTime);
    block.store = &workspace_.record.samples;
    block.offset = core::truncatedForceOffset(settings.currentCalibration.forceOffset);
    block.startForce = settings.currentCalibration.startForce;
    block.fixedSlot = -1;
    // Slot 0 is routed at once, unlike the force test's -1.
    if (!openUnit(0))
        return false;
    beginTest(now, 1);
    recordFirstAttemptAtOnce();
    return true;
}

} // namespace qv::procedures
