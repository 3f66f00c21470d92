#pragma once

#include "CalibrationSet.h"
#include "SampleStore.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace qv::core {

inline constexpr int kMaxAttempts = SampleStore::kSlots;

// Per attempt: mean force (N), speed (km/h), mean power (W).
using AttemptResult = std::array<float, 3>;

// The one held measurement. `attemptCount` is read by the reader thread
// (it names the slot the router writes), so it is atomic; every other field
// belongs to the user-interface thread.
struct MeasurementRecord {
    SampleStore samples;
    std::array<int32_t, kMaxAttempts> sampleCount {};
    std::array<AttemptResult, kMaxAttempts> attemptResults {};
    std::atomic<int32_t> attemptCount { 0 };
    int32_t testDateTime = 0; // seconds since 1970, low 32 bits
    CalibrationSet testCalibration;
    float bodyWeight = 0.0f;
    int32_t powerTest = 0;
    int32_t resultsReady = 0;
    int32_t dataSaved = 1;
    int32_t repetitionCount = 0;
    int32_t testIdle = 1;
    // Counts every change of the samples, the counts or the test
    // calibration (a tick of a running test, Cut, a file read, a new test),
    // so a picture drawn from them can tell that it is out of date.
    uint64_t generation = 0;
};

} // namespace qv::core
