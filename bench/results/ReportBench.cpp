// The digital report of a full slot at an interval of one sample (61000
// rows): interval means with row texts, and the Copy All text of them.
#include "results/ReportTables.h"
#include "results/SignalConversion.h"

#include "core/Workspace.h"

#include <benchmark/benchmark.h>

#include <clocale>
#include <memory>

namespace {

std::unique_ptr<qv::core::Workspace> fullSlot()
{
    auto ws = std::make_unique<qv::core::Workspace>();
    auto& r = ws->record;
    r.testCalibration = { 148.0f, 1.7f, 60, 50, 360.0f };
    r.sampleCount[0] = qv::core::SampleStore::kChannelLength;
    r.attemptCount = 1;
    for (int32_t i = 0; i < qv::core::SampleStore::kChannelLength; ++i) {
        r.samples.force(0)[i] = (i * 17) % 2000;
        r.samples.speed(0)[i] = 20 + (i * 13) % 500;
    }
    return ws;
}

void BM_IntervalMeansAndRowTexts(benchmark::State& state)
{
    std::setlocale(LC_NUMERIC, "");
    const auto ws = fullSlot();
    for (auto _ : state) {
        auto rows = qv::results::intervalTableRows(ws->record, 0, 1);
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["rows"] = double(qv::results::intervalTableRows(ws->record, 0, 1).size());
}
BENCHMARK(BM_IntervalMeansAndRowTexts)->Unit(benchmark::kMillisecond);

void BM_IntervalMeansOnly(benchmark::State& state)
{
    const auto ws = fullSlot();
    for (auto _ : state) {
        auto rows = qv::results::computeIntervalMeans(ws->record, 0, 1);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_IntervalMeansOnly)->Unit(benchmark::kMillisecond);

void BM_CopyAllText(benchmark::State& state)
{
    std::setlocale(LC_NUMERIC, "");
    const auto ws = fullSlot();
    const auto rows = qv::results::intervalTableRows(ws->record, 0, 1);
    for (auto _ : state) {
        auto text = qv::results::copyText(qv::results::kIntervalTable, rows);
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"]
        = double(qv::results::copyText(qv::results::kIntervalTable, rows).size());
}
BENCHMARK(BM_CopyAllText)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
