#pragma once

#include "core/AcquisitionControl.h"
#include "core/Workspace.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace qv::link {

// Delivers one sample pair to the active acquisition block: stores it into
// slot `attemptCount` of the block's store, keeps it as the live value, or
// holds it back until the start force is reached. Runs on the reader thread;
// constant time, no allocation, no system call, no lock.
inline void RouteSample(
    core::Workspace& workspace, core::AcquisitionControl& block, int32_t ch1, int32_t ch2)
{
    using core::SampleStore;
    if (block.stopped.load(std::memory_order_acquire) == 1)
        return;
    const int32_t k = block.storedCount.load(std::memory_order_acquire);
    if (k >= SampleStore::kChannelLength) {
        block.stopped.store(1, std::memory_order_release);
        return;
    }

    // The offset comes from a file; keep the difference inside int32.
    const int64_t wide = int64_t { ch1 } - block.offset;
    ch1 = static_cast<int32_t>(std::clamp<int64_t>(
        wide, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));

    if (block.triggerArmed.load(std::memory_order_relaxed) == 1) {
        // Truncated toward zero, compared as double so no value can overflow.
        const double force = std::trunc(static_cast<double>(ch1)
            * double { workspace.settings.currentCalibration.forceFactor });
        if (force >= static_cast<double>(block.startForce))
            block.triggerArmed.store(0, std::memory_order_release);
        return;
    }

    switch (block.mode) {
    case core::LiveMode:
        block.liveForce.store(ch1, std::memory_order_relaxed);
        block.liveSpeed.store(ch2, std::memory_order_relaxed);
        return;
    case core::CaptureMode:
    case core::RecordMode: {
        if (k > block.budget) {
            block.stopped.store(1, std::memory_order_release);
            return;
        }
        const int32_t slot = workspace.record.attemptCount.load(std::memory_order_acquire);
        if (slot < 0 || slot >= SampleStore::kSlots || block.store == nullptr)
            return;
        block.store->force(slot)[k] = ch1;
        block.store->speed(slot)[k] = ch2;
        block.storedCount.store(k + 1, std::memory_order_release);
        return;
    }
    default:
        return;
    }
}

} // namespace qv::link
