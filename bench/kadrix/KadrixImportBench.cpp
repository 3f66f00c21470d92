// A team list's import into a fresh register through libkadrix.so, as the
// companion's `register import` makes it: subject by subject
// (enterSubjectWithClub, a lock and a flush to disk for each) beside the
// batches of enterSubjects. Wall time (the operator's wait), the process's
// CPU time and the number of fsync and syncfs calls the library made.
#include "kadrix/Kadrix.h"
#include "kadrix/SubjectScript.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <dlfcn.h>
#include <filesystem>
#include <stdlib.h>
#include <string>
#include <vector>

namespace {

std::atomic<long> fsyncCalls { 0 };
std::atomic<long> syncfsCalls { 0 };

using SyncCall = int (*)(int);

int counted(const char* name, std::atomic<long>& calls, int fd)
{
    ++calls;
    return reinterpret_cast<SyncCall>(::dlsym(RTLD_NEXT, name))(fd);
}

} // namespace

// Every flush of the library comes through here: the executable's own
// definitions come first in the dynamic linker's search.
extern "C" int fsync(int fd)
{
    return counted("fsync", fsyncCalls, fd);
}
extern "C" int syncfs(int fd)
{
    return counted("syncfs", syncfsCalls, fd);
}

namespace {

namespace fs = std::filesystem;

// A team of `count` skaters; one in twenty brings a club of its own.
std::vector<kadrix::ScriptedSubject> team(int count)
{
    std::vector<kadrix::ScriptedSubject> subjects;
    for (int i = 0; i < count; ++i) {
        kadrix::ScriptedSubject subject;
        subject.entry = { .givenName = "Ľubo",
            .familyName = "Štefánik" + std::to_string(i),
            .year = 1970 + i % 40,
            .club = i % 20 == 0 ? "Klub " + std::to_string(i) : "",
            .weight = 60 + i % 40,
            .height = 175,
            .sex = 1 };
        subjects.push_back(std::move(subject));
    }
    return subjects;
}

template <class Import> void runImport(benchmark::State& state, Import import)
{
    const int count = int(state.range(0));
    long fsyncs = 0;
    long syncfss = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string pattern = (fs::temp_directory_path() / "kadriximport.XXXXXX").string();
        const fs::path root = ::mkdtemp(pattern.data());
        KadrixInicA(root.string(), "QUORVALENTA");
        std::vector<kadrix::ScriptedSubject> subjects = team(count);
        const long before = fsyncCalls.load();
        const long beforeSyncfs = syncfsCalls.load();
        state.ResumeTiming();

        import(KadrixSubjectScript(), subjects);

        state.PauseTiming();
        fsyncs += fsyncCalls.load() - before;
        syncfss += syncfsCalls.load() - beforeSyncfs;
        for (const kadrix::ScriptedSubject& subject : subjects) {
            if (!subject.refusal.empty())
                state.SkipWithError(subject.refusal.c_str());
        }
        fs::remove_all(root);
        state.ResumeTiming();
    }
    state.counters["subjects"] = count;
    state.counters["fsyncs"]
        = benchmark::Counter(double(fsyncs), benchmark::Counter::kAvgIterations);
    state.counters["fsyncs_per_subject"]
        = benchmark::Counter(double(fsyncs) / count, benchmark::Counter::kAvgIterations);
    state.counters["syncfs"]
        = benchmark::Counter(double(syncfss), benchmark::Counter::kAvgIterations);
    state.counters["subjects_per_s"]
        = benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ImportSubjectBySubject(benchmark::State& state)
{
    runImport(
        state, [](kadrix::SubjectScript& script, std::vector<kadrix::ScriptedSubject>& subjects) {
            for (kadrix::ScriptedSubject& subject : subjects)
                subject.refusal = script.enterSubjectWithClub(subject.entry, subject.clubAdded);
        });
}

void BM_ImportInBatches(benchmark::State& state)
{
    runImport(
        state, [](kadrix::SubjectScript& script, std::vector<kadrix::ScriptedSubject>& subjects) {
            script.enterSubjects(subjects, [](std::size_t) {});
        });
}

// Once each: a fresh register per run, and the slow way takes minutes.
void importRuns(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(1000)->Arg(10000)->Iterations(1)->UseRealTime()->MeasureProcessCPUTime();
    benchmark->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_ImportSubjectBySubject)->Apply(importRuns);
BENCHMARK(BM_ImportInBatches)->Apply(importRuns);

} // namespace

BENCHMARK_MAIN();
