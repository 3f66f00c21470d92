#pragma once

#include "AttemptFigures.h"
#include "PushDetectionSettings.h"

#include "core/Workspace.h"

#include <cstdint>
#include <vector>

namespace qv::analysis {

// What a subject's history keeps of one attempt: its figures, not its samples.
struct AttemptSummary {
    core::AttemptResult result {}; // mean force (N), speed (km/h), mean power (W)
    AttemptFigures pushes;
};

// What it keeps of one measurement file.
struct MeasurementSummary {
    int32_t testDateTime = 0;
    std::vector<AttemptSummary> attempts;
};

// The measurement's attempts with their results recomputed as the Summary
// table computes them and their pushes found with `settings`.
MeasurementSummary summariseMeasurement(
    core::Workspace& measurement, const PushDetectionSettings& settings);

} // namespace qv::analysis
