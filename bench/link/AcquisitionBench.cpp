// CPU cost of an acquisition on the simulated unit: the reader thread plus
// the simulator, measured with getrusage over the whole process. The
// real-time run lasts QUORVALENTA_BENCH_SECONDS (default 5; 60 for the
// figure of record).
#include "link/SimulatedUnit.h"
#include "link/UnitLink.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds
        = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double realTimeSeconds()
{
    const char* text = std::getenv("QUORVALENTA_BENCH_SECONDS");
    const double seconds = text ? std::atof(text) : 5.0;
    return seconds > 0.0 ? seconds : 5.0;
}

// Live-check acquisition (never stops by itself) for `seconds` of real time
// at `timeScale` simulated seconds per real second.
void SimulatedAcquisition(benchmark::State& state, double timeScale)
{
    const double seconds = realTimeSeconds();
    auto workspace = std::make_unique<qv::core::Workspace>();
    auto& block = workspace->checkControl;
    block.mode = qv::core::LiveMode;
    block.offset = 148;
    for (auto _ : state) {
        auto unit = std::make_unique<qv::link::SimulatedUnit>();
        unit->setWeight(70);
        unit->setStrokes(40, 60);
        unit->setSpeed(20);
        unit->setTimeScale(timeScale);
        qv::link::UnitLink link(*workspace, std::move(unit));

        const double cpuBefore = cpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        if (!link.StartAcquisition(block)) {
            state.SkipWithError("simulated unit did not open");
            return;
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        link.StopAcquisition();
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
        const double cpu = cpuSeconds() - cpuBefore;

        state.SetIterationTime(wall.count());
        state.counters["cpu_percent_of_one_core"] = 100.0 * cpu / wall.count();
        state.counters["frames"] = double(link.framesDecoded());
        state.counters["frames_per_wall_second"] = double(link.framesDecoded()) / wall.count();
        state.counters["framing_errors"] = double(link.framingErrors());
    }
}

BENCHMARK_CAPTURE(SimulatedAcquisition, real_time, 1.0)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(SimulatedAcquisition, time_scale_40, 40.0)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
