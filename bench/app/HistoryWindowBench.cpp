// Subject > History in the main window over a season of 50 of the largest
// measurements (10 attempts of 61000 samples, 4.9 MB each): from the command
// to the table and trend shown, with an empty cache and with it, beside the
// same files read raw in the same run. Each prints its time per file, what
// 500 files would take, and the longest the window went without handling an
// event meanwhile (what the operator would feel as a frozen window).
#include "../analysis/SeasonOnDisk.h"

#include "support/ScriptedPrompts.h"
#include "support/ScriptedSubjectRegister.h"

#include "app/CommandIds.h"
#include "app/HistoryWindow.h"
#include "app/MainFrame.h"

#include "core/Workspace.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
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

// The main window with the season's subject current.
struct Window {
    std::unique_ptr<qv::core::Workspace> ws = std::make_unique<qv::core::Workspace>();
    qv::app::ScriptedPrompts prompts;
    qv::app::ScriptedSubjectRegister subjects;
    std::unique_ptr<qv::app::CMainFrame> frame;

    Window()
    {
        subjects.valid = true;
        subjects.subject.name = "Family Given";
        subjects.folder = season().programFolder.string();
        qv::app::FrameContext context;
        context.prompts = &prompts;
        context.subjectRegister = &subjects;
        context.subjectChosen = true;
        context.historyCachePath = season().cache;
        frame = std::make_unique<qv::app::CMainFrame>(*ws, context);
        frame->show();
        QApplication::processEvents();
    }
};

struct Opening {
    double seconds = 0.0;
    double longestStall = 0.0; // seconds between two turns of the event loop
};

// History chosen, until the read has ended and the rows are shown.
Opening openHistory(Window& window)
{
    QEventLoop loop;
    QElapsedTimer clock;
    Opening opening;
    qint64 lastTurn = 0;
    QTimer turns;
    turns.setInterval(0);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        opening.longestStall = std::max(opening.longestStall, double(now - lastTurn) * 1e-9);
        lastTurn = now;
    });
    clock.start();
    turns.start();
    window.frame->runCommand(qv::app::cmd::History);
    qv::app::HistoryWindow* history = window.frame->historyWindow();
    QObject::connect(history, &qv::app::HistoryWindow::readFinished, &loop, &QEventLoop::quit);
    loop.exec();
    QApplication::processEvents(); // the table and the trend painted
    opening.seconds = double(clock.nsecsElapsed()) * 1e-9;
    history->close();
    return opening;
}

// Times each run of `body` and reports the median per file, for 500 files,
// and the longest stall of all runs.
template <typename Body> void timed(benchmark::State& state, Body body)
{
    std::vector<double> runs;
    double longestStall = 0.0;
    for (auto _ : state) {
        const Opening opening = body();
        runs.push_back(opening.seconds);
        longestStall = std::max(longestStall, opening.longestStall);
    }
    std::nth_element(runs.begin(), runs.begin() + std::ptrdiff_t(runs.size() / 2), runs.end());
    const double perFile = runs[runs.size() / 2] / double(season().files.size());
    state.counters["ms_per_file"] = perFile * 1000.0;
    state.counters["s_for_500"] = perFile * 500.0;
    state.counters["longest_stall_ms"] = longestStall * 1000.0;
}

void BM_RawReadOfTheFiles(benchmark::State& state)
{
    season(); // written before the clock runs
    std::vector<char> buffer(std::size_t(6) << 20);
    timed(state, [&] {
        QElapsedTimer clock;
        clock.start();
        for (const fs::path& file : season().files)
            benchmark::DoNotOptimize(rawRead(file, buffer));
        return Opening { double(clock.nsecsElapsed()) * 1e-9, 0.0 };
    });
}
BENCHMARK(BM_RawReadOfTheFiles)->Unit(benchmark::kMillisecond);

// The first opening: every file read and analysed, the cache written.
void BM_HistoryWindowCold(benchmark::State& state)
{
    Window window;
    timed(state, [&window] {
        fs::remove_all(season().cache);
        return openHistory(window);
    });
}
BENCHMARK(BM_HistoryWindowCold)->Unit(benchmark::kMillisecond)->Iterations(3);

// A second opening: every file's stamp checked, its figures from the cache.
void BM_HistoryWindowWarm(benchmark::State& state)
{
    Window window;
    openHistory(window);
    timed(state, [&window] { return openHistory(window); });
}
BENCHMARK(BM_HistoryWindowWarm)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
        qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
