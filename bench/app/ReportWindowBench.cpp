// The digital report of a 61,001-sample attempt at an interval of 1 ms in
// the main window: from the Digital command to the list and both selectors
// filled and painted, and Copy All; beside a QTableWidget filled item by
// item with the same texts. The interval selector's popup with its 61,000
// entries, and a repaint of the diagnose graph of ten attempts.
#include "support/ScriptedPrompts.h"

#include "app/CforceList.h"
#include "app/CommandIds.h"
#include "app/DialogBar.h"
#include "app/MainFrame.h"
#include "app/ThalvimorView.h"

#include "core/Workspace.h"
#include "render/DiagnoseGraph.h"
#include "render/Surface.h"
#include "results/ReportTables.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QTableWidget>

#include <benchmark/benchmark.h>

#include <clocale>
#include <memory>

namespace {

using namespace qv;

// The full channel length, so slot 0 of the record is filled to its end and sampleCount[0] says
// so.
constexpr int32_t kSamples = core::SampleStore::kChannelLength;

// A main window holding one full attempt, ready for the report commands.
struct Window {
    // ws and prompts are declared before frame. Both therefore exist before the frame takes *ws
    // and &prompts, and are destroyed after it, since members go in reverse order.
    std::unique_ptr<core::Workspace> ws = std::make_unique<core::Workspace>();
    app::ScriptedPrompts prompts;
    std::unique_ptr<app::CMainFrame> frame;

    Window()
    {
        auto& r = ws->record;
        r.testCalibration = { 148.0f, 1.7f, 60, 50, 360.0f };
        r.sampleCount[0] = kSamples;
        r.attemptCount = 1;
        r.resultsReady = 1;
        for (int32_t i = 0; i < kSamples; ++i) {
            // Force cycles through 0..1999 and speed through 20..519; at i = 200, force is 3400 %
            // 2000 = 1400 and speed is 20 + 2600 % 500 = 120.
            r.samples.force(0)[i] = (i * 17) % 2000;
            r.samples.speed(0)[i] = 20 + (i * 13) % 500;
        }
        app::FrameContext context;
        context.prompts = &prompts;
        frame = std::make_unique<app::CMainFrame>(*ws, context);
        frame->show();
        // Handles the events of show() before the command states are updated and before any
        // benchmark starts timing.
        QApplication::processEvents();
        frame->updateCommandStates();
    }

    app::CThalvimorView& view() { return *frame->view(); }

    void showDigital()
    {
        frame->runCommand(app::cmd::Digital);
        QApplication::processEvents(); // the list and the bar painted
    }
};

void BM_DigitalReportCommand(benchmark::State& state)
{
    Window w;
    for (auto _ : state) {
        // The reset and its events run untimed, so each timed pass measures only the Digital
        // command and its painting, starting after a ResetView.
        state.PauseTiming();
        w.frame->runCommand(app::cmd::ResetView);
        QApplication::processEvents();
        state.ResumeTiming();
        w.showDigital();
    }
    auto* interval
        = qobject_cast<QComboBox*>(w.frame->dialogBar()->control(app::cmd::IntervalSelector));
    // Read after the loop, from the state the last pass left.
    state.counters["rows"] = w.view().forceList()->model()->rowCount();
    state.counters["entries"] = interval->count();
}
BENCHMARK(BM_DigitalReportCommand)->Unit(benchmark::kMillisecond);

void BM_DigitalReportCopyAll(benchmark::State& state)
{
    Window w;
    w.showDigital();
    for (auto _ : state)
        emit w.frame->dialogBar()->commandIssued(app::cmd::CopyAll);
    // QString::size counts the UTF-16 code units of the text the last Copy All left on the
    // clipboard.
    state.counters["bytes"] = double(QApplication::clipboard()->text().size());
}
BENCHMARK(BM_DigitalReportCopyAll)->Unit(benchmark::kMillisecond);

void BM_IntervalSelectorPopup(benchmark::State& state)
{
    Window w;
    w.showDigital();
    auto* interval
        = qobject_cast<QComboBox*>(w.frame->dialogBar()->control(app::cmd::IntervalSelector));
    for (auto _ : state) {
        // Showing, handling the events and hiding are all timed, so each pass includes drawing the
        // popup.
        interval->showPopup();
        QApplication::processEvents();
        interval->hidePopup();
    }
    state.counters["entries"] = interval->count();
}
BENCHMARK(BM_IntervalSelectorPopup)->Unit(benchmark::kMillisecond);

// The way most Qt programs fill a table: one QTableWidgetItem per cell.
void BM_TableWidgetItemByItem(benchmark::State& state)
{
    Window w;
    const auto rows = results::intervalTableRows(w.ws->record, 0, 1);
    QTableWidget table;
    // A fixed size and show() give processEvents visible cells to paint in each pass.
    table.resize(720, 330);
    table.show();
    for (auto _ : state) {
        // clear() deletes every item but keeps the row and column counts, which the next two lines
        // set again.
        table.clear();
        table.setColumnCount(results::kReportColumns);
        table.setRowCount(int(rows.size()));
        for (int r = 0; r < int(rows.size()); ++r)
            for (int c = 0; c < results::kReportColumns; ++c) {
                const std::string& text = rows[std::size_t(r)][std::size_t(c)];
                // The table takes ownership of each new item, so each pass allocates rows ×
                // kReportColumns items and the next clear() frees them.
                table.setItem(r, c,
                    new QTableWidgetItem(
                        QString::fromLocal8Bit(text.data(), qsizetype(text.size()))));
            }
        QApplication::processEvents();
    }
    state.counters["rows"] = table.rowCount();
}
BENCHMARK(BM_TableWidgetItemByItem)->Unit(benchmark::kMillisecond);

void BM_DiagnoseGraphRepaint(benchmark::State& state)
{
    core::GraphSettings settings;
    settings.axisMax[core::Speed] = 25;
    settings.axisStep[core::Speed] = 5;
    std::vector<core::AttemptResult> attempts;
    for (int i = 0; i < 10; ++i)
        attempts.push_back({ 300.0f + 40 * i, 8.0f + i, 700.0f + 90 * i });
    QImage image(740, 480, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        auto surface = render::Surface::screen(painter);
        benchmark::DoNotOptimize(
            render::drawDiagnoseGraph(surface, render::kDiagnosePlotRect, settings, attempts));
    }
}
BENCHMARK(BM_DiagnoseGraphRepaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Keeps a platform the caller set and falls back to offscreen; it must be set before
    // QApplication picks its platform plugin.
    qputenv("QT_QPA_PLATFORM",
        qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "");
    // QApplication has already removed the arguments it knows from argc and argv; the benchmark
    // library parses what remains.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
