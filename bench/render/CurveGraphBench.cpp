// Full repaint of the curve graph of a 61,001-sample attempt into a
// 740 x 480 image, smooth and worst case, beside the distribution's
// plotting widget library drawing the same two curves at the same size;
// the whole view drawn plainly and from its kept pictures, cold (all drawn
// again) and warm (an expose), and one cursor step on them, also with
// another attempt laid under the shown one; the readout sums
// of a step; and the live tick of a running test.
#include "render/CurveGraph.h"
#include "render/CurveGraphScreen.h"
#include "render/KeptReadoutSums.h"
#include "render/Surface.h"

#include "core/Workspace.h"
#include "results/SignalConversion.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <qcustomplot.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <optional>
#include <random>

namespace {

using namespace qv::render;

constexpr int32_t kSamples = 61000; // indices 0..61000 minus the last: 61,001 samples
constexpr Rect kPlot { 60, 50, 680, 430 };

struct Attempt {
    std::unique_ptr<qv::core::Workspace> ws = std::make_unique<qv::core::Workspace>();

    explicit Attempt(bool worst)
    {
        auto& r = ws->record;
        r.testCalibration.speedFactor = 360.0f;
        r.sampleCount[0] = kSamples - 1;
        r.attemptCount = 1;
        std::mt19937 rng(1);
        std::uniform_int_distribution<int32_t> force(0, 1000);
        std::uniform_int_distribution<int32_t> speed(72, 10000); // 36 .. 0 km/h
        for (int32_t i = 0; i < kSamples; ++i) {
            r.samples.force(0)[i] = worst ? force(rng) : int32_t(500 + 400 * std::sin(i / 900.0));
            r.samples.speed(0)[i] = worst ? speed(rng) : int32_t(120 + 40 * std::sin(i / 5000.0));
        }
        auto& g = ws->settings.graphSettings;
        g.axisMax[1] = 40;
        g.axisStep[1] = 5;
    }

    CurveGraphInput input() const
    {
        CurveGraphInput in;
        in.record = &ws->record;
        in.settings = &ws->settings.graphSettings;
        in.windowEnd = kSamples - 1;
        in.lastIndex = kSamples - 1;
        in.cursorRight = kSamples - 1;
        return in;
    }
};

void fullRepaint(benchmark::State& state, bool worst)
{
    Attempt attempt(worst);
    QImage image(740, 480, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        auto surface = Surface::screen(painter);
        benchmark::DoNotOptimize(drawCurveGraph(surface, kPlot, attempt.input()));
    }
}

void everySegment(benchmark::State& state, bool worst)
{
    Attempt attempt(worst);
    QImage image(740, 480, QImage::Format_RGB32);
    ScaleFactors s;
    {
        QPainter painter(&image);
        auto surface = Surface::screen(painter);
        s = drawCurveGraph(surface, kPlot, attempt.input());
    }
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        auto surface = Surface::screen(painter);
        drawCurvesEverySegment(surface, kPlot, attempt.input(), s);
    }
}

void curvesOnly(benchmark::State& state, bool worst)
{
    Attempt attempt(worst);
    QImage image(740, 480, QImage::Format_RGB32);
    ScaleFactors s;
    {
        QPainter painter(&image);
        auto surface = Surface::screen(painter);
        s = drawCurveGraph(surface, kPlot, attempt.input());
    }
    for (auto _ : state) {
        QPainter painter(&image);
        auto surface = Surface::screen(painter);
        drawCurves(surface, kPlot, attempt.input(), s);
    }
}

void framesOnly(benchmark::State& state)
{
    Attempt attempt(false);
    QImage image(740, 480, QImage::Format_RGB32);
    CurveGraphInput in = attempt.input();
    in.lastIndex = -1;
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        auto surface = Surface::screen(painter);
        benchmark::DoNotOptimize(drawCurveGraph(surface, kPlot, in));
    }
}

