#pragma once

#include "core/GraphSettings.h"
#include "core/MeasurementRecord.h"

#include <cstdint>
#include <span>
#include <vector>

namespace qv::results {

// The single-precision constant that turns N x km/h into W (not 1/3.6).
inline constexpr float kPowerConstant = 0.277777f;

// Physical value of sample `sampleIndex` of attempt `attempt` in the record's
// own calibration (`testCalibration`): force in N, speed in whole km/h
// (rounded half up), power in W; any other quantity gives 0. The indices
// must lie inside the record's storage (attempt 0..9, sample 0..60999); they
// are not checked against `sampleCount`.
float convertSample(const core::MeasurementRecord& record, int32_t sampleIndex,
    core::Quantity quantity, int32_t attempt);

// Values of samples `first` .. `first + out.size() - 1` of `attempt`, as
// convertSample gives them one at a time, for routines that read a long run.
void convertSamples(const core::MeasurementRecord& record, int32_t attempt, core::Quantity quantity,
    int32_t first, std::span<float> out);

// Recomputes `attemptResults` (mean force, speed at sample 5, mean power)
// for attempts 0 .. attemptCount - 1.
void computeAttemptResults(core::MeasurementRecord& record);

// One row of the digital report: samples `firstSample` .. `lastSample`
// (counted from 1) and their means.
struct IntervalRow {
    int32_t firstSample = 0;
    int32_t lastSample = 0;
    float force = 0.0f;
    float speed = 0.0f;
    float power = 0.0f;

    bool operator==(const IntervalRow&) const = default;
};

// Means of the attempt's samples 0 .. sampleCount - 1 in consecutive runs of
// `intervalLength` samples; the last run may be shorter. An attempt outside
// 0..9 or without samples, or a calibration that cannot be right (a damaged
// file), gives no rows; a length below 1 counts as 1.
std::vector<IntervalRow> computeIntervalMeans(
    const core::MeasurementRecord& record, int32_t attempt, int32_t intervalLength);

} // namespace qv::results
