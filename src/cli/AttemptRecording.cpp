/*
 * Runs the attempt procedures and the weighing from a sleep-based loop instead of the window's
 * timers. tickEvery sleeps to absolute deadlines and calls a callback until it returns true.
 * recordAttempts sends START before each attempt, except the first when the caller says it already
 * runs. recordAttempt ticks that attempt, feeding sample counts to RecordProgress, until it is
 * due, interrupted or the unit failed, then sends STOP. EXIT always follows the last attempt.
 * weigh ticks the weighing the same way and prints the body weight.
 */
#include "AttemptRecording.h"

#include "Interrupt.h"

#include "procedures/Weighing.h"
#include "results/NumberText.h"

#include <iostream>
#include <thread>

namespace qv::cli {

namespace {

// Ticks until the attempt has run its time, Ctrl+C or the unit's failure.
AttemptEnd recordAttempt(procedures::AttemptProcedure& test, const core::MeasurementRecord& record,
    RecordProgress& progress, Duration tick)
{
    // selectedAttempt is zero-based and also indexes sampleCount; the number shown is one-based.
    const int attempt = test.selectedAttempt() + 1;
    AttemptEnd end = AttemptEnd::Done;
    tickEvery(tick, [&] {
        // The procedure ticks before the interrupt check, and an interrupt wins over an attempt
        // that falls due on the same tick.
        const bool due = test.tick();
        if (interruptRequested()) {
            end = AttemptEnd::Interrupted;
            return true;
        }
        if (due) {
            end = test.unitFailed() ? AttemptEnd::UnitFailed : AttemptEnd::Done;
            return true;
        }
        progress.update(attempt, record.sampleCount[std::size_t(test.selectedAttempt())]);
        return false;
    });
    // STOP is sent on every end, Ctrl+C and unit failure included, before the last progress line.
    test.stop();
    progress.finish(attempt, record.sampleCount[std::size_t(test.selectedAttempt())]);
    return end;
}

} // namespace

void tickEvery(Duration period, const std::function<bool()>& tick)
{
    auto next = std::chrono::steady_clock::now();
    do {
        // Each deadline follows the previous deadline, not now, so time spent in `tick` does not
        // add up; with a 100 ms period the calls fall near 100, 200 and 300 ms after the start.
        next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
        std::this_thread::sleep_until(next);
    } while (!tick());
}

Duration attemptTick(double timeScale)
{
    // 100 ms of simulated time per tick; at time scale 10 the real tick is 10 ms.
    return Duration(100.0 / timeScale);
}

Duration weighingTick(double timeScale)
{
    return Duration(procedures::Weighing::kTickMs / timeScale);
}

std::unique_ptr<link::SimulatedUnit> simulatedSkater(double timeScale)
{
    auto simulator = std::make_unique<link::SimulatedUnit>();
    simulator->setTimeScale(timeScale);
    simulator->setSpeed(18.0);
    simulator->setStrokes(60.0, 80.0);
    return simulator;
}

AttemptEnd recordAttempts(procedures::AttemptProcedure& test, int attempts, bool firstRunning,
    const core::MeasurementRecord& record, RecordProgress& progress, Duration tick)
{
    AttemptEnd end = AttemptEnd::Done;
    // The loop ends after the first attempt that ends in anything but Done, or when START is
    // refused (the result then stays Done).
    for (int i = 0; i < attempts && end == AttemptEnd::Done; ++i) {
        if ((i > 0 || !firstRunning) && !test.start())
            break;
        end = recordAttempt(test, record, progress, tick);
    }
    // EXIT is sent however the loop ended.
    test.exit();
    return end;
}

AttemptEnd weigh(core::Workspace& workspace, link::UnitLink& unitLink, Duration tick)
{
    procedures::Weighing weighing(workspace, unitLink);
    if (!weighing.go())
        return AttemptEnd::UnitFailed;
    std::cerr << "Weighing: stand still on the plate\n";
    AttemptEnd end = AttemptEnd::Done;
    tickEvery(tick, [&] {
        const procedures::StepTick step = weighing.tick();
        if (step == procedures::StepTick::Failed) {
            end = AttemptEnd::UnitFailed;
            return true;
        }
        if (step == procedures::StepTick::Done)
            return true;
        // Ctrl+C is only looked at while the step still waits; a Done or Failed tick wins over it.
        if (!interruptRequested())
            return false;
        weighing.cancel();
        end = AttemptEnd::Interrupted;
        return true;
    });
    if (end != AttemptEnd::Done)
        return end;
    std::cerr << "Body weight: " << results::fixedText(workspace.record.bodyWeight, 0, 1)
              << " kg\n";
    return AttemptEnd::Done;
}

} // namespace qv::cli
