#pragma once

#include "AttemptFigures.h"
#include "PushDetectionSettings.h"
#include "PushFigures.h"

#include "core/Workspace.h"

#include <cstdint>
#include <span>
#include <vector>

namespace qv::analysis {

// One attempt split into its pushes.
struct AttemptPushes {
    double baseline = 0.0; // N, where the plate was at the attempt's end
    std::vector<Push> pushes;
    AttemptFigures figures;
};

// The pushes of attempt `attempt` (0..9) of the measurement's record: its
// samples 0 .. sampleCount - 1 converted as every display converts them
// (force in N, power in W, the record's own calibration), 1000 a second,
// with the measurement's body weight. An attempt without samples, or a
// calibration that cannot be right (see core::calibrationFault) or has a
// force factor of 1e29 or more, has no pushes. Cheap enough to run on every
// repaint.
AttemptPushes analyseAttempt(
    const core::Workspace& measurement, int32_t attempt, const PushDetectionSettings& settings);

// The measurement's body weight in N: the weighing's before a power test,
// else the subject's weight as Subject Info keeps it; 0 when it has neither.
double bodyWeightN(const core::Workspace& measurement);

// Whether the record's calibration lets its force be analysed at all: not
// damaged (see core::calibrationFault), a force factor under 1e29.
bool canFindPushes(const core::MeasurementRecord& record);

// What each push's figures need of the belt of attempt `attempt`, from the
// stored samples and the detection's filtered force.
std::vector<PushBelt> pushBelts(const core::MeasurementRecord& record, int32_t attempt,
    std::span<const PushSpan> spans, std::span<const float> filtered);

// The same for attempts 0 .. attemptCount - 1.
std::vector<AttemptPushes> analyseMeasurement(
    const core::Workspace& measurement, const PushDetectionSettings& settings);

} // namespace qv::analysis
