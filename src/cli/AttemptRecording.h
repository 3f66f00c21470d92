#pragma once

#include "RecordProgress.h"

#include "core/Workspace.h"
#include "link/SimulatedUnit.h"
#include "procedures/AttemptProcedure.h"

#include <chrono>
#include <functional>
#include <memory>

namespace qv::link {
class UnitLink;
}

// The test procedures driven by wall-clock ticks instead of the window's
// timers: what `record` and `demo` share.
namespace qv::cli {

using Duration = std::chrono::duration<double, std::milli>;

// Calls `tick` every `period` of real time, the first time after one
// period, until it returns true: the window's timer without a window.
void tickEvery(Duration period, const std::function<bool()>& tick);

// The ticks of the test and of the weighing, as the window's timers run
// them, at `timeScale` simulated seconds per real second.
Duration attemptTick(double timeScale);
Duration weighingTick(double timeScale);

// A skater pushing on a running belt, as the program's simulated unit plays.
std::unique_ptr<link::SimulatedUnit> simulatedSkater(double timeScale);

enum class AttemptEnd { Done, Interrupted, UnitFailed };

// START before each attempt (the first attempt of a power test already
// runs), ticks until it has run its time, STOP; then EXIT. Ctrl+C stops the
// running attempt and ends the test with what was recorded.
AttemptEnd recordAttempts(procedures::AttemptProcedure& test, int attempts, bool firstRunning,
    const core::MeasurementRecord& record, RecordProgress& progress, Duration tick);

// The body weight before a power test, the subject standing still;
// reported on stderr.
AttemptEnd weigh(core::Workspace& workspace, link::UnitLink& unitLink, Duration tick);

} // namespace qv::cli
