// KadrixInicW without a window (no QApplication) over registers of 1,000 to
// 10,000 subject directories, half of them with application data; beside it
// the bare directory scan it cannot beat.
#include "kadrix/Kadrix.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdlib.h>
#include <string>

namespace {

namespace fs = std::filesystem;

// Builds a temporary register: a kluby.xml and `subjects` subject directories, each with a
// subject.xml. Copying is deleted so only one destructor removes the tree.
class RegisterTree {
public:
    explicit RegisterTree(int subjects)
    {
        std::string pattern = (fs::temp_directory_path() / "kadrixbench.XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in the buffer itself, hence pattern.data().
        root_ = ::mkdtemp(pattern.data());
        // Binary mode writes the \r\n pairs unchanged.
        std::ofstream(root_ / "kluby.xml", std::ios::binary)
            << "<?xml version=\"1.0\"?>\n<kluby>\r\n<klub>Ice</klub>\r\n<klub>Ľadový "
               "klub</klub>\r\n</kluby>\r\n";
        for (int i = 0; i < subjects; ++i) {
            // Unique per index; i = 61 gives Family61_Given_1951, with the year cycling over
            // 1950..2009.
            const std::string name
                = "Family" + std::to_string(i) + "_Given_" + std::to_string(1950 + i % 60);
            fs::create_directory(root_ / name);
            std::ofstream(root_ / name / "subject.xml", std::ios::binary)
                << "<?xml "
                   "version=\"1.0\"?>\n<SubjectInfo>\r\n<Meno>Given</Meno>\r\n</SubjectInfo>\r\n";
            // Even indices only, so half the directories, 500 of 1,000, get the nested application
            // folder.
            if (i % 2 == 0)
                fs::create_directories(root_ / name / "QUORVALENTA" / "2009_03_27");
        }
    }
    ~RegisterTree() { fs::remove_all(root_); }
    RegisterTree(const RegisterTree&) = delete;
    RegisterTree& operator=(const RegisterTree&) = delete;

    const fs::path& root() const { return root_; }

private:
    fs::path root_;
};

const RegisterTree& treeOf(int subjects)
{
    // One tree per size, built on first use outside the timed loops and shared by both benchmarks
    // with that size; the map's destruction at exit removes them.
    static std::map<int, std::unique_ptr<RegisterTree>> trees;
    auto& tree = trees[subjects];
    if (!tree)
        tree = std::make_unique<RegisterTree>(subjects);
    return *tree;
}

void BM_KadrixInicW(benchmark::State& state)
{
    const RegisterTree& tree = treeOf(int(state.range(0)));
    const std::u16string root = tree.root().u16string();
    for (auto _ : state)
        KadrixInicW(root, u"QUORVALENTA");
    // The subject count is the N of the oN fit.
    state.SetComplexityN(state.range(0));
    state.counters["subjects"] = double(state.range(0));
    // An inverted iteration-invariant rate: total time over subjects × iterations, the time per
    // subject.
    state.counters["per_subject"] = benchmark::Counter(double(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_KadrixInicW)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The floor: enumerating the directories and testing each for its
// application folder, with nothing kept.
void BM_BareDirectoryScan(benchmark::State& state)
{
    const RegisterTree& tree = treeOf(int(state.range(0)));
    for (auto _ : state) {
        int withData = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(tree.root())) {
            if (entry.is_directory()
                && fs::exists(fs::symlink_status(entry.path() / "QUORVALENTA")))
                ++withData;
        }
        benchmark::DoNotOptimize(withData);
    }
}
BENCHMARK(BM_BareDirectoryScan)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
