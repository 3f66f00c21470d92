/*
 * Builds the program's link to the measuring unit. The resolved choice picks either a simulated
 * unit, started on the skater scenario, or a port for a real unit, and that port goes to a new
 * UnitLink.
 */
#include "MeasuringUnit.h"

#include "link/SimulatedUnit.h"
#include "link/UnitChoice.h"
#include "link/UnitLink.h"

namespace qv::app {

MeasuringUnit openMeasuringUnit(core::Workspace& workspace, std::string_view optionValue,
    std::string_view environmentValue, std::string_view settingValue, core::Reporter& reporter)
{
    auto resolved = link::resolveUnitChoice(optionValue, environmentValue, settingValue);
    if (!resolved.choice) {
        // The error text is shown with the note, and a default UnitChoice then stands in for the
        // choice.
        reporter.report(resolved.error + ".\nThe program looks for the measuring unit itself.");
        resolved.choice = link::UnitChoice {};
    }
    MeasuringUnit unit;
    std::unique_ptr<link::UnitPort> port;
    if (resolved.choice->kind == link::UnitChoice::Kind::Simulator) {
        auto simulator = std::make_unique<link::SimulatedUnit>();
        // The pointer is taken before ownership moves into the port and then the link.
        unit.simulator = simulator.get();
        // The scenario is set before the link is made, so a test never sees an idle belt.
        playDefaultScenario(*simulator);
        port = std::move(simulator);
    } else {
        port = link::makeUnitPort(*resolved.choice);
    }
    unit.link = std::make_unique<link::UnitLink>(workspace, std::move(port));
    return unit;
}

void playDefaultScenario(link::SimulatedUnit& unit)
{
    unit.setSpeed(kSkaterBeltKmh);
    unit.setStrokes(kSkaterStrokeKg, kSkaterStrokesPerMinute);
}

} // namespace qv::app
