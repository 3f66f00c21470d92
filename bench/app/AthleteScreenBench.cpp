// The athlete screen through one whole attempt on the simulated unit at real
// time, on the offscreen platform: from a sample's arrival at the router
// (its stored count published, watched every 0.25 ms from a thread of its
// own) to the end of the athlete screen's first paint that shows it; from a
// push's end sample to the first paint that shows its figures; the window
// thread's CPU while the attempt records (the operator's 100 ms drawing and
// the athlete screen together); and the frames the reader lost.
#include "app/AthleteWindow.h"
#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "app/MeasuringUnit.h"
#include "app/PerformDlg.h"
#include "app/TestRunner.h"
#include "support/ScriptedPrompts.h"

#include "core/Workspace.h"
#include "link/SimulatedUnit.h"
#include "link/UnitLink.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QLineEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <memory>
#include <span>
#include <thread>
#include <vector>

namespace {

using namespace qv;

constexpr int kAttemptSeconds = 20;

// Reads `clock` as one count of nanoseconds. The default is the monotonic clock for wall times;
// the window thread's CPU clock is passed when measuring CPU use.
int64_t nowNs(clockid_t clock = CLOCK_MONOTONIC)
{
    timespec t {};
    clock_gettime(clock, &t);
    return int64_t { t.tv_sec } * 1000000000 + t.tv_nsec;
}

// Takes `values` by copy so sorting leaves the caller's vector alone. The index is share × size,
// clamped to the last element: with 100 values, 0.95 picks index 95, and 1.0 gives index 100,
// clamped to 99, the maximum. An empty vector yields 0.
double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(share * double(values.size())))];
}

// One athlete-screen paint. `at` is when the painted signal came, `samples` and `pushes` are the
// counts that paint showed, and `took` runs from the paint event's start to that signal.
struct Paint {
    int64_t at;
    int32_t samples;
    qsizetype pushes;
    int64_t took;
};

// When the window's paint event began; the painted signal ends it.
class PaintStart : public QObject {
public:
    int64_t at = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Restamps on every paint event, so `at` always holds the start of the latest paint.
        if (event->type() == QEvent::Paint)
            at = nowNs();
        // Only observes; the paint event still reaches the window.
        return false;
    }
};

// Frames the unit sent that the decoder has not had, less those still
// waiting in the converter's queue: what the reader lost.
int64_t framesBehind(link::SimulatedUnit& unit, const link::UnitLink& link)
{
    // Each 4 bytes still queued in the unit count as one frame not yet lost.
    return unit.framesSent() - link.framesDecoded() - unit.bytesWaiting() / 4;
}

