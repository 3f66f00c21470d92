#pragma once

#include "AttemptFigures.h"
#include "PushDetectionSettings.h"
#include "PushFigures.h"

#include "core/MeasurementRecord.h"

#include <cstdint>
#include <vector>

namespace qv::analysis {

// One attempt split into its pushes.
struct AttemptPushes {
    double baseline = 0.0; // N, where the plate was at the attempt's end
    std::vector<Push> pushes;
    AttemptFigures figures;
};

// The pushes of attempt `attempt` (0..9) of the record: its samples
// 0 .. sampleCount - 1 converted as every display converts them (force in N,
// power in W, the record's own calibration), 1000 a second. An attempt
// without samples, or a calibration that cannot be right (see
// core::calibrationFault) or has a force factor of 1e29 or more, has no
// pushes. Cheap enough to run on every repaint.
AttemptPushes analyseAttempt(
    const core::MeasurementRecord& record, int32_t attempt, const PushDetectionSettings& settings);

// The measurement's body weight in N, 0 when it has none.
double bodyWeightN(const core::MeasurementRecord& record);

// The same for attempts 0 .. attemptCount - 1.
std::vector<AttemptPushes> analyseMeasurement(
    const core::MeasurementRecord& record, const PushDetectionSettings& settings);

} // namespace qv::analysis
