#pragma once

#include "analysis/PushDetectionSettings.h"
#include "core/Workspace.h"

#include <cstdint>

namespace qv::link {
class UnitLink;
}

namespace qv::cli {

// `monitor --pushes`: records the unit's samples as a test does, slot after
// slot of a minute, and prints one line per push as it ends (its number,
// leg and figures, and the stroke rate and asymmetry so far), until `ticks`
// ticks of `tickMs` have passed or Ctrl+C. False when the unit was lost.
bool monitorPushes(core::Workspace& workspace, link::UnitLink& link,
    const analysis::PushDetectionSettings& settings, int64_t ticks, double tickMs);

} // namespace qv::cli
