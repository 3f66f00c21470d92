/*
 * Checks the screen drawing rules pixel by pixel in the fixture's layout: default and configured
 * ticks, time ticks, the three-sided frame, curves, clamping, zero lines, cursors, zoom and
 * swapped quantities, then the cursor readout texts, the readout panel and the header strip. Each
 * slot fills the fixture's record from simple functions of the sample index, draws one element and
 * probes fixed coordinates. The plot spans x 60..680 and y 150..350, so every scale is 620 px over
 * the window's samples and 200 px over an axis range.
 */
#include "RenderFixture.h"

#include "render/CursorReadouts.h"
#include "render/HeaderStrip.h"
#include "results/NumericLocale.h"

#include <QTest>

using namespace qv::render;

// Pixels at the coordinates the drawing rules give, on the screen layout:
// plot rectangle 60, 150, 680, 350.
class DrawingTest : public QObject {
    Q_OBJECT

private:
    // Left-axis ticks are blue at x 57 and 58, left of the plot edge at 60; both pixels must be
    // set, so a lone blue curve pixel is not taken for a tick.
    static bool leftTickAt(const RenderFixture& f, int y)
    {
        return f.at(58, y) == kBlue && f.at(57, y) == kBlue;
    }
    // Right-axis ticks are red at x 682 and 683, right of the plot edge at 680.
    static bool rightTickAt(const RenderFixture& f, int y)
    {
        return f.at(682, y) == kRed && f.at(683, y) == kRed;
    }
    // Scans 10 rows above and below the plot and lists every row with a left tick, so a missing or
    // an extra tick changes the list.
    static QList<int> leftTicks(const RenderFixture& f)
    {
        QList<int> ys;
        for (int y = 140; y <= 360; ++y)
            if (leftTickAt(f, y))
                ys << y;
        return ys;
    }

private slots:
    void defaultAxes()
    {
        RenderFixture f;
        f.fill(
            10000, [](int) { return 500; }, [](int) { return 120; }); // 500 N, 3 km/h
        const ScaleFactors s = f.drawGraph(f.input(0, 10000));
        // 620 px over 10000 samples is 0.062; 200 px over 1000 N is 0.2; 200 px over 5 km/h is 40.
        QCOMPARE(s.pixelsPerSample, 0.062);
        QCOMPARE(s.pixelsPerY1Unit, 0.2);
        QCOMPARE(s.pixelsPerY2Unit, 40.0);

        // Six ticks 40 px apart on both axes: 200 N per tick on the left, 1 km/h on the right.
        QCOMPARE(leftTicks(f), (QList<int> { 150, 190, 230, 270, 310, 350 }));
        for (int y : { 150, 190, 230, 270, 310, 350 })
            QVERIFY2(rightTickAt(f, y), qPrintable(QString::number(y)));
        // time ticks every 1000 samples = 62 px, blue, below the bottom edge
        for (int k = 0; k <= 10; ++k) {
            // Time tick k at 62 k px: x 60, 122, 184, ...
            const int x = 60 + static_cast<int>(k * 1000 * 0.062);
            QCOMPARE(f.at(x, 352), kBlue);
        }
        // x 91 lies between the ticks at 60 and 122.
        QCOMPARE(f.at(91, 352), kWhite);
        // three-sided frame: no top edge
        QCOMPARE(f.at(371, 350), kBlack);
        // The bottom edge is black at y 350, while y 150 is white where a top edge would be.
        QCOMPARE(f.at(370, 150), kWhite);
        // curves: force 500 N at y 250 blue, speed 3 km/h at y 230 red
        QCOMPARE(f.at(370, 250), kBlue);
        QCOMPARE(f.at(370, 230), kRed);
        // cursors on the window ends are drawn last, over the curves
        QCOMPARE(f.at(60, 250), kBlack);
        QCOMPARE(f.at(680, 230), kBlack);
    }

