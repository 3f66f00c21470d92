// Every push of a full measurement: ten attempts of 61000 samples of a
// skater at 80 strokes a minute with noise, analysed as the window does on
// demand.
#include "FullMeasurement.h"

#include "analysis/AttemptPushes.h"

#include <benchmark/benchmark.h>

namespace {

void BM_AllPushesOfTenFullAttempts(benchmark::State& state)
{
    const auto ws = fullMeasurement();
    std::size_t pushes = 0;
    for (auto _ : state) {
        const auto attempts = qv::analysis::analyseMeasurement(ws->record, {});
        pushes = 0;
        for (const auto& attempt : attempts)
            pushes += attempt.pushes.size();
        benchmark::DoNotOptimize(pushes);
    }
    state.counters["pushes"] = double(pushes);
}
BENCHMARK(BM_AllPushesOfTenFullAttempts)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
