/*
 * Checks that drawCurves, which draws one vertical line per pixel column, paints exactly the
 * pixels of drawCurvesEverySegment, and that growing a graph tick by tick with extendCurveGraph
 * gives the image of one full drawing. Samples come from RenderFixture, filled with smooth sine
 * waves or with seeded random values. Every drawing goes into the fixture's shared image, which is
 * cleared first. The scale factors come from drawing the whole graph, so both curve paths and
 * every tick map samples with the same ScaleFactors.
 */
#include "RenderFixture.h"

#include <QTest>

#include <random>

using namespace qv::render;

// The curves drawn with one vertical line per pixel column must give the
// pixels of drawing every segment, and the live extension of a running test
// those of a full drawing of the same samples.
class FastPathTest : public QObject {
    Q_OBJECT

private:
    // Draws count + 1 values per channel because RenderFixture::fill reads indices 0..count
    // inclusive. Force lies in [-forceSpan/5, forceSpan], so forceSpan 1000 gives -200..1000, and
    // raw speed lies in [speedLow, 400]. The values are stored before fill runs, so a seed gives
    // the same samples whatever order fill calls the lambdas in.
    static void fillRandom(
        RenderFixture& f, int32_t count, unsigned seed, int forceSpan, int32_t speedLow = 40)
    {
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int32_t> force(-forceSpan / 5, forceSpan);
        std::uniform_int_distribution<int32_t> speed(speedLow, 400);
        std::vector<int32_t> fv(std::size_t(count) + 1), sv(std::size_t(count) + 1);
        for (int32_t i = 0; i <= count; ++i) {
            fv[std::size_t(i)] = force(rng);
            sv[std::size_t(i)] = speed(rng);
        }
        f.fill(
            count, [&](int32_t i) { return fv[std::size_t(i)]; },
            [&](int32_t i) { return sv[std::size_t(i)]; });
    }

    // Force swings between 50 and 950 N over about 4400 samples (2π·700). Raw speed drifts slowly
    // between 90 and 210.
    static void fillSmooth(RenderFixture& f, int32_t count)
    {
        f.fill(
            count, [](int32_t i) { return int32_t(500 + 450 * std::sin(i / 700.0)); },
            [](int32_t i) { return int32_t(150 + 60 * std::sin(i / 3000.0)); });
    }

    // Draws only the curves onto a white image, without frame or cursors, so any difference
    // between the two images comes from the curve path alone.
    static QImage curvesOnly(
        RenderFixture& f, const CurveGraphInput& in, const Rect& rect, bool everySegment)
    {
        f.clearImage();
        QPainter painter(&f.image);
        auto surface = Surface::screen(painter);
        ScaleFactors s;
        {
            // The full graph is drawn into a 1×1 throwaway image only to get the ScaleFactors that
            // drawCurveGraph returns; drawing it into f.image would put a second set of curves
            // under the compared ones.
            QImage scratch(1, 1, QImage::Format_RGB32);
            QPainter sp(&scratch);
            auto ss = Surface::screen(sp);
            s = drawCurveGraph(ss, rect, in);
        }
        if (everySegment)
            drawCurvesEverySegment(surface, rect, in, s);
        else
            drawCurves(surface, rect, in, s);
        // The painter is ended before the image is returned. QImage detaches on write, so the
        // returned image keeps its pixels when the next call clears f.image.
        painter.end();
        return f.image;
    }

