// Whole commands as the operator feels them, on the largest measurement
// (10 attempts of 61,000 samples): each from the command to the window's
// finished paint on the offscreen platform. Program start is measured in a
// child process up to its first painted window, beside a bare Qt window with
// a menu bar started the same way.
#include "app/CommandIds.h"
#include "app/DialogBar.h"
#include "app/MainFrame.h"
#include "app/Program.h"
#include "app/ThalvimorView.h"
#include "support/ScriptedPrompts.h"

#include "core/Workspace.h"
#include "results/MeasurementFile.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <unistd.h>

namespace {

using namespace qv;

// Monotonic, so a time printed by the child process can be subtracted from one taken here.
int64_t nowNs()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t { t.tv_sec } * 1000000000 + t.tv_nsec;
}

// Counts the paint events of one window's widgets.
class PaintCounter : public QObject {
public:
    // Installed on the whole application, so it sees the paint events of every widget. Only those
    // whose top-level window is `window` are counted.
    explicit PaintCounter(QWidget* window)
        : window_(window)
    {
        qApp->installEventFilter(this);
    }
    // Removing the filter in the destructor limits counting to this object's lifetime.
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->window() == window_)
                ++count;
        }
        // Observes only; the paint goes on.
        return false;
    }

private:
    QWidget* window_;
};

// Runs `command`, then lets the window paint what it changed.
template <typename Command> bool commandPainted(QWidget* window, Command command)
{
    PaintCounter paints(window);
    command();
    // Delivers the posted events the command left, such as update requests, and then processes the
    // resulting paints. The result is whether any widget of the window painted.
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    return paints.count > 0;
}

// The largest measurement as a file, and a main window to open it in.
struct Session {
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<core::Workspace> ws = std::make_unique<core::Workspace>();
    app::ScriptedPrompts prompts;
    std::unique_ptr<app::CMainFrame> frame;

    // Builds the measurement in a separate workspace and writes it once. Every open then reads
    // this same file into the frame's own workspace.
    Session()
    {
        core::Workspace source;
        auto& r = source.record;
        r.testCalibration = { 148.0f, 1.7f, 60, 50, 6000.0f };
        r.testDateTime = 1300000000;
        source.subjectDetails.name = "Ján Kováč";
        for (int a = 0; a < core::kMaxAttempts; ++a) {
            r.sampleCount[std::size_t(a)] = core::SampleStore::kChannelLength - 1;
            for (int32_t i = 0; i < core::SampleStore::kChannelLength; ++i) {
                // Force runs over 600 to 2599 and speed over 200 to 3199, varying by attempt and
                // sample.
                r.samples.force(a)[i] = 600 + (a * 131 + i * 17) % 2000;
                r.samples.speed(a)[i] = 200 + (a * 29 + i * 13) % 3000;
            }
        }
        r.attemptCount = core::kMaxAttempts;
        path = dir.filePath(QStringLiteral("largest.qvd"));
        results::writeMeasurementFile(path.toStdString(), source, prompts);

        app::FrameContext context;
        context.dataDirectory = dir.path().toStdString();
        context.prompts = &prompts;
        frame = std::make_unique<app::CMainFrame>(*ws, context);
        frame->resize(1024, 768);
        frame->show();
        QApplication::processEvents();
    }

    bool open()
    {
        return commandPainted(
            frame.get(), [this] { frame->openMeasurementFile(path, results::OpenCommand::Open); });
    }
    bool run(int command)
    {
        return commandPainted(frame.get(), [&] { frame->runCommand(command); });
    }
    // A button of the dialog bar.
    bool press(int command)
    {
        // Emits the dialog bar's signal as a button press would.
        return commandPainted(
            frame.get(), [&] { emit frame->dialogBar()->commandIssued(command); });
    }
    bool chooseAttempt(int attempt)
    {
        return commandPainted(frame.get(),
            [&] { emit frame->dialogBar()->selectionChanged(app::cmd::Repetition, attempt); });
    }
    // XL and XR at a third and two thirds of the view's width.
    void placeCursors()
    {
        QWidget* view = frame->view();
        const int y = view->height() / 2;
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(view->width() / 3, y));
        QTest::mouseClick(view, Qt::RightButton, {}, QPoint(2 * view->width() / 3, y));
        QApplication::processEvents();
    }
};