    void tickCases_data()
    {
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("step");
        QTest::addColumn<QList<int>>("ticks");
        // Step 0 gives a tick every tenth of the range: 11 ticks, 20 px apart.
        QTest::newRow("step 0") << 0 << 1000 << 0
                                << QList<int> { 150, 170, 190, 210, 230, 250, 270, 290, 310, 330,
                                       350 };
        // 900 N over 200 px: 100, 400, 700, 1000 at 350, 284, 217, 150
        QTest::newRow("min 100 step 300")
            << 100 << 1000 << 300 << QList<int> { 150, 217, 284, 350 };
        // 100, 500 and 900 N over 900 N: the ticks fall 88.9 and 177.8 px above the bottom and are
        // drawn at 262 and 173.
        QTest::newRow("min 100 step 400") << 100 << 1000 << 400 << QList<int> { 173, 262, 350 };
        // Minimum above maximum: no ticks; a minimum equal to the maximum: one tick at the bottom.
        QTest::newRow("min above max") << 1000 << 100 << 200 << QList<int> {};
        QTest::newRow("empty range") << 300 << 300 << 0 << QList<int> { 350 };
    }
    void tickCases()
    {
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(int, step);
        QFETCH(QList<int>, ticks);
        RenderFixture f;
        f.fill(
            1000, [](int) { return 0; }, [](int) { return 120; });
        auto& g = f.ws->settings.graphSettings;
        // Index 0 is the left axis, force in the default input.
        g.axisMin[0] = min;
        g.axisMax[0] = max;
        g.axisStep[0] = step;
        f.drawGraph(f.input(0, 1000));
        QCOMPARE(leftTicks(f), ticks);
    }

    void windowOfFiveSamplesTicksEverySample()
    {
        RenderFixture f;
        f.fill(
            10, [](int) { return 0; }, [](int) { return 120; });
        // A window of 5 samples gives 124 px per sample and a tick at each: x 60, 184, ..., 680; x
        // 122, a tick in the default window, stays white.
        f.drawGraph(f.input(0, 5));
        for (int k = 0; k <= 5; ++k)
            QCOMPARE(f.at(60 + k * 124, 353), kBlue);
        QCOMPARE(f.at(122, 353), kWhite);
    }

    void emptyWindowDrawsWithoutDividing()
    {
        RenderFixture f;
        f.fill(
            10, [](int) { return 300; }, [](int) { return 120; });
        // A window from 4 to 4 has no width: the scale is 0 rather than a division by zero, and
        // only the tick at x 60 is drawn.
        const ScaleFactors s = f.drawGraph(f.input(4, 4));
        QCOMPARE(s.pixelsPerSample, 0.0);
        QCOMPARE(f.at(60, 352), kBlue); // the one time tick
    }

    void clampingToTheEdges()
    {
        RenderFixture f;
        // speed 360 / 1000 rounds to 0 km/h: the bottom edge
        f.fill(
            1000, [](int i) { return i < 500 ? 1500 : -300; }, [](int) { return 1000; });
        f.drawGraph(f.input(0, 1000));
        QCOMPARE(f.at(150, 150), kBlue); // 1500 N on the top edge
        QCOMPARE(f.at(150, 149), kWhite); // and not above it
        // x 500 shows sample 709, where force -300 N is clamped to the bottom too; the red speed
        // curve covers it.
        QCOMPARE(f.at(500, 350), kRed); // speed 0 on the bottom, drawn over force
        QCOMPARE(f.at(500, 351), kWhite);
    }

    void zeroLineAtOneSixth()
    {
        RenderFixture f;
        f.fill(
            1000, [](int) { return 500; }, [](int) { return 120; });
        // Force -200..1000 N: zero lies 200 × 200 / 1200 = 33.3 px above the bottom, at y 317, one
        // sixth of the plot's height.
        f.ws->settings.graphSettings.axisMin[0] = -200;
        f.drawGraph(f.input(0, 1000));
        QCOMPARE(f.at(300, 317), kBlack);
        QCOMPARE(f.at(61, 317), kBlack);
        QCOMPARE(f.at(300, 316), kWhite);
    }

