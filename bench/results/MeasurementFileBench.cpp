// Reading and saving the largest measurement file (10 attempts of 61000
// pairs, 4.9 MB), beside reading the same bytes into memory in the same run.
// Ends with the file read's time as a multiple of the raw read's, from the
// medians when run with --benchmark_repetitions.
#include "results/MeasurementFile.h"
#include "results/RecoveryFile.h"

#include "core/Workspace.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct SilentReporter : qv::core::Reporter {
    void report(const std::string&) override { std::abort(); }
};

// The largest file, written once into a private folder.
struct LargestFile {
    std::filesystem::path folder;
    std::filesystem::path path;
    std::unique_ptr<qv::core::Workspace> ws = std::make_unique<qv::core::Workspace>();

    LargestFile()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qvbench.XXXXXX").string();
        folder = ::mkdtemp(tmpl.data());
        path = folder / "largest.qvd";
        auto& r = ws->record;
        for (int a = 0; a < qv::core::kMaxAttempts; ++a) {
            r.sampleCount[a] = qv::core::SampleStore::kChannelLength - 1;
            for (int32_t i = 0; i < qv::core::SampleStore::kChannelLength; ++i) {
                r.samples.force(a)[i] = (a * 131 + i * 17) % 4096 - 148;
                r.samples.speed(a)[i] = 200 + (a * 29 + i * 13) % 3000;
            }
        }
        r.attemptCount = qv::core::kMaxAttempts;
        ws->subjectDetails.name = "Ján Kováč";
        SilentReporter reporter;
        qv::results::writeMeasurementFile(path, *ws, reporter);
    }
    ~LargestFile() { std::filesystem::remove_all(folder); }
};

LargestFile& largest()
{
    static LargestFile file;
    return file;
}

// The yardstick: open, read the whole file into a buffer kept between runs, close.
std::size_t rawRead(const std::filesystem::path& path, std::vector<char>& buffer)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::size_t got = 0;
    ssize_t n;
    while ((n = ::read(fd, buffer.data() + got, buffer.size() - got)) > 0)
        got += static_cast<std::size_t>(n);
    ::close(fd);
    return got;
}

void BM_RawRead(benchmark::State& state)
{
    const auto& path = largest().path;
    std::vector<char> buffer(std::filesystem::file_size(path) + 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(rawRead(path, buffer));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(buffer.size() - 1));
}
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond);

// The same bytes read the everyday way: a fresh buffer of the file's size.
void BM_RawReadFreshBuffer(benchmark::State& state)
{
    const auto& path = largest().path;
    const auto size = std::filesystem::file_size(path);
    for (auto _ : state) {
        std::vector<char> buffer(size);
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        std::size_t got = 0;
        ssize_t n;
        while (got < size && (n = ::read(fd, buffer.data() + got, size - got)) > 0)
            got += static_cast<std::size_t>(n);
        ::close(fd);
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(BM_RawReadFreshBuffer)->Unit(benchmark::kMillisecond);

// The program's open: one reader kept for the session.
void BM_ReadMeasurementFile(benchmark::State& state)
{
    const auto& path = largest().path;
    auto ws = std::make_unique<qv::core::Workspace>();
    qv::results::MeasurementFileReader reader;
    SilentReporter reporter;
    for (auto _ : state)
        benchmark::DoNotOptimize(reader.read(path, *ws, reporter));
    state.SetBytesProcessed(
        state.iterations() * static_cast<int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_ReadMeasurementFile)->Unit(benchmark::kMillisecond);

// The two side by side: each iteration times a raw read and the program's
// open one after the other, so both see the same state of the machine; the
// ratio is of the two medians.
void BM_ReadAgainstRawRead(benchmark::State& state)
{
    const auto& path = largest().path;
    std::vector<char> buffer(std::filesystem::file_size(path) + 1);
    auto ws = std::make_unique<qv::core::Workspace>();
    qv::results::MeasurementFileReader reader;
    SilentReporter reporter;
    std::vector<double> raw;
    std::vector<double> open;
    auto elapsed = [](auto from) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from)
            .count();
    };
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(rawRead(path, buffer));
        raw.push_back(elapsed(start));
        start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(reader.read(path, *ws, reporter));
        open.push_back(elapsed(start));
    }
    auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const double rawMs = median(raw);
    const double openMs = median(open);
    state.counters["raw_ms"] = rawMs;
    state.counters["open_ms"] = openMs;
    state.counters["open_per_raw"] = openMs / rawMs;
}
BENCHMARK(BM_ReadAgainstRawRead)->Unit(benchmark::kMillisecond);

// A one-off read: a reader of its own each time, which allocates its staging
// store and its chunk.
void BM_ReadMeasurementFileOneOff(benchmark::State& state)
{
    const auto& path = largest().path;
    auto ws = std::make_unique<qv::core::Workspace>();
    SilentReporter reporter;
    for (auto _ : state)
        benchmark::DoNotOptimize(qv::results::readMeasurementFile(path, *ws, reporter));
}
BENCHMARK(BM_ReadMeasurementFileOneOff)->Unit(benchmark::kMillisecond);

// Building the bytes of a save, without touching the disk.
void BM_EncodeMeasurementFile(benchmark::State& state)
{
    const auto& ws = *largest().ws;
    for (auto _ : state)
        benchmark::DoNotOptimize(qv::results::encodeMeasurementFile(ws.record, ws.subjectDetails));
}
BENCHMARK(BM_EncodeMeasurementFile)->Unit(benchmark::kMillisecond);

// A whole save: bytes, temporary file, fsync, rename.
void BM_WriteMeasurementFile(benchmark::State& state)
{
    auto& file = largest();
    const auto target = file.folder / "saved.qvd";
    SilentReporter reporter;
    for (auto _ : state)
        benchmark::DoNotOptimize(qv::results::writeMeasurementFile(target, *file.ws, reporter));
}
BENCHMARK(BM_WriteMeasurementFile)->Unit(benchmark::kMillisecond);

// The recovery file after an attempt of a ten-attempt test: the same save,
// done once STOP has ended the attempt, never inside a tick.
void BM_WriteRecoveryFile(benchmark::State& state)
{
    auto& file = largest();
    const auto target = file.folder / qv::results::kRecoveryFileName;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            qv::results::writeRecoveryFile(target, *file.ws, qv::core::kMaxAttempts));
}
BENCHMARK(BM_WriteRecoveryFile)->Unit(benchmark::kMillisecond);

// Prints the runs as usual and keeps each benchmark's median times (or its
// single run's) for the closing ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter()
        : benchmark::ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular)
    {
    }

    struct Times {
        double real = 0;
        double cpu = 0;
    };

    void ReportRuns(const std::vector<Run>& runs) override
    {
        benchmark::ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median || run.run_type == Run::RT_Iteration)
                times_[run.run_name.function_name]
                    = { run.GetAdjustedRealTime(), run.GetAdjustedCPUTime() };
        }
    }

    void printRatio(const std::string& over, const std::string& under) const
    {
        const auto a = times_.find(over);
        const auto b = times_.find(under);
        if (a == times_.end() || b == times_.end() || b->second.real <= 0 || b->second.cpu <= 0)
            return;
        std::printf("%s / %s: %.2f x real time, %.2f x CPU time\n", over.c_str(), under.c_str(),
            a->second.real / b->second.real, a->second.cpu / b->second.cpu);
    }

private:
    std::map<std::string, Times> times_;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("BM_ReadMeasurementFile", "BM_RawRead");
    benchmark::Shutdown();
    return 0;
}