// Made on first use and ended by main while the application still exists:
// a window destroyed after it crashes the exit.
std::unique_ptr<Session> sharedSession;

Session& session()
{
    if (!sharedSession)
        sharedSession = std::make_unique<Session>();
    return *sharedSession;
}

void expectPainted(benchmark::State& state, bool painted)
{
    if (!painted)
        state.SkipWithError("the window did not paint");
}

// The untimed ResetView makes each timed open start from the same view.
void BM_OpenToCurveGraph(benchmark::State& state)
{
    auto& s = session();
    for (auto _ : state) {
        state.PauseTiming();
        s.run(app::cmd::ResetView);
        state.ResumeTiming();
        expectPainted(state, s.open());
    }
}

void BM_ChooseAnotherAttempt(benchmark::State& state)
{
    auto& s = session();
    s.open();
    int attempt = 0;
    for (auto _ : state) {
        // Cycles through attempts 1 to 9 and then 0, so every choice is a different attempt from
        // the one shown.
        attempt = (attempt + 1) % core::kMaxAttempts;
        expectPainted(state, s.chooseAttempt(attempt));
    }
}

void BM_Zoom(benchmark::State& state)
{
    auto& s = session();
    s.open();
    for (auto _ : state) {
        state.PauseTiming();
        // Returns to attempt 0 with fresh cursors outside the timing, so each zoom starts from the
        // same state.
        s.chooseAttempt(0);
        s.placeCursors();
        state.ResumeTiming();
        expectPainted(state, s.press(app::cmd::Zoom));
    }
}

void BM_Cut(benchmark::State& state)
{
    auto& s = session();
    for (auto _ : state) {
        state.PauseTiming();
        // Reopened each time, so every cut applies to the freshly opened file.
        s.open();
        s.placeCursors();
        state.ResumeTiming();
        expectPainted(state, s.press(app::cmd::Cut));
    }
}

// A report command from the curve graph of a freshly opened file.
void BM_Report(benchmark::State& state, int command)
{
    auto& s = session();
    s.open();
    for (auto _ : state) {
        state.PauseTiming();
        // The curve graph is restored, untimed, before each report command.
        s.run(app::cmd::CurveGraph);
        state.ResumeTiming();
        expectPainted(state, s.run(command));
    }
}

// Print Preview up to its first page painted; the dialog is then closed.
void BM_PrintPreviewFirstPage(benchmark::State& state)
{
    auto& s = session();
    s.open();
    for (auto _ : state) {
        int64_t painted = 0;
        QTimer watch;
        watch.setInterval(0);
        int64_t start = 0;
        // runCommand blocks in the preview dialog's modal loop, so this zero-interval timer runs
        // inside it. Once the dialog is found, it swaps to a poll that records the first painted
        // moment and rejects the dialog so runCommand returns.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            watch.stop();
            auto counter = std::make_shared<PaintCounter>(dialog);
            auto poll = std::make_shared<QTimer>();
            QObject::connect(poll.get(), &QTimer::timeout, [&, dialog, counter, poll] {
                if (counter->count == 0)
                    return;
                painted = nowNs();
                poll->stop();
                dialog->reject();
            });
            poll->start(0);
        });
        watch.start();
        start = nowNs();
        s.frame->runCommand(app::cmd::PrintPreview);
        // `painted` stays 0 if the dialog never appeared or never painted.
        if (painted == 0) {
            state.SkipWithError("the preview did not paint");
            break;
        }
        state.SetIterationTime(double(painted - start) / 1e9);
    }
}

