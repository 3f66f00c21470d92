#pragma once

#include "SampleStore.h"

#include <atomic>
#include <cstdint>

namespace qv::core {

enum AcquisitionMode : int32_t { CaptureMode = 1, RecordMode = 2, LiveMode = 4 };

// What one acquisition wants and how far it got. The caller fills the
// request fields before starting the link; the progress fields are shared
// between the reader thread and the user-interface thread. The router
// writes a pair, then publishes `storedCount` with release order; readers
// load it with acquire order before reading the samples below it.
struct AcquisitionControl {
    // progress, shared across threads
    std::atomic<int32_t> stopped { 0 };
    std::atomic<int32_t> storedCount { 0 };
    std::atomic<int32_t> triggerArmed { 0 };
    std::atomic<int32_t> liveForce { 0 };
    std::atomic<int32_t> liveSpeed { 0 };

    // request, written before the acquisition starts
    int32_t triggerRequest = 0;
    int32_t mode = 0;
    int32_t budget = 0;
    SampleStore* store = nullptr;
    int32_t offset = 0;
    int32_t startForce = 0;
    // The slot to store into; -1 takes the record's `attemptCount`.
    int32_t fixedSlot = -1;
};

} // namespace qv::core
