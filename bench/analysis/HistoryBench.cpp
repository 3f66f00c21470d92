// A subject's history of 50 of the largest measurements (10 attempts of
// 61000 samples, 4.9 MB each) spread over a season: read with an empty
// cache, read again with the cache, and the same files read raw in the same
// run; each prints its time per file and what 500 files would take.
#include "SeasonOnDisk.h"

#include "analysis/SubjectHistory.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;

using qv::bench::rawRead;
using qv::bench::SeasonOnDisk;

SeasonOnDisk& season()
{
    static SeasonOnDisk s;
    return s;
}

// Times each run of `body` and reports the median per file and for 500 files.
template <typename Body> void timed(benchmark::State& state, Body body)
{
    std::vector<double> runs;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        body();
        runs.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(runs.begin(), runs.begin() + std::ptrdiff_t(runs.size() / 2), runs.end());
    const double perFile = runs[runs.size() / 2] / double(season().files.size());
    state.counters["ms_per_file"] = perFile * 1000.0;
    state.counters["s_for_500"] = perFile * 500.0;
}

void BM_RawReadOfTheFiles(benchmark::State& state)
{
    const SeasonOnDisk& s = season();
    std::vector<char> buffer(std::size_t(6) << 20);
    timed(state, [&] {
        for (const fs::path& file : s.files)
            benchmark::DoNotOptimize(rawRead(file, buffer));
    });
}
BENCHMARK(BM_RawReadOfTheFiles)->Unit(benchmark::kMillisecond);

// Every file read and analysed, and the cache written at the end.
void BM_HistoryCold(benchmark::State& state)
{
    const SeasonOnDisk& s = season();
    const qv::analysis::HistoryOptions options { .cachePath = s.cache };
    timed(state, [&] {
        fs::remove_all(s.cache);
        benchmark::DoNotOptimize(qv::analysis::readHistory(s.files, options).rows.size());
    });
}
BENCHMARK(BM_HistoryCold)->Unit(benchmark::kMillisecond);

// A second opening: every file's stamp checked, its figures from the cache.
void BM_HistoryWarm(benchmark::State& state)
{
    const SeasonOnDisk& s = season();
    const qv::analysis::HistoryOptions options { .cachePath = s.cache };
    qv::analysis::readHistory(s.files, options);
    timed(state,
        [&] { benchmark::DoNotOptimize(qv::analysis::readHistory(s.files, options).rows.size()); });
}
BENCHMARK(BM_HistoryWarm)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
