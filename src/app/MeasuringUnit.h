#pragma once

#include "core/Reporter.h"
#include "link/UnitLink.h"

#include <memory>
#include <string_view>

namespace qv::core {
struct Workspace;
}

namespace qv::link {
class SimulatedUnit;
}

namespace qv::app {

// The program's link to its measuring unit, made once at start-up.
struct MeasuringUnit {
    std::unique_ptr<link::UnitLink> link;
    link::SimulatedUnit* simulator = nullptr; // owned by `link`; null on a real unit
};

// Resolves the unit from the --unit option, the QUORVALENTA_UNIT value and
// the stored setting (the first non-empty one decides). An invalid deciding
// value is reported and the unit is then looked for automatically.
MeasuringUnit openMeasuringUnit(core::Workspace& workspace, std::string_view optionValue,
    std::string_view environmentValue, std::string_view settingValue, core::Reporter& reporter);

// A skater on a running belt, so that a test on the simulated unit shows
// curves: belt at 18 km/h, strokes of about 60 kg, 80 a minute.
inline constexpr double kSkaterBeltKmh = 18.0;
inline constexpr double kSkaterStrokeKg = 60.0;
inline constexpr double kSkaterStrokesPerMinute = 80.0;
void playDefaultScenario(link::SimulatedUnit& unit);

} // namespace qv::app
