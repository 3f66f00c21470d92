#include "CaptureStep.h"

#include "link/UnitLink.h"

#include <algorithm>

namespace qv::procedures {

// Drives one fixed-length capture: `start` fills the acquisition block and opens the unit, `tick`
// polls the reader's stored count until it reaches the budget, and `sum` and `spread` read the
// slot afterwards. `stop` closes the unit.
CaptureStep::CaptureStep(
    link::UnitLink& link, core::AcquisitionControl& block, core::SampleStore& store)
    : link_(link)
    , block_(block)
    , store_(store)
    , watch_(link, UnitWatch::Silence::Waits)
{
}

CaptureStep::~CaptureStep()
{
    stop();
}

bool CaptureStep::start(int32_t samples, int32_t offset, int32_t slot)
{
    // a running capture keeps its block and its link
    if (running_ || link_.acquisitionActive())
        return false;
    // The block is filled before `StartAcquisition`, because the reader reads it from its start.
    block_.mode = core::CaptureMode;
    block_.triggerRequest = 0;
    block_.budget = samples;
    block_.store = &store_;
    block_.offset = offset;
    block_.fixedSlot = slot;
    if (!link_.StartAcquisition(block_))
        return false;
    samples_ = samples;
    progress_ = 0;
    running_ = true;
    unitLost_ = false;
    watch_.restart();
    return true;
}

StepTick CaptureStep::tick()
{
    if (!running_)
        return StepTick::Waiting;
    // The acquire load pairs with the reader's store, so the counted pairs are in `store_` when
    // they are read.
    progress_ = block_.storedCount.load(std::memory_order_acquire);
    if (progress_ >= samples_) {
        stop();
        return StepTick::Done;
    }
    if (watch_.failed()) {
        unitLost_ = true;
        stop();
        return StepTick::Failed;
    }
    return StepTick::Waiting;
}

void CaptureStep::stop()
{
    if (!running_)
        return;
    link_.StopAcquisition();
    running_ = false;
    // Progress falls back to 0 whether the capture ended done, failed or cancelled.
    progress_ = 0;
}

int64_t CaptureStep::sum(Channel channel, int32_t first, int32_t count) const
{
    const int32_t* values = channel == Channel::Speed ? store_.speed(block_.fixedSlot)
                                                      : store_.force(block_.fixedSlot);
    int64_t total = 0;
    // No bounds check: `first + count` must not exceed the pairs captured into the slot.
    for (int32_t k = first; k < first + count; ++k)
        total += values[k];
    return total;
}

int32_t CaptureStep::spread(Channel channel, int32_t first, int32_t count) const
{
    const int32_t* values = channel == Channel::Speed ? store_.speed(block_.fixedSlot)
                                                      : store_.force(block_.fixedSlot);
    // `count` must be at least 1, because an empty range would dereference its end. Example: 100,
    // 120, 90 give 30.
    const auto [low, high] = std::minmax_element(values + first, values + first + count);
    return *high - *low;
}

} // namespace qv::procedures