    void zeroLineOfTheRightAxisIsRed()
    {
        RenderFixture f;
        f.fill(
            1000, [](int) { return 0; }, [](int) { return 120; });
        auto& g = f.ws->settings.graphSettings;
        // Force 0 lies on the bottom edge, so the red at y 250 is the speed axis' zero line.
        g.axisMin[1] = -5; // speed -5..5: zero half way
        f.drawGraph(f.input(0, 1000));
        QCOMPARE(f.at(300, 250), kRed);
    }

    void cursorsAreBlackVerticals()
    {
        RenderFixture f;
        f.fill(
            10000, [](int) { return 0; }, [](int) { return 120; });
        auto in = f.input(0, 10000);
        // Cursors at samples 1000 and 3000: x 60 + 62 = 122 and 60 + 186 = 246, from the top to
        // the bottom row; x 123 white shows a line one pixel wide.
        in.cursorLeft = 1000;
        in.cursorRight = 3000;
        f.drawGraph(in);
        for (int y : { 150, 200, 349 }) {
            QCOMPARE(f.at(122, y), kBlack);
            QCOMPARE(f.at(246, y), kBlack);
        }
        QCOMPARE(f.at(123, 200), kWhite);
    }

    void zoomedWindowLabelsAndEdges()
    {
        RenderFixture f;
        f.fill(
            10000, [](int) { return 0; }, [](int) { return 120; });
        auto in = f.input(1000, 3000);
        // 620 px over 2000 samples is 0.31; the tick for sample 1200 lies 200 × 0.31 = 62 px from
        // the left edge.
        const ScaleFactors s = f.drawGraph(in);
        QCOMPARE(s.pixelsPerSample, 0.31);
        QCOMPARE(f.at(60, 200), kBlack);
        QCOMPARE(f.at(680, 200), kBlack);
        QCOMPARE(f.at(60 + 62, 352), kBlue); // tick 1200
    }

    void powerOnTheLeftForceOnTheRight()
    {
        RenderFixture f;
        // 500 N at 36 km/h: 4999.986 W, above the power maximum 2000
        f.fill(
            1000, [](int) { return 500; }, [](int) { return 10; });
        auto in = f.input(0, 1000);
        // The quantities swap sides: power on the left with 200 px over 2000 W, 0.1 px per watt;
        // force on the right.
        in.y1Quantity = qv::core::Power;
        in.y2Quantity = qv::core::Force;
        const ScaleFactors s = f.drawGraph(in);
        QCOMPARE(s.pixelsPerY1Unit, 0.1);
        QCOMPARE(f.at(300, 150), kBlue); // power clamped to the top
        QCOMPARE(f.at(300, 250), kRed); // force 500 N on the right scale
    }

    void readoutsOfAConstantForce()
    {
        RenderFixture f;
        f.fill(
            999, [](int) { return 500; }, [](int) { return 120; });
        CursorReadoutInput in;
        in.record = &f.ws->record;
        in.cursorLeft = 0;
        // Samples 0..999 are filled, so both cursors read 500 N and the range holds 1000 samples.
        in.cursorRight = 999;
        const ReadoutTexts t = cursorReadoutTexts(in);
        QCOMPARE(t[0], QStringLiteral("XL: 0"));
        QCOMPARE(t[1], QStringLiteral("diff X: 999"));
        QCOMPARE(t[2], QStringLiteral("XR: 999"));
        QCOMPARE(t[3], QStringLiteral("Y1L:   500.0"));
        QCOMPARE(t[4], QStringLiteral("int Y1:   500.0"));
        QCOMPARE(t[5], QStringLiteral("avr Y1:   500.0"));
        QCOMPARE(t[6], QStringLiteral("Y1R:   500.0"));
        // The integral is the sum times 0.001: 1000 samples of 3 km/h give 3.0, the same as the
        // average.
        QCOMPARE(t[8], QStringLiteral("int Y2:     3.0"));
        QCOMPARE(t[9], QStringLiteral("avr Y2:     3.0"));
    }