void BM_ExportPdf(benchmark::State& state)
{
    auto& s = session();
    s.open();
    const QString target = s.dir.filePath(QStringLiteral("curve.pdf"));
    auto* action = s.frame->findChild<QAction*>(QStringLiteral("exportPdf"));
    for (auto _ : state) {
        // One file name is queued per trigger, for the save prompt the export raises.
        s.prompts.fileNames.push_back(target);
        action->trigger();
    }
}

// Start to the first painted window, measured in a child process: the
// child prints the monotonic clock once its window has painted.
void BM_Start(benchmark::State& state, const char* child)
{
    QTemporaryDir home;
    for (auto _ : state) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child gets the offscreen platform, the simulated unit, and home and runtime folders
        // inside a temporary folder shared by all iterations.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QUORVALENTA_HOME"), home.path());
        env.insert(QStringLiteral("QUORVALENTA_UNIT"), QStringLiteral("simulator"));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const int64_t start = nowNs();
        // The benchmark binary is started again as its own child, selected by --child.
        process.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--child=%1").arg(QLatin1String(child)) });
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            state.SkipWithError("the child did not paint its window");
            break;
        }
        // The child prints one monotonic nanosecond count; both processes read the same clock, so
        // the difference is the start time.
        const int64_t painted = std::atoll(process.readAllStandardOutput().constData());
        state.SetIterationTime(double(painted - start) / 1e9);
    }
}

// In the child: prints the time once `window` has painted, then ends.
void endAfterFirstPaint(QWidget* window)
{
    // Heap-allocated, since the process ends through _exit inside the timer and never returns
    // here.
    auto* paints = new PaintCounter(window);
    auto* poll = new QTimer(window);
    QObject::connect(poll, &QTimer::timeout, [paints] {
        if (paints->count == 0)
            return;
        std::printf("%lld\n", static_cast<long long>(nowNs()));
        // The flush is needed because _exit does not flush stdio buffers before ending with status
        // 0.
        std::fflush(stdout);
        ::_exit(0);
    });
    poll->start(0);
}

// The offscreen platform's notes on what it cannot do would bury the table.
void quietPlatformNotes()
{
    // Turns off the qt.qpa logging categories. The handler drops debug and info messages and any
    // text starting "This plugin", printing the rest to stderr.
    qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtDebugMsg && type != QtInfoMsg
            && !text.startsWith(QLatin1String("This plugin")))
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
}

int runChild(int argc, char* argv[], const char* kind)
{
    QApplication app(argc, argv);
    // The bare comparison: a main window with four menus of one item each.
    if (std::strcmp(kind, "bare") == 0) {
        QMainWindow window;
        for (const char* menu : { "&File", "&Edit", "&View", "&Help" })
            window.menuBar()->addMenu(QString::fromLatin1(menu))->addAction(QStringLiteral("Item"));
        window.show();
        endAfterFirstPaint(&window);
        return QApplication::exec();
    }
    QApplication::setApplicationName(QStringLiteral("Quorvalenta"));
    app::ScriptedPrompts prompts;
    // The real program started with scripted prompts, its shown frame watched for the first paint.
    app::Program program(qEnvironmentVariable("QUORVALENTA_HOME"), {}, &prompts);
    endAfterFirstPaint(&program.showFrame());
    return QApplication::exec();
}

} // namespace

// Both start benchmarks use the child's printed time as manual time, ten starts each.
BENCHMARK_CAPTURE(BM_Start, program, "program")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_Start, bare_window, "bare")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_OpenToCurveGraph)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooseAnotherAttempt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zoom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cut)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Report, digital, app::cmd::Digital)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Report, summary, app::cmd::Summary)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Report, diagnose_graph, app::cmd::DiagnoseGraph)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintPreviewFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ExportPdf)->Unit(benchmark::kMillisecond);

int main(int argc, char* argv[])
{
    quietPlatformNotes();
    // An argument starting with --child= makes this process a child that runs only its window.
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--child=", 8) == 0)
            return runChild(argc, argv, argv[i] + 8);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Ends the shared session while the QApplication above still exists.
    sharedSession.reset();
    return 0;
}