void conversionOnly(benchmark::State& state)
{
    Attempt attempt(true);
    for (auto _ : state) {
        float sum = 0;
        for (int32_t i = 0; i < kSamples; ++i)
            sum += qv::results::convertSample(attempt.ws->record, i, qv::core::Force, 0)
                + qv::results::convertSample(attempt.ws->record, i, qv::core::Speed, 0);
        benchmark::DoNotOptimize(sum);
    }
}

void customPlot(benchmark::State& state, bool worst)
{
    Attempt attempt(worst);
    QVector<double> x(kSamples), force(kSamples), speed(kSamples);
    for (int32_t i = 0; i < kSamples; ++i) {
        x[i] = i;
        force[i] = qv::results::convertSample(attempt.ws->record, i, qv::core::Force, 0);
        speed[i] = qv::results::convertSample(attempt.ws->record, i, qv::core::Speed, 0);
    }
    QCustomPlot plot;
    plot.resize(740, 480);
    plot.addGraph(plot.xAxis, plot.yAxis)->setData(x, force, true);
    plot.addGraph(plot.xAxis, plot.yAxis2)->setData(x, speed, true);
    plot.graph(0)->setPen(QPen(Qt::blue));
    plot.graph(1)->setPen(QPen(Qt::red));
    plot.yAxis2->setVisible(true);
    plot.xAxis->setRange(0, kSamples - 1);
    plot.yAxis->setRange(0, 1000);
    plot.yAxis2->setRange(0, 40);
    plot.show();
    for (auto _ : state)
        plot.replot(QCustomPlot::rpImmediateRefresh);
}

// The view with its header strip, readout panel and graph, as the window
// paints it.
const std::optional<HeaderStripInput> kHeader = HeaderStripInput { 0, "Family Given", 1300000000 };
constexpr QSize kView { 740, 480 };
const QRect kWholeView { QPoint(0, 0), kView };

// The view drawn without kept pictures: header strip, readout panel (its
// sums convert every sample between the cursors) and graph.
void viewPlain(benchmark::State& state, bool worst)
{
    Attempt attempt(worst);
    const CurveGraphInput in = attempt.input();
    QImage image(kView, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        auto surface = Surface::screen(painter);
        drawHeaderStrip(surface, kHeaderStripRect, *kHeader);
        drawCursorReadouts(surface, kReadoutPanelRect,
            { in.record, 0, in.y1Quantity, in.y2Quantity, in.cursorLeft, in.cursorRight });
        benchmark::DoNotOptimize(drawCurveGraph(surface, kCurvePlotRect, in));
    }
}

// Every picture drawn again: the record and the header strip changed since
// the last repaint (as when a file is read).
void screenCold(benchmark::State& state, bool worst)
{
    Attempt attempt(worst);
    QImage image(kView, QImage::Format_RGB32);
    CurveGraphScreen screen;
    std::optional<HeaderStripInput> header = kHeader;
    for (auto _ : state) {
        ++attempt.ws->record.generation;
        ++header->testDateTime;
        QPainter painter(&image);
        benchmark::DoNotOptimize(
            screen.paint(painter, kView, {}, attempt.input(), header, kWholeView));
    }
}

void screenWarm(benchmark::State& state, bool worst)
{
    Attempt attempt(worst);
    QImage image(kView, QImage::Format_RGB32);
    CurveGraphScreen screen;
    {
        QPainter painter(&image);
        screen.paint(painter, kView, {}, attempt.input(), kHeader, kWholeView);
    }
    for (auto _ : state) {
        QPainter painter(&image);
        benchmark::DoNotOptimize(
            screen.paint(painter, kView, {}, attempt.input(), kHeader, kWholeView));
    }
}

