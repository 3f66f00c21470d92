#include "ForceTestProcedure.h"

#include "link/UnitLink.h"

namespace qv::procedures {

ForceTestProcedure::ForceTestProcedure(core::Workspace& workspace, link::UnitLink& link)
    : workspace_(workspace), link_(link)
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
    if (!link_.StartAcquisition(block))
        return false;

    record.testCalibration = calibration;
    record.attemptCount.store(-1, std::memory_order_release);
    record.resultsReady = 0;
    record.testDateTime = now;
    record.repetitionCount = 0;
    record.powerTest = 0;
    state_ = State::Prepared;
    return true;
}

bool ForceTestProcedure::canStart() const
{
    if (state_ != State::Prepared && state_ != State::BetweenAttempts)
        return false;
    const core::MeasurementRecord& record = workspace_.record;
    const int32_t next = record.attemptCount.load(std::memory_order_relaxed) + 1;
    return next < core::kMaxAttempts || record.sampleCount[next - 1] == 0;
}

bool ForceTestProcedure::start()
{
    if (!canStart())
        return false;
    core::MeasurementRecord& record = workspace_.record;
    int32_t slot = record.attemptCount.load(std::memory_order_relaxed) + 1;
    if (slot < core::kMaxAttempts)
        record.sampleCount[slot] = 0;
    if (slot > 0 && record.sampleCount[slot - 1] == 0)
        --slot; // the previous attempt holds nothing: record over it
    record.attemptCount.store(slot, std::memory_order_release);
    selectedAttempt_ = slot;

    // Slot and count first, then release the reader.
    core::AcquisitionControl& block = workspace_.testControl;
    block.storedCount.store(0, std::memory_order_release);
    block.stopped.store(0, std::memory_order_release);

    record.testIdle = 0;
    ignoreOffered_ = false;
    state_ = State::Recording;
    return true;
}

bool ForceTestProcedure::tick()
{
    if (state_ != State::Recording)
        return false;
    const core::AcquisitionControl& block = workspace_.testControl;
    workspace_.record.sampleCount[selectedAttempt_] = block.storedCount.load(std::memory_order_acquire);
    return block.stopped.load(std::memory_order_acquire) == 1;
}

void ForceTestProcedure::stop()
{
    if (state_ != State::Recording)
        return;
    workspace_.testControl.stopped.store(1, std::memory_order_release);
    core::MeasurementRecord& record = workspace_.record;
    int32_t& count = record.sampleCount[selectedAttempt_];
    if (count != workspace_.settings.currentCalibration.testTime * 1000)
        --count;
    record.resultsReady = 1;
    ignoreOffered_ = true;
    state_ = State::BetweenAttempts;
}

void ForceTestProcedure::ignore()
{
    if (!ignoreOffered_)
        return;
    ignoreOffered_ = false;
    core::MeasurementRecord& record = workspace_.record;
    const int32_t count = record.attemptCount.load(std::memory_order_relaxed) - 1;
    record.attemptCount.store(count, std::memory_order_release);
    selectedAttempt_ = count < 0 ? 0 : count;
}

void ForceTestProcedure::exit()
{
    if (state_ != State::Prepared && state_ != State::BetweenAttempts)
        return;
    workspace_.testControl.stopped.store(1, std::memory_order_release);
    link_.StopAcquisition();
    core::MeasurementRecord& record = workspace_.record;
    if (record.sampleCount[selectedAttempt_] > 0)
        record.attemptCount.fetch_add(1, std::memory_order_acq_rel);
    record.testIdle = 1;
    record.resultsReady = 1;
    record.dataSaved = 0;
    ignoreOffered_ = false;
    state_ = State::Idle;
}

} // namespace qv::procedures
