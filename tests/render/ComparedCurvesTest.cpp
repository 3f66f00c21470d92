#include "RenderFixture.h"

#include "render/ComparedReadouts.h"

#include <QTest>

using namespace qv::render;

// An attempt laid under the shown one: its curves in lighter shades under
// the shown curves, moved by the shift; its readouts beside the shown ones.
class ComparedCurvesTest : public QObject {
    Q_OBJECT

private:
    static constexpr QRgb kLightBlue = 0x8080FF;
    static constexpr QRgb kLightRed = 0xFF8080;

    // Force 200 N before sample 1000 and 800 N from there to sample 8000,
    // speed 2 km/h.
    static void fillStep(qv::core::Workspace& ws)
    {
        auto& r = ws.record;
        r.testCalibration.forceFactor = 1.0f;
        r.testCalibration.speedFactor = 360.0f;
        r.attemptCount = 1;
        r.sampleCount[0] = 8000;
        for (int32_t j = 0; j <= 8000; ++j) {
            r.samples.force(0)[j] = j < 1000 ? 200 : 800;
            r.samples.speed(0)[j] = 180;
        }
    }

    static void fillConstant(qv::core::Workspace& ws, int32_t count, int32_t force, int32_t speed)
    {
        auto& r = ws.record;
        r.testCalibration.forceFactor = 1.0f;
        r.testCalibration.speedFactor = 360.0f;
        r.attemptCount = 2;
        r.sampleCount[1] = count;
        for (int32_t j = 0; j <= count; ++j) {
            r.samples.force(1)[j] = force;
            r.samples.speed(1)[j] = speed;
        }
    }

    // x of the shown attempt's sample `index` in a window 0..10000.
    static int xOf(int32_t index) { return 60 + static_cast<int>(index * 0.062); }

private slots:
    // Shown: 800 N (y 190) and 3 km/h (y 230) over 0..10000. Compared: the
    // step at its sample 1000, from 200 N (y 310) to 800 N, and 2 km/h
    // (y 270), ending at its sample 8000.
    void comparedCurvesUnderTheShownOnes_data()
    {
        QTest::addColumn<int>("shift");
        QTest::newRow("aligned at the first samples") << 0;
        QTest::newRow("compared pushes later") << 500;
        QTest::newRow("compared pushes earlier") << -300;
    }
    void comparedCurvesUnderTheShownOnes()
    {
        QFETCH(int, shift);
        RenderFixture f;
        f.fill(
            10000, [](int) { return 800; }, [](int) { return 120; });
        qv::core::Workspace other;
        fillStep(other);
        CurveGraphInput in = f.input(0, 10000);
        in.comparison = CurveComparison { &other.record, 0, shift, {} };
        f.drawGraph(in);

        // the step's vertical lies at the shifted sample 1000
        const int step = xOf(1000 + shift);
        QVERIFY(f.at(step, 250) == kLightBlue || f.at(step - 1, 250) == kLightBlue);
        QCOMPARE(f.at(step - 10, 310), kLightBlue);
        QCOMPARE(f.at(step + 10, 310), kWhite);
        // where both lie at 800 N the shown curve is on top
        QCOMPARE(f.at(step + 10, 190), kBlue);
        QCOMPARE(f.at(xOf(5000), 270), kLightRed);
        QCOMPARE(f.at(xOf(5000), 230), kRed);
        // nothing before the compared attempt's first sample or after its last
        if (shift > 0)
            QCOMPARE(f.at(xOf(shift) - 3, 310), kWhite);
        QCOMPARE(f.at(xOf(8000 + shift) + 3, 270), kWhite);
        QCOMPARE(f.at(xOf(8000 + shift) - 3, 270), kLightRed);
    }

