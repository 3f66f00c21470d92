// A calibration step on the simulated unit at real time, from Go to Done on
// the 50 ms timer, and the cost of one refresh of the live check dialog.
#include "support/ScriptedPrompts.h"

#include "app/CheckDlg.h"

#include "core/Workspace.h"
#include "link/SimulatedUnit.h"
#include "link/UnitLink.h"
#include "procedures/CalibrationProcedure.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

using namespace qv;
using Clock = std::chrono::steady_clock;

struct RealTimeUnit {
    std::unique_ptr<core::Workspace> workspace = std::make_unique<core::Workspace>();
    link::SimulatedUnit* unit = nullptr;
    std::unique_ptr<link::UnitLink> unitLink;

    RealTimeUnit()
    {
        auto owned = std::make_unique<link::SimulatedUnit>();
        unit = owned.get();
        unitLink = std::make_unique<link::UnitLink>(*workspace, std::move(owned));
    }
};

// Go, then the dialog's 50 ms timer until the step is done; the counter
// `ticks` says at which tick it was.
void CalibrationStepGoToDone(benchmark::State& state)
{
    RealTimeUnit bench;
    procedures::CalibrationProcedure calibration(*bench.workspace, *bench.unitLink);
    int ticks = 0;
    int steps = 0;
    int firstTickSamples = 0;
    for (auto _ : state) {
        const auto go = Clock::now();
        if (!calibration.go(procedures::CalibrationStep::Force, 50, 20)) {
            state.SkipWithError("the simulated unit did not open");
            return;
        }
        procedures::StepTick result = procedures::StepTick::Waiting;
        for (int tick = 1; result == procedures::StepTick::Waiting; ++tick) {
            std::this_thread::sleep_until(go + tick * std::chrono::milliseconds(50));
            result = calibration.tick();
            if (tick == 1)
                firstTickSamples += bench.workspace->calibrationControl.storedCount.load();
            ticks += tick * (result != procedures::StepTick::Waiting);
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - go).count());
        ++steps;
        if (result != procedures::StepTick::Done)
            state.SkipWithError("the step failed");
    }
    state.counters["ticks"] = benchmark::Counter(double(ticks) / steps);
    state.counters["first_tick_samples"] = benchmark::Counter(double(firstTickSamples) / steps);
}
BENCHMARK(CalibrationStepGoToDone)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// One refresh of the check dialog while the unit streams; `core_percent`
// is what ten refreshes a second cost of one core.
void LiveCheckRefresh(benchmark::State& state)
{
    RealTimeUnit bench;
    bench.workspace->settings.currentCalibration = { 148.0f, 0.981f, 10, 50, 6000.0f };
    bench.unit->setWeight(70.0);
    bench.unit->setSpeed(18.0);
    app::ScriptedPrompts prompts;
    app::CCheckDlg dialog(*bench.workspace, *bench.unitLink, prompts);
    for (auto _ : state)
        dialog.refresh();
    // seconds per refresh x 10 refreshes x 100 %
    state.counters["core_percent"] = benchmark::Counter(
        1.0 / 1000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(LiveCheckRefresh)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