// A cursor button held with the cursors at the ends of the window (`>>` of
// XL or `<<` of XR): each step repaints what the window repaints for it (the
// readout panel and the old and new cursor line) from the warm pictures;
// with a comparison also the compared readouts, whose sums are kept too.
void cursorStep(benchmark::State& state, bool leftCursor, bool compared)
{
    Attempt attempt(true);
    const Attempt other(true);
    QImage image(kView, QImage::Format_RGB32);
    CurveGraphScreen screen;
    CurveGraphInput in = attempt.input();
    if (compared)
        in.comparison = CurveComparison { &other.ws->record, 0, 700, QStringLiteral("Other") };
    ScaleFactors s;
    {
        QPainter painter(&image);
        s = screen.paint(painter, kView, {}, in, kHeader, kWholeView);
    }
    for (auto _ : state) {
        int32_t& cursor = leftCursor ? in.cursorLeft : in.cursorRight;
        const int32_t old = cursor;
        if (leftCursor)
            cursor = cursor + 1 < in.cursorRight ? cursor + 1 : 0;
        else
            cursor = cursor - 1 > in.cursorLeft ? cursor - 1 : kSamples - 1;
        const QRegion region = CurveGraphScreen::cursorStepRegion(
            {}, in, s, leftCursor ? old : in.cursorLeft, leftCursor ? in.cursorRight : old);
        // the window clips its painter to the region too
        QPainter painter(&image);
        painter.setClipRegion(region);
        benchmark::DoNotOptimize(screen.paint(painter, kView, {}, in, kHeader, region));
    }
    state.counters["frames_per_s"]
        = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The readout sums of `>>` of XL held with XR at the end of the attempt:
// every sample converted and added again, or the kept values added again.
void readoutStep(benchmark::State& state, bool kept)
{
    Attempt attempt(true);
    CursorReadoutInput in { &attempt.ws->record, 0, 0, 1, 0, kSamples - 1 };
    KeptReadoutSums sums;
    for (auto _ : state) {
        in.cursorLeft = in.cursorLeft + 1 < in.cursorRight ? in.cursorLeft + 1 : 0;
        benchmark::DoNotOptimize(kept ? sums.sums(in) : readoutSums(in));
    }
    state.counters["steps_per_s"]
        = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void liveTick(benchmark::State& state)
{
    Attempt attempt(true);
    QImage image(740, 480, QImage::Format_RGB32);
    image.fill(Qt::white);
    CurveGraphInput in = attempt.input();
    in.windowEnd = 10000; // a 10-second attempt being recorded
    in.lastIndex = -1;
    QPainter painter(&image);
    auto surface = Surface::screen(painter);
    const ScaleFactors s = drawCurveGraph(surface, kPlot, in);
    int32_t drawn = 0;
    for (auto _ : state) {
        if (drawn + 100 > 10000)
            drawn = 0;
        extendCurveGraph(surface, kPlot, in, s, drawn, drawn + 100);
        drawn += 100;
    }
}

// Five repetitions of each: the medians are the figures to compare.
BENCHMARK_CAPTURE(fullRepaint, smooth, false)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK_CAPTURE(fullRepaint, worst, true)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK_CAPTURE(customPlot, smooth, false)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK_CAPTURE(customPlot, worst, true)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK_CAPTURE(viewPlain, smooth, false)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK_CAPTURE(viewPlain, worst, true)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK_CAPTURE(screenCold, smooth, false)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK_CAPTURE(screenCold, worst, true)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK_CAPTURE(screenWarm, smooth, false)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK_CAPTURE(screenWarm, worst, true)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK_CAPTURE(cursorStep, xlForward, true, false)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5);
BENCHMARK_CAPTURE(cursorStep, xrBack, false, false)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK_CAPTURE(cursorStep, xlForwardCompared, true, true)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5);
BENCHMARK_CAPTURE(cursorStep, xrBackCompared, false, true)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5);
BENCHMARK_CAPTURE(readoutStep, plain, false)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK_CAPTURE(readoutStep, kept, true)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK_CAPTURE(everySegment, smooth, false)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK_CAPTURE(everySegment, worst, true)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK_CAPTURE(curvesOnly, smooth, false)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK_CAPTURE(curvesOnly, worst, true)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(framesOnly)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(conversionOnly)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(liveTick)->Unit(benchmark::kMicrosecond)->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
        qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
