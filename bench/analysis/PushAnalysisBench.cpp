// Every push of a full measurement: ten attempts of 61000 samples of a
// skater at 80 strokes a minute with noise, analysed as the window does on
// demand.
#include "support/MeasurementShapes.h"

#include "analysis/AttemptPushes.h"
#include "analysis/PushDetector.h"
#include "results/SignalConversion.h"

#include <benchmark/benchmark.h>

namespace {

void BM_AllPushesOfTenFullAttempts(benchmark::State& state)
{
    const auto ws = fullMeasurement().workspace();
    std::size_t pushes = 0;
    for (auto _ : state) {
        const auto attempts = qv::analysis::analyseMeasurement(*ws, {});
        pushes = 0;
        for (const auto& attempt : attempts)
            pushes += attempt.pushes.size();
        benchmark::DoNotOptimize(pushes);
    }
    state.counters["pushes"] = double(pushes);
}
BENCHMARK(BM_AllPushesOfTenFullAttempts)->Unit(benchmark::kMillisecond);

// One full attempt fed to the detection a sample at a time, as a running
// test's display will feed it: the cost per attempt of following it live.
void BM_OneAttemptSampleBySample(benchmark::State& state)
{
    const auto ws = fullMeasurement().workspace();
    std::vector<float> force(qv::core::SampleStore::kChannelLength);
    qv::results::convertSamples(ws->record, 0, qv::core::Force, 0, force);
    std::size_t pushes = 0;
    for (auto _ : state) {
        qv::analysis::PushDetector detector({}, 0.981, 0.0);
        for (const float f : force)
            detector.add(f);
        detector.finish();
        pushes = detector.pushes().size();
        benchmark::DoNotOptimize(pushes);
    }
    state.counters["pushes"] = double(pushes);
}
BENCHMARK(BM_OneAttemptSampleBySample)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
