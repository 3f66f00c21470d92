#pragma once

#include "core/AcquisitionControl.h"
#include "core/Workspace.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>

namespace qv::link {

// Routes sample pairs into one acquisition block. The request side of a
// block (mode, budget, store, offset, start force) is fixed while the
// acquisition runs, so it is taken once; the progress fields, the slot and
// the force factor are read pair by pair.
class SampleRouter {
public:
    SampleRouter(core::Workspace& workspace, core::AcquisitionControl& block)
        : block_(block)
        , attemptCount_(workspace.record.attemptCount)
        , forceFactor_(workspace.settings.currentCalibration.forceFactor)
        , samples_(block.store != nullptr ? block.store->data() : nullptr)
        , mode_(block.mode)
        , budget_(block.budget)
        , offset_(block.offset)
        , startForce_(static_cast<double>(block.startForce))
        , fixedSlot_(block.fixedSlot)
    {
    }

    // Part of RouteSample below; constant time, no allocation, no system
    // call, no lock.
    void operator()(int32_t ch1, int32_t ch2)
    {
        using core::SampleStore;
        // Sequentially consistent: a STOP or START that found the reader
        // between two reads is seen by every pair of the next one.
        if (block_.stopped.load(std::memory_order_seq_cst) == 1)
            return;
        const int32_t k = block_.storedCount.load(std::memory_order_acquire);
        if (k >= SampleStore::kChannelLength) {
            block_.stopped.store(1, std::memory_order_release);
            return;
        }

        // The offset comes from a file; keep the difference inside int32.
        int32_t force;
        if (__builtin_sub_overflow(ch1, offset_, &force))
            force = offset_ < 0 ? std::numeric_limits<int32_t>::max()
                                : std::numeric_limits<int32_t>::min();

        if (block_.triggerArmed.load(std::memory_order_relaxed) == 1) {
            // Truncated toward zero, compared as double so no value can overflow.
            if (std::trunc(static_cast<double>(force) * static_cast<double>(forceFactor_))
                >= startForce_)
                block_.triggerArmed.store(0, std::memory_order_release);
            return;
        }

        switch (mode_) {
        case core::LiveMode:
            block_.liveForce.store(force, std::memory_order_relaxed);
            block_.liveSpeed.store(ch2, std::memory_order_relaxed);
            return;
        case core::CaptureMode:
        case core::RecordMode: {
            if (k > budget_) {
                block_.stopped.store(1, std::memory_order_release);
                return;
            }
            const int32_t slot
                = fixedSlot_ >= 0 ? fixedSlot_ : attemptCount_.load(std::memory_order_acquire);
            if (slot < 0 || slot >= SampleStore::kSlots || samples_ == nullptr)
                return;
            int32_t* slotStart = samples_ + std::size_t(slot) * SampleStore::kSlotLength;
            slotStart[k] = force;
            slotStart[SampleStore::kChannelLength + k] = ch2;
            block_.storedCount.store(k + 1, std::memory_order_release);
            return;
        }
        default:
            return;
        }
    }

private:
    core::AcquisitionControl& block_;
    const std::atomic<int32_t>& attemptCount_;
    const float& forceFactor_;
    int32_t* const samples_;
    const int32_t mode_;
    const int32_t budget_;
    const int32_t offset_;
    const double startForce_;
    const int32_t fixedSlot_;
};

// Delivers one sample pair to the active acquisition block: stores it into
// slot `attemptCount` of the block's store, keeps it as the live value, or
// holds it back until the start force is reached. Runs on the reader thread.
inline void RouteSample(
    core::Workspace& workspace, core::AcquisitionControl& block, int32_t ch1, int32_t ch2)
{
    SampleRouter(workspace, block)(ch1, ch2);
}

} // namespace qv::link
