#pragma once

#include "Surface.h"

#include "core/GraphSettings.h"
#include "core/MeasurementRecord.h"

#include <span>

namespace qv::render {

// Each attempt's mean power (left axis, red) and mean force (right axis,
// blue) against its speed, as circles joined in the attempts' order; axes
// from the graph settings. Returns the scale factors it used (pixels per
// km/h, per W and per N).
ScaleFactors drawDiagnoseGraph(Surface& surface, const Rect& rect,
    const core::GraphSettings& settings, std::span<const core::AttemptResult> results);

} // namespace qv::render
