#include "RenderFixture.h"

#include "render/CursorReadouts.h"
#include "render/DiagnoseGraph.h"

#include <QTest>

#include <vector>

using namespace qv::render;

// The diagnose graph on screen: points by the settings' axes, limited to
// the plot, circles and lines in the attempts' order, and axes that hold
// for any settings.
class DiagnoseGraphTest : public QObject {
    Q_OBJECT

private:
    // results as {force, speed, power}
    static ScaleFactors draw(RenderFixture& f, const std::vector<qv::core::AttemptResult>& results)
    {
        QPainter painter(&f.image);
        auto surface = Surface::screen(painter);
        return drawDiagnoseGraph(surface, kDiagnosePlotRect, f.ws->settings.graphSettings, results);
    }
    // pixels of `color` inside the box
    static int count(const RenderFixture& f, QRgb color, int left, int top, int right, int bottom)
    {
        int n = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                n += f.at(x, y) == color;
        return n;
    }
    // a circle of `color` around (x, y): its outline 5 pixels above and
    // below, and nothing of it 7 pixels away
    static bool circleAt(const RenderFixture& f, QRgb color, int x, int y)
    {
        return count(f, color, x - 5, y - 5, x + 4, y - 4) > 0
            && count(f, color, x - 5, y + 3, x + 4, y + 4) > 0
            && count(f, color, x - 2, y - 7, x + 2, y - 7) == 0;
    }

private slots:
    void pointsFollowTheSpeedAxis()
    {
        RenderFixture f;
        auto& g = f.ws->settings.graphSettings;
        g.axisMax[qv::core::Speed] = 25;
        g.axisStep[qv::core::Speed] = 5;
        const auto s = draw(f, { { 100, 10, 600 }, { 150, 15, 800 }, { 200, 20, 900 } });
        QCOMPARE(s.pixelsPerSample, 580.0 / 25);
        // 40, 60 and 80 % of 580 from x 60; power 600, 800, 900 W of 2000 over 200 px
        QVERIFY(circleAt(f, kRed, 292, 390));
        QVERIFY(circleAt(f, kRed, 408, 370));
        QVERIFY(circleAt(f, kRed, 524, 360));
        QVERIFY(circleAt(f, kBlue, 292, 430)); // 100 N of 1000
        QVERIFY(circleAt(f, kBlue, 524, 410));
        // joined in order: the red line passes between the first two points
        QVERIFY(count(f, kRed, 349, 370, 351, 390) > 0);
    }

    void valuesOffTheAxesLieOnTheEdges()
    {
        RenderFixture f;
        // default speed axis 0..5: 10 km/h on the right edge; 1500 N above
        // the force maximum on the top edge
        draw(f, { { 1500, 10, 600 } });
        QVERIFY(circleAt(f, kRed, 640, 390));
        QVERIFY(circleAt(f, kBlue, 640, 250));
    }

    void oneAttemptDrawsTwoCirclesAndNoLine()
    {
        RenderFixture f;
        f.ws->settings.graphSettings.axisMax[qv::core::Speed] = 25;
        draw(f, { { 300, 10, 1000 } });
        QVERIFY(circleAt(f, kRed, 292, 350));
        QVERIFY(circleAt(f, kBlue, 292, 390));
        // inside the plot nothing red or blue but the two circles
        const int red = count(f, kRed, 62, 251, 638, 449);
        const int blue = count(f, kBlue, 62, 251, 638, 449);
        QCOMPARE(red, count(f, kRed, 287, 345, 297, 355));
        QCOMPARE(blue, count(f, kBlue, 287, 385, 297, 395));
        // an attempt without samples sits in the bottom-left corner
        f.clearImage();
        draw(f, { { 0, 0, 0 } });
        QVERIFY(circleAt(f, kBlue, 60, 450)); // over the red one
    }

    void emptyRangesAndZeroStepsEndTheirTicks()
    {
        RenderFixture f;
        auto& g = f.ws->settings.graphSettings;
        g.axisStep = { 0, 0, 0 };
        g.axisMin[qv::core::Speed] = g.axisMax[qv::core::Speed] = 5;
        g.axisMax[qv::core::Force] = -10; // below its minimum: no ticks
        const auto s = draw(f, { { 300, 10, 600 }, { 400, 15, 600 } });
        QCOMPARE(s.pixelsPerSample, 0.0);
        QVERIFY(circleAt(f, kRed, 60, 390)); // every speed at the axis' origin
        f.clearImage();
        draw(f, {});
        QCOMPARE(s.pixelsPerY2Unit, -200.0 / 10);
        // power 0..2000 with step 0: a tick each tenth, as the curve graph does
        QCOMPARE(count(f, kRed, 57, 250, 59, 450), 11 * 3);
        QCOMPARE(count(f, kBlue, 641, 250, 643, 450), 0);
    }

    void emptyAttemptReadsZeroNotNan()
    {
        RenderFixture f;
        f.ws->record.sampleCount[0] = -1;
        CursorReadoutInput in;
        in.record = &f.ws->record;
        in.cursorRight = -1; // the curve graph of such an attempt
        const ReadoutTexts t = cursorReadoutTexts(in);
        QCOMPARE(t[5], QStringLiteral("avr Y1:     0.0"));
        QCOMPARE(t[9], QStringLiteral("avr Y2:     0.0"));
        QCOMPARE(t[4], QStringLiteral("int Y1:     0.0"));
    }
};

QTEST_MAIN(DiagnoseGraphTest)
#include "DiagnoseGraphTest.moc"
