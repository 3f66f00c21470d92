// Writing the club list as the register does: a declaration, the root, then
// one appended and filled element per club, saved to a file. Appending must
// stay linear in the number of elements already in the document.
#include "xml/XmlDocument.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using kadrix::xml::XmlDocument;

std::u16string clubName(int i)
{
    std::u16string name = u"Klub Ľadový ";
    for (char c : std::to_string(i))
        name += static_cast<char16_t>(c);
    return name;
}

void buildClubList(XmlDocument& document, int clubs)
{
    document.setText(u"<?xml version=\"1.0\"?>\n");
    document.appendElement(u"kluby");
    document.enterElement();
    for (int i = 0; i < clubs; ++i) {
        document.appendElement(u"klub");
        document.setElementText(document.currentElement(), clubName(i));
    }
}

void BuildClubList(benchmark::State& state)
{
    const int clubs = static_cast<int>(state.range(0));
    for (auto _ : state) {
        XmlDocument document;
        buildClubList(document, clubs);
        benchmark::DoNotOptimize(document.entryCount());
    }
    state.SetItemsProcessed(state.iterations() * clubs);
}

void WriteClubListFile(benchmark::State& state)
{
    const int clubs = static_cast<int>(state.range(0));
    const auto path = std::filesystem::temp_directory_path()
        / ("xml_build_bench_" + std::to_string(::getpid()) + ".xml");
    for (auto _ : state) {
        XmlDocument document;
        buildClubList(document, clubs);
        if (!document.saveFile(path))
            state.SkipWithError("not written");
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * clubs);
}

} // namespace

// Medians of five runs; 40,000 clubs is the size the register must write in
// well under a second, 10,000 and 20,000 show how the time grows.
BENCHMARK(BuildClubList)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(WriteClubListFile)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
