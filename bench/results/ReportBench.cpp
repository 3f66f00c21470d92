// The digital report of a full slot at an interval of one sample (61000
// rows): interval means with row texts, and the Copy All text of them.
#include "results/NumberText.h"
#include "results/ReportTables.h"
#include "results/SignalConversion.h"

#include "core/Workspace.h"

#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Fills every sample of attempt 0 and counts it as one attempt, so a table at an interval of one
// sample has a row per sample. Force cycles through 0 to 1999 (i = 200 gives 3400 % 2000 = 1400)
// and speed through 20 to 519.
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
    // An empty locale name takes the numeric locale from the environment, so the row texts are
    // timed with the decimal separator the user's setting gives.
    std::setlocale(LC_NUMERIC, "");
    const auto ws = fullSlot();
    for (auto _ : state) {
        // Attempt 0 at an interval of 1, with the means and the texts built afresh in each
        // iteration.
        auto rows = qv::results::intervalTableRows(ws->record, 0, 1);
        benchmark::DoNotOptimize(rows.data());
    }
    // Counted once more after the loop, so the extra call stays out of the timed part.
    state.counters["rows"] = double(qv::results::intervalTableRows(ws->record, 0, 1).size());
}
BENCHMARK(BM_IntervalMeansAndRowTexts)->Unit(benchmark::kMillisecond);

void BM_IntervalMeansOnly(benchmark::State& state)
{
    // No locale is set and no texts are built, so the gap to the benchmark above is the cost of
    // the row texts.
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
    // The rows are built once before the loop, so only joining them into one text is timed.
    const auto rows = qv::results::intervalTableRows(ws->record, 0, 1);
    for (auto _ : state) {
        auto text = qv::results::copyText(qv::results::kIntervalTable, rows);
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"]
        = double(qv::results::copyText(qv::results::kIntervalTable, rows).size());
}
BENCHMARK(BM_CopyAllText)->Unit(benchmark::kMillisecond);

// The numbers of the report's table: floats of one decimal's worth of
// detail, written as "%6.1f", "%6.0f" and "%6.2f".
std::vector<float> tableValues()
{
    // As many values as the full table has rows. For i = 3: 51 * 0.37 + 3 * 0.01, about 18.9.
    std::vector<float> values;
    for (int i = 0; i < 61000; ++i)
        values.push_back(
            static_cast<float>((i * 17) % 2000) * 0.37f + static_cast<float>(i % 7) * 0.01f);
    return values;
}

void BM_FixedText(benchmark::State& state)
{
    std::setlocale(LC_NUMERIC, "");
    const auto values = tableValues();
    const qv::results::NumberText number;
    std::string out;
    for (auto _ : state) {
        // Clearing keeps the string's capacity, so after the first iteration the time is spent
        // formatting rather than growing the buffer.
        out.clear();
        for (const float v : values) {
            number.appendFixed(out, v, 6, 1);
            number.appendFixed(out, v, 6, 0);
            number.appendFixed(out, v, 6, 2);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(values.size()) * 3);
}
BENCHMARK(BM_FixedText)->Unit(benchmark::kMillisecond);

// The plain way the fast one must beat: printf itself.
void BM_FixedTextSnprintf(benchmark::State& state)
{
    std::setlocale(LC_NUMERIC, "");
    const auto values = tableValues();
    std::string out;
    for (auto _ : state) {
        out.clear();
        for (const float v : values) {
            char text[64];
            // Width 6 with precisions 1, 0 and 2, in the same order as the three appendFixed calls
            // above, so both benchmarks write the same texts.
            for (const int precision : { 1, 0, 2 })
                out.append(text,
                    static_cast<std::size_t>(
                        std::snprintf(text, sizeof text, "%*.*f", 6, precision, double(v))));
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(values.size()) * 3);
}
BENCHMARK(BM_FixedTextSnprintf)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