    void readoutAverageDividesByTheSampleCount()
    {
        RenderFixture f;
        f.fill(
            1000, [](int i) { return 2 * i; }, [](int) { return 120; });
        CursorReadoutInput in;
        in.record = &f.ws->record;
        in.cursorLeft = 100;
        in.cursorRight = 199;
        const ReadoutTexts t = cursorReadoutTexts(in);
        // 100 values 200, 202, ..., 398: sum 29900
        QCOMPARE(t[4], QStringLiteral("int Y1:    29.9"));
        QCOMPARE(t[5], QStringLiteral("avr Y1:   299.0"));
    }

    void readoutsUseTheLocaleDecimalMark()
    {
        const NumericLocale comma(kCommaLocale);
        // Skipped rather than failed where the locale is absent.
        if (!comma.active())
            QSKIP("the decimal-comma locale is not installed (scripts/test generates it)");
        RenderFixture f;
        f.fill(
            999, [](int) { return 500; }, [](int) { return 120; });
        CursorReadoutInput in;
        in.record = &f.ws->record;
        in.cursorRight = 999;
        // The same average as in readoutsOfAConstantForce, with a decimal comma.
        QCOMPARE(cursorReadoutTexts(in)[5], QStringLiteral("avr Y1:   500,0"));
    }

    // Draws only the panel and probes its outline and the colours of its three text rows.
    void readoutPanelLayout()
    {
        RenderFixture f;
        f.fill(
            999, [](int) { return 500; }, [](int) { return 120; });
        CursorReadoutInput in;
        in.record = &f.ws->record;
        in.cursorRight = 999;
        {
            QPainter painter(&f.image);
            auto surface = Surface::screen(painter);
            drawCursorReadouts(surface, kReadoutPanelRect, in);
        }
        // outline 100..639 x 40..119, white inside
        QCOMPARE(f.at(100, 80), kBlack);
        QCOMPARE(f.at(639, 80), kBlack);
        QCOMPARE(f.at(300, 40), kBlack);
        QCOMPARE(f.at(300, 119), kBlack);
        QCOMPARE(f.at(640, 80), kWhite);
        // row 1 (63..91) has blue text, row 2 (91..119) red, row 0 black
        auto hasColour = [&](int top, int bottom, QRgb colour) {
            for (int y = top; y < bottom; ++y)
                for (int x = 101; x < 639; ++x)
                    if (f.at(x, y) == colour)
                        return true;
            return false;
        };
        QVERIFY(hasColour(63, 91, kBlue));
        // The blue row must hold no red, so each row's colour is checked one way; the black row is
        // only checked for black.
        QVERIFY(!hasColour(63, 91, kRed));
        QVERIFY(hasColour(91, 119, kRed));
        QVERIFY(hasColour(41, 63, kBlack));
    }

    void headerStripFrame()
    {
        RenderFixture f;
        {
            QPainter painter(&f.image);
            auto surface = Surface::screen(painter);
            // A header at attempt 0 with date-time value 0, its text starting with a percent sign.
            drawHeaderStrip(surface, kHeaderStripRect, { 0, "100% Name", 0 });
        }
        // The frame runs from (10, 5) to (729, 29), and nothing is drawn at (730, 30).
        QCOMPARE(f.at(10, 5), kBlack);
        QCOMPARE(f.at(729, 29), kBlack);
        QCOMPARE(f.at(730, 30), kWhite);
        bool text = false;
        // Any non-white pixel in x 20..99 and y 9..27 counts as text.
        for (int x = 20; x < 100 && !text; ++x)
            for (int y = 9; y < 28; ++y)
                text = text || f.at(x, y) != kWhite;
        QVERIFY(text);
    }
};

QTEST_MAIN(DrawingTest)
#include "DrawingTest.moc"
