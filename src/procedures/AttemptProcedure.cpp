#include "AttemptProcedure.h"

#include "link/UnitLink.h"

namespace qv::procedures {

AttemptProcedure::AttemptProcedure(core::Workspace& workspace, link::UnitLink& link)
    : workspace_(workspace)
    , link_(link)
    , watch_(link)
{
}

bool AttemptProcedure::openUnit(int32_t firstSlot)
{
    unitFailed_ = false;
    openEnded_ = false;
    ignoreOffered_ = false;
    // The slot is set before the reader can route a first pair.
    std::atomic<int32_t>& attemptCount = workspace_.record.attemptCount;
    const int32_t held = attemptCount.exchange(firstSlot, std::memory_order_acq_rel);
    if (link_.StartAcquisition(workspace_.testControl))
        return true;
    attemptCount.store(held, std::memory_order_release);
    return false;
}

void AttemptProcedure::beginTest(int32_t now, int32_t powerTest)
{
    core::MeasurementRecord& record = workspace_.record;
    selectedAttempt_ = 0;
    record.sampleCount[0] = 0;
    record.testCalibration = workspace_.settings.currentCalibration;
    ++record.generation;
    record.resultsReady = 0;
    record.testDateTime = now;
    record.repetitionCount = 0;
    record.powerTest = powerTest;
    // what was held before is saved or given up by now
    record.dataSaved = 1;
}

void AttemptProcedure::recordFirstAttemptAtOnce()
{
    workspace_.record.testIdle = 0;
    openEnded_ = true;
    watch_.restart();
    state_ = State::Recording;
}

bool AttemptProcedure::canStart() const
{
    const bool waiting = state_ == State::Prepared || state_ == State::BetweenAttempts
        || (state_ == State::Recording && openEnded_);
    if (!waiting)
        return false;
    const core::MeasurementRecord& record = workspace_.record;
    const int32_t next = record.attemptCount.load(std::memory_order_relaxed) + 1;
    return next < core::kMaxAttempts || record.sampleCount[std::size_t(next - 1)] == 0;
}

bool AttemptProcedure::canExit() const
{
    return state_ == State::Prepared || state_ == State::BetweenAttempts
        || (state_ == State::Recording && openEnded_);
}

bool AttemptProcedure::start()
{
    if (!canStart())
        return false;
    core::MeasurementRecord& record = workspace_.record;
    // A power test's running first attempt keeps the count its last tick saw.
    int32_t slot = record.attemptCount.load(std::memory_order_relaxed) + 1;
    if (unitFailed_ && !reopenUnit())
        return false;
    if (slot < core::kMaxAttempts)
        record.sampleCount[std::size_t(slot)] = 0;
    if (slot > 0 && record.sampleCount[std::size_t(slot - 1)] == 0)
        --slot; // the previous attempt holds nothing: record over it
    ++record.generation;
    selectedAttempt_ = slot;
    // The reader may be recording a power test's first attempt right now.
    link_.startAttempt(workspace_.testControl, slot);

    record.testIdle = 0;
    ignoreOffered_ = false;
    openEnded_ = false;
    watch_.restart();
    state_ = State::Recording;
    return true;
}

bool AttemptProcedure::reopenUnit()
{
    // The reader routes nowhere until the attempt's slot is set, so the
    // attempts kept are never written over.
    std::atomic<int32_t>& attemptCount = workspace_.record.attemptCount;
    const int32_t held = attemptCount.exchange(-1, std::memory_order_acq_rel);
    if (link_.StartAcquisition(workspace_.testControl)) {
        unitFailed_ = false;
        return true;
    }
    attemptCount.store(held, std::memory_order_release);
    return false;
}

bool AttemptProcedure::tick()
{
    if (state_ != State::Recording)
        return false;
    const core::AcquisitionControl& block = workspace_.testControl;
    // `stopped` before the count: once it is seen, the count is final.
    const bool stopped = block.stopped.load(std::memory_order_acquire) == 1;
    workspace_.record.sampleCount[std::size_t(selectedAttempt_)]
        = block.storedCount.load(std::memory_order_acquire);
    ++workspace_.record.generation;
    if (stopped)
        return true;
    if (watch_.failed()) {
        unitFailed_ = true;
        return true;
    }
    return false;
}

void AttemptProcedure::stop()
{
    if (state_ != State::Recording)
        return;
    link_.stopAttempt(workspace_.testControl);
    core::MeasurementRecord& record = workspace_.record;
    int32_t& count = record.sampleCount[std::size_t(selectedAttempt_)];
    if (count != workspace_.settings.currentCalibration.testTime * 1000)
        --count;
    ++record.generation;
    record.resultsReady = 1;
    ignoreOffered_ = true;
    openEnded_ = false;
    state_ = State::BetweenAttempts;
    if (unitFailed_)
        link_.StopAcquisition(); // nothing more will come; EXIT and Save still work
}

void AttemptProcedure::ignore()
{
    if (!ignoreOffered_)
        return;
    ignoreOffered_ = false;
    core::MeasurementRecord& record = workspace_.record;
    const int32_t count = record.attemptCount.load(std::memory_order_relaxed) - 1;
    record.attemptCount.store(count, std::memory_order_release);
    selectedAttempt_ = count < 0 ? 0 : count;
}

void AttemptProcedure::exit()
{
    if (!canExit())
        return;
    workspace_.testControl.stopped.store(1, std::memory_order_release);
    link_.StopAcquisition();
    core::MeasurementRecord& record = workspace_.record;
    if (record.sampleCount[std::size_t(selectedAttempt_)] > 0)
        record.attemptCount.fetch_add(1, std::memory_order_acq_rel);
    record.testIdle = 1;
    record.resultsReady = 1;
    // A test that holds no attempt leaves nothing to save.
    record.dataSaved = record.attemptCount.load(std::memory_order_relaxed) > 0 ? 0 : 1;
    ignoreOffered_ = false;
    openEnded_ = false;
    state_ = State::Idle;
}

} // namespace qv::procedures