    void comparedReadoutsWithKnownValues_data()
    {
        QTest::addColumn<int>("shift");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::addColumn<QStringList>("texts");
        const QString d = QStringLiteral("  Δ ");
        // shown 500 N and 3 km/h over 0..1000; compared 400 N and 2 km/h
        // over its samples 0..999
        QTest::newRow("on each other")
            << 0 << 0 << 999
            << QStringList { "Y1L: 400.0" + d + "+100.0", "int Y1: 400.0" + d + "+100.0",
                   "avr Y1: 400.0" + d + "+100.0", "Y1R: 400.0" + d + "+100.0",
                   "Y2L: 2.0" + d + "+1.0", "int Y2: 2.0" + d + "+1.0", "avr Y2: 2.0" + d + "+1.0",
                   "Y2R: 2.0" + d + "+1.0" };
        // compared samples 0..399 lie under 600..999: XL has none
        QTest::newRow("shifted, XL before it")
            << 600 << 0 << 999
            << QStringList { "Y1L: -", "int Y1: 160.0" + d + "+340.0",
                   "avr Y1: 400.0" + d + "+100.0", "Y1R: 400.0" + d + "+100.0", "Y2L: -",
                   "int Y2: 0.8" + d + "+2.2", "avr Y2: 2.0" + d + "+1.0",
                   "Y2R: 2.0" + d + "+1.0" };
        QTest::newRow("no compared sample between the cursors")
            << -200 << 900 << 999
            << QStringList { "Y1L: -", "int Y1: -", "avr Y1: -", "Y1R: -", "Y2L: -", "int Y2: -",
                   "avr Y2: -", "Y2R: -" };
    }
    void comparedReadoutsWithKnownValues()
    {
        QFETCH(int, shift);
        QFETCH(int, left);
        QFETCH(int, right);
        QFETCH(QStringList, texts);
        RenderFixture f;
        f.fill(
            1000, [](int) { return 500; }, [](int) { return 120; });
        qv::core::Workspace other;
        fillConstant(other, 999, 400, 180);
        const ComparedReadoutInput in { { &f.ws->record, 0, 0, 1, left, right },
            { &other.record, 1, shift, QStringLiteral("Test2.qvd, Attempt No. 2") } };
        const ComparedTexts t
            = comparedReadoutTexts(in, readoutSums(in.shown), readoutSums(comparedRange(in)));
        QCOMPARE(t[0], QStringLiteral("Compared: Test2.qvd, Attempt No. 2"));
        QCOMPARE(t[1], QStringLiteral("Shift: %1 ms   Δ = shown - compared").arg(shift));
        QCOMPARE(QStringList(t.begin() + 2, t.end()), texts);
    }

    // Below the graph on screen and on paper, framed, with the values in
    // the curves' colours.
    void comparedReadoutPanel()
    {
        RenderFixture f;
        f.fill(
            1000, [](int) { return 500; }, [](int) { return 120; });
        qv::core::Workspace other;
        fillConstant(other, 999, 400, 180);
        const ComparedReadoutInput in { { &f.ws->record, 0, 0, 1, 0, 999 },
            { &other.record, 1, 0, QStringLiteral("Test2.qvd, Attempt No. 2") } };
        QPainter painter(&f.image);
        auto surface = Surface::screen(painter);
        drawComparedReadouts(surface, kComparedReadoutRect, in);
        painter.end();
        QCOMPARE(f.at(10, 420), kBlack);
        QCOMPARE(f.at(729, 420), kBlack);
        QCOMPARE(f.at(300, 395), kBlack);
        QCOMPARE(f.at(300, 454), kBlack);
        // rows from y 390, 22 high: blue values in the second, red in the third
        auto colours = [&](int top, int bottom) {
            QSet<QRgb> found;
            for (int y = top; y < bottom; ++y)
                for (int x = 12; x < 727; ++x)
                    found << f.at(x, y);
            return found;
        };
        QVERIFY(colours(413, 434).contains(kBlue));
        QVERIFY(!colours(413, 434).contains(kRed));
        QVERIFY(colours(435, 453).contains(kRed));
        QVERIFY(!colours(435, 453).contains(kBlue));
    }
};

QTEST_MAIN(ComparedCurvesTest)
#include "ComparedCurvesTest.moc"
