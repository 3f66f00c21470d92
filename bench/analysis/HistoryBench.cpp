// A subject's history of 50 of the largest measurements (10 attempts of
// 61000 samples, 4.9 MB each) spread over a season: read with an empty
// cache, read again with the cache, and the same files read raw in the same
// run; each prints its time per file and what 500 files would take.
#include "FullMeasurement.h"

#include "analysis/SubjectHistory.h"
#include "results/MeasurementFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 50;

struct SilentReporter : qv::core::Reporter {
    void report(const std::string&) override { std::abort(); }
};

std::size_t rawRead(const fs::path& path, std::vector<char>& buffer)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::size_t got = 0;
    ssize_t n;
    while ((n = ::read(fd, buffer.data() + got, buffer.size() - got)) > 0)
        got += static_cast<std::size_t>(n);
    ::close(fd);
    return got;
}

// The subject's folder, written once: two files a test day, a week apart.
struct Season {
    fs::path folder;
    fs::path cache;
    std::vector<fs::path> files;

    Season()
    {
        std::string tmpl = (fs::temp_directory_path() / "qvbench.XXXXXX").string();
        folder = ::mkdtemp(tmpl.data());
        const fs::path subject = folder / "Skater";
        cache = folder / "history-cache";
        SilentReporter reporter;
        for (int f = 0; f < kFiles; ++f) {
            const auto ws = fullMeasurement(uint32_t(f + 1));
            ws->record.testDateTime = 1788256800 + f / 2 * 7 * 86400 + f % 2 * 3600;
            char day[16];
            std::snprintf(day, sizeof day, "2026_%02d_%02d", 1 + f / 8, 1 + f / 2 % 4 * 7);
            const fs::path dayFolder = subject / "QUORVALENTA" / day;
            fs::create_directories(dayFolder);
            qv::results::writeMeasurementFile(
                dayFolder / ("test" + std::to_string(f % 2 + 1) + ".qvd"), *ws, reporter);
        }
        files = qv::analysis::historyFiles(subject);
        // Every benchmark starts from the files in the page cache, as a
        // register read a moment ago is.
        std::vector<char> buffer(std::size_t(6) << 20);
        for (const fs::path& file : files)
            rawRead(file, buffer);
    }
    ~Season() { fs::remove_all(folder); }
};

Season& season()
{
    static Season s;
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
    const Season& s = season();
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
    const Season& s = season();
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
    const Season& s = season();
    const qv::analysis::HistoryOptions options { .cachePath = s.cache };
    qv::analysis::readHistory(s.files, options);
    timed(state,
        [&] { benchmark::DoNotOptimize(qv::analysis::readHistory(s.files, options).rows.size()); });
}
BENCHMARK(BM_HistoryWarm)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
