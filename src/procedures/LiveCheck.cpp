/*
 * Shows the unit's live force and speed. `open` starts live mode on the check block, the 100 ms
 * `tick` closes it once the watch reports the unit gone, and the texts convert the block's latest
 * live values with the current calibration.
 */
#include "LiveCheck.h"

#include "link/UnitLink.h"
#include "results/NumberText.h"

namespace qv::procedures {

LiveCheck::LiveCheck(core::Workspace& workspace, link::UnitLink& link)
    : workspace_(workspace)
    , link_(link)
    , watch_(link)
{
}

LiveCheck::~LiveCheck()
{
    close();
}

bool LiveCheck::open()
{
    if (opened_ || link_.acquisitionActive())
        return false;
    core::AcquisitionControl& block = workspace_.checkControl;
    block.mode = core::LiveMode;
    block.triggerRequest = 0;
    block.budget = 0;
    // Live mode stores no pairs; only the live values are used.
    block.store = nullptr;
    block.offset = core::truncatedForceOffset(workspace_.settings.currentCalibration.forceOffset);
    block.fixedSlot = -1;
    opened_ = link_.StartAcquisition(block);
    // Restarted even when the open failed; `tick` ignores it while `opened_` is false.
    watch_.restart();
    return opened_;
}

bool LiveCheck::tick()
{
    if (!opened_ || !watch_.failed())
        return false;
    // Clearing `opened_` here makes later ticks return false.
    close();
    return true;
}

void LiveCheck::close()
{
    if (!opened_)
        return;
    link_.StopAcquisition();
    opened_ = false;
}

std::string LiveCheck::forceText() const
{
    const float force
        = static_cast<float>(workspace_.checkControl.liveForce.load(std::memory_order_relaxed))
        * workspace_.settings.currentCalibration.forceFactor / 9.81f;
    return results::fixedText(force, 6, 1);
}

std::string LiveCheck::speedText() const
{
    const int32_t speed = workspace_.checkControl.liveSpeed.load(std::memory_order_relaxed);
    // Guards the division: a zero channel reads 0 km/h.
    const float kmh = speed == 0
        ? 0.0f
        : workspace_.settings.currentCalibration.speedFactor / static_cast<float>(speed);
    return results::fixedText(kmh, 6, 0);
}

} // namespace qv::procedures