// Run with 1 to keep the athlete screen shown, or 0 to measure the operator's window alone.
void BM_AthleteScreenLive(benchmark::State& state)
{
    QTemporaryDir dir;
    core::Workspace ws;
    app::ScriptedPrompts prompts;
    auto owned = std::make_unique<link::SimulatedUnit>();
    link::SimulatedUnit& unit = *owned;
    app::playDefaultScenario(unit);
    // The link takes ownership of the unit, and `unit` stays a reference into it for the frame
    // counters below.
    link::UnitLink link(ws, std::move(owned));
    app::FrameContext context;
    context.dataDirectory = dir.path().toStdString();
    context.prompts = &prompts;
    context.unitLink = &link;
    context.simulatedUnit = true;
    app::CMainFrame frame(ws, context);
    frame.resize(1024, 768);
    frame.show();
    ws.subjectDetails.weight = 75;
    frame.commandAction(app::cmd::AthleteScreen)->setChecked(true);
    // Looked up while the athlete screen is switched on, so both runs hold the same window for the
    // event filter and the painted connection.
    auto* screen = frame.findChild<app::AthleteWindow*>();
    screen->resize(1280, 720);
    // the operator's window alone, for the share the athlete screen adds
    const bool athlete = state.range(0) == 1;
    if (!athlete)
        frame.commandAction(app::cmd::AthleteScreen)->setChecked(false);
    QApplication::processEvents();

    for (auto _ : state) {
        // Posted before runCommand opens the perform dialog modally, so it fires inside the
        // dialog's own loop. It fills in the attempt time and a zero start force, then accepts.
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<app::CPerformDlg*>(QApplication::activeModalWidget());
            dialog->field(app::CPerformDlg::kTimeId)->setText(QString::number(kAttemptSeconds));
            dialog->field(app::CPerformDlg::kStartForceId)->setText(QStringLiteral("0"));
            dialog->accept();
        });
        frame.runCommand(app::cmd::Perform);
        // 200 ms for the started test to settle before the baselines are taken.
        QEventLoop settle;
        QTimer::singleShot(200, &settle, &QEventLoop::quit);
        settle.exec();
        // Baselines, so only the losses and framing errors of this attempt count.
        const int64_t behindBefore = framesBehind(unit, link);
        const int64_t errorsBefore = link.framingErrors();

        // Arrival time per sample index, in monotonic ns; 0 means the watcher never saw that
        // sample stored.
        std::vector<int64_t> arrival(std::size_t(core::SampleStore::kChannelLength), 0);
        std::atomic<bool> watching { true };
        // Every 0.25 ms the watcher stamps all samples stored since its last look with the same
        // time, so an arrival is late by at most one poll and the sleep's overshoot.
        std::thread watcher([&] {
            int32_t seen = 0;
            while (watching.load()) {
                const int32_t stored = ws.testControl.storedCount.load(std::memory_order_acquire);
                const int64_t t = nowNs();
                // Capped at the channel length so an oversized count cannot write past `arrival`.
                for (; seen < stored && seen < core::SampleStore::kChannelLength; ++seen)
                    arrival[std::size_t(seen)] = t;
                const timespec pause { 0, 250000 };
                nanosleep(&pause, nullptr);
            }
        });
        std::vector<Paint> paints;
        // Reserved so appending in the paint handler rarely reallocates while recording.
        paints.reserve(4096);
        PaintStart start;
        screen->installEventFilter(&start);
        const auto connection = QObject::connect(
            screen, &app::AthleteWindow::painted, screen, [&](int32_t samples, qsizetype pushes) {
                const int64_t t = nowNs();
                paints.push_back({ t, samples, pushes, t - start.at });
            });

        // This function runs on the window thread, so its thread CPU clock covers the operator's
        // drawing and the athlete screen together.
        const int64_t cpu0 = nowNs(CLOCK_THREAD_CPUTIME_ID);
        const int64_t wall0 = nowNs();
        emit frame.barCommand(app::cmd::Start);
        QEventLoop attempt;
        QTimer poll;
        // Polls every 50 ms and ends the loop once the attempt leaves Recording, so the CPU share
        // covers only the recording.
        QObject::connect(&poll, &QTimer::timeout, &attempt, [&] {
            if (frame.testRunner().test().state() != procedures::AttemptProcedure::State::Recording)
                attempt.quit();
        });
        poll.start(50);
        attempt.exec();
        // CPU ns over wall ns: 2 s of CPU over a 20 s attempt gives 0.1, printed as 10.0 %.
        const double cpuShare
            = double(nowNs(CLOCK_THREAD_CPUTIME_ID) - cpu0) / double(nowNs() - wall0);
        QTimer::singleShot(300, &attempt, &QEventLoop::quit); // the reader drains its queue
        attempt.exec();
        // Stopped only after the drain, so samples stored late still get their arrival stamps.
        watching = false;
        watcher.join();
        QObject::disconnect(connection);
        screen->removeEventFilter(&start);
        std::vector<double> paintMs;
        for (const Paint& p : paints)
            paintMs.push_back(double(p.took) / 1e6);
        const int64_t lost = framesBehind(unit, link) - behindBefore;
        const int64_t errors = link.framingErrors() - errorsBefore;

        // each sample's first paint
        std::vector<double> sampleMs;
        // `shown` counts the samples already matched to a paint, so each sample goes to the first
        // paint covering it. If the previous paint showed 100 samples and this one 120, samples
        // 100 to 119 each get this paint's time minus their own arrival. Samples the watcher never
        // stamped are skipped.
        int32_t shown = 0;
        for (const Paint& p : paints) {
            for (; shown < p.samples; ++shown)
                if (arrival[std::size_t(shown)] > 0)
                    sampleMs.push_back(double(p.at - arrival[std::size_t(shown)]) / 1e6);
        }
        // each whole push's first paint with its figures
        std::vector<double> pushMs;
        std::vector<double> confirmMs;
        // With no live push list there are no pushes to time.
        const auto pushes = screen->livePushes() ? screen->livePushes()->pushes()
                                                 : std::span<const analysis::Push> {};
        for (std::size_t k = 0; k < pushes.size(); ++k) {
            // Cut pushes are left out; only whole ones are timed.
            if (pushes[k].span.cut())
                continue;
            // The first paint whose push count exceeds k is the first to show push k's figures.
            const auto first = std::find_if(paints.begin(), paints.end(),
                [&](const Paint& p) { return p.pushes > qsizetype(k); });
            const int64_t end = arrival[std::size_t(pushes[k].span.end)];
            // A push is skipped if no paint shows it or its end sample was never stamped. Paints
            // that had already reached the test's sample budget are also left out.
            if (first != paints.end() && end > 0 && first->samples < ws.testControl.budget) {
                pushMs.push_back(double(first->at - end) / 1e6);
                // of which the samples the detection needed after the end
                confirmMs.push_back(double(first->samples - 1 - pushes[k].span.end));
            }
        }
        // 0 when the window has no screen.
        const double refresh = screen->screen() ? screen->screen()->refreshRate() : 0.0;
        // The operator-only run reports just CPU and lost frames. It queues a file name for the
        // scripted prompts, ends the test and skips the athlete figures.
        if (!athlete) {
            std::printf("operator's window alone, %d s attempt at real time: window thread CPU "
                        "%.1f %% of a core; reader: %lld frames lost\n",
                kAttemptSeconds, 100.0 * cpuShare, (long long)lost);
            state.counters["window_cpu_pct"] = 100.0 * cpuShare;
            state.counters["frames_lost"] = double(lost);
            prompts.fileNames.push_back(dir.filePath(QStringLiteral("alone.qvd")));
            emit frame.barCommand(app::cmd::ExitTest);
            continue;
        }
        std::printf("athlete screen, %d s attempt at real time, %zu paints (display %.0f Hz)\n",
            kAttemptSeconds, paints.size(), refresh);
        std::printf("  sample arrival -> paint showing it: median %.1f ms, p95 %.1f ms, p99 "
                    "%.1f ms (%zu samples)\n",
            percentile(sampleMs, 0.5), percentile(sampleMs, 0.95), percentile(sampleMs, 0.99),
            sampleMs.size());
        std::printf("  push end -> its figures painted: median %.1f ms, p95 %.1f ms, max %.1f ms "
                    "(%zu whole pushes)\n",
            percentile(pushMs, 0.5), percentile(pushMs, 0.95), percentile(pushMs, 1.0),
            pushMs.size());
        std::printf("    of which the detection's wait for the samples that confirm the end: "
                    "median %.0f ms, max %.0f ms\n",
            percentile(confirmMs, 0.5), percentile(confirmMs, 1.0));
        std::printf("  athlete screen's paint: median %.2f ms, p99 %.2f ms, max %.2f ms\n",
            percentile(paintMs, 0.5), percentile(paintMs, 0.99), percentile(paintMs, 1.0));
        std::printf("  window thread CPU while recording: %.1f %% of a core\n", 100.0 * cpuShare);
        std::printf("  reader: %lld frames lost, %lld framing errors\n", (long long)lost,
            (long long)errors);
        state.counters["sample_p50_ms"] = percentile(sampleMs, 0.5);
        state.counters["sample_p95_ms"] = percentile(sampleMs, 0.95);
        state.counters["sample_p99_ms"] = percentile(sampleMs, 0.99);
        state.counters["push_p50_ms"] = percentile(pushMs, 0.5);
        state.counters["push_p95_ms"] = percentile(pushMs, 0.95);
        state.counters["paint_p99_ms"] = percentile(paintMs, 0.99);
        state.counters["window_cpu_pct"] = 100.0 * cpuShare;
        state.counters["frames_lost"] = double(lost);

        // A file name queued for the scripted prompts before the test is ended.
        prompts.fileNames.push_back(dir.filePath(QStringLiteral("athlete.qvd")));
        emit frame.barCommand(app::cmd::ExitTest);
    }
}
// One iteration with the athlete screen, then one with it off.
BENCHMARK(BM_AthleteScreenLive)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // A platform already set in the environment is kept; otherwise offscreen is used.
    qputenv("QT_QPA_PLATFORM",
        qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