    // Counts the differing pixels instead of comparing whole images, so a failure shows how many
    // differ.
    static void compareBothWays(RenderFixture& f, const CurveGraphInput& in, const Rect& rect)
    {
        const QImage fast = curvesOnly(f, in, rect, false);
        const QImage reference = curvesOnly(f, in, rect, true);
        int differing = 0;
        for (int y = 0; y < fast.height(); ++y)
            for (int x = 0; x < fast.width(); ++x)
                differing += fast.pixel(x, y) != reference.pixel(x, y);
        QCOMPARE(differing, 0);
        // Both paths drawing nothing would pass the count trivially, so the fast image must differ
        // from a blank one of the same size.
        QVERIFY(fast != QImage(fast.size(), fast.format()));
    }

private slots:
    // kind 0 is smooth, 1 is random, and 2 is random with raw speed from -60. The quantity codes
    // y1 and y2 are passed as plain ints.
    void sameAsEverySegment_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("forceSpan");
        QTest::addColumn<int>("y1");
        QTest::addColumn<int>("y2");
        QTest::addColumn<float>("forceFactor");
        QTest::newRow("smooth, whole attempt")
            << 0 << 61000 << 0 << 61000 << 1000 << 0 << 1 << 1.0f;
        QTest::newRow("random, whole attempt")
            << 1 << 61000 << 0 << 61000 << 1000 << 0 << 1 << 1.0f;
        QTest::newRow("random, beyond the axis")
            << 1 << 61000 << 0 << 61000 << 3000 << 0 << 1 << 1.0f;
        QTest::newRow("random, zoomed") << 1 << 10000 << 1000 << 1400 << 1000 << 0 << 1 << 1.0f;
        QTest::newRow("random, a few samples per column")
            << 1 << 10000 << 2000 << 3500 << 1000 << 0 << 1 << 1.0f;
        QTest::newRow("smooth, zoomed far") << 0 << 10000 << 5000 << 5040 << 1000 << 0 << 1 << 1.0f;
        // speed counts through 0 and below, power, a negative force factor
        QTest::newRow("power and speed, counts of both signs")
            << 2 << 61000 << 0 << 61000 << 1000 << 2 << 1 << 1.0f;
        QTest::newRow("negative force factor, force on the right")
            << 1 << 61000 << 0 << 61000 << 1000 << 1 << 0 << -0.7f;
        QTest::newRow("smooth power") << 0 << 20000 << 0 << 20000 << 1000 << 2 << 0 << 2.5f;
    }
    void sameAsEverySegment()
    {
        QFETCH(int, kind);
        QFETCH(int, count);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(int, forceSpan);
        QFETCH(int, y1);
        QFETCH(int, y2);
        QFETCH(float, forceFactor);
        RenderFixture f;
        if (kind == 0)
            fillSmooth(f, count);
        else
            fillRandom(f, count, 7u + unsigned(start), forceSpan, kind == 2 ? -60 : 40);
        // Set after filling, because fill resets forceFactor to 1.
        f.ws->record.testCalibration.forceFactor = forceFactor;
        auto in = f.input(start, end);
        in.y1Quantity = y1;
        in.y2Quantity = y2;
        compareBothWays(f, in, kCurvePlotRect);
        // A second rect of another size checks the column mapping at a different pixels-per-sample
        // ratio.
        compareBothWays(f, in, Rect { 60, 40, 680, 440 });
    }

    void liveExtensionMatchesFullDrawing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("chunk");
        // 7777 samples are 77 full ticks of 100 plus one tick of 77. With 37 per tick there are
        // 210 full ticks plus one of 7.
        QTest::newRow("smooth, 100 per tick") << 0 << 100;
        QTest::newRow("random, 100 per tick") << 1 << 100;
        QTest::newRow("random, uneven ticks") << 1 << 37;
    }
    void liveExtensionMatchesFullDrawing()
    {
        QFETCH(int, kind);
        QFETCH(int, chunk);
        RenderFixture f;
        const int32_t total = 10000;
        if (kind == 0)
            fillSmooth(f, total);
        else
            fillRandom(f, total, 3u, 1200);
        const int32_t recorded = 7777;

        // the empty graph of a prepared test, then tick after tick
        CurveGraphInput live = f.input(0, total);
        // The window stays 0..total, so the scales match those of the final full drawing even
        // though no samples are shown yet.
        live.lastIndex = -1;
        ScaleFactors s = f.drawGraph(live);
        {
            QPainter painter(&f.image);
            auto surface = Surface::screen(painter);
            int32_t drawn = 0;
            while (drawn < recorded) {
                // Clamping to recorded makes the last tick a partial one when chunk does not
                // divide 7777.
                const int32_t next = std::min(recorded, drawn + chunk);
                extendCurveGraph(surface, kCurvePlotRect, live, s, drawn, next);
                drawn = next;
            }
        }
        const QImage ticked = f.image;

        f.clearImage();
        // The full drawing up to the same last index must equal the ticked image pixel for pixel.
        live.lastIndex = recorded;
        f.drawGraph(live);
        QCOMPARE(ticked, f.image);
    }
};

QTEST_MAIN(FastPathTest)
#include "FastPathTest.moc"
