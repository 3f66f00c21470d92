/*
 * Checks the push marks on the curve graph against the plain graph: with no pushes, with an empty
 * AttemptPushes, or with no axis showing force, the picture must equal one drawn only from frame,
 * curves and cursors. With pushes, only the plot area may change: whole pushes are shaded, cut
 * ones hatched, and each peak gets a mark. Pushes come from analyseAttempt run on a synthetic
 * force curve, and pixel positions are recomputed with mapX/mapY from curveGraphScales.
 */
#include "RenderFixture.h"

#include "render/CursorReadouts.h"
#include "render/CurveGraphScreen.h"
#include "render/GraphStyle.h"
#include "render/PushMarkers.h"

#include "analysis/AttemptPushes.h"

#include <QTest>

#include <cmath>
#include <numbers>

using namespace qv::render;

// The pushes marked on the curve graph: under and over the curves when
// asked for, and not one pixel different when not.
class PushMarkersTest : public QObject {
    Q_OBJECT

private:
    // 300 N between pushes; a 500 N half sine of 250 ms every 600 ms, the
    // first and the last cut by the attempt.
    static int32_t force(int32_t i)
    {
        // The +100 offset puts i = 0 at phase 100, inside a push, so the first push is cut at the
        // start. Peaks fall at phase 125, i.e. i = 25, 625, …, 5425, each 800 N.
        const int32_t phase = (i + 100) % 600;
        if (phase >= 250)
            return 300;
        // For example, i = 500 gives phase 0 and 300 N, and i = 625 gives phase 125 and 300 + 500
        // = 800 N.
        return 300 + int32_t(500 * std::sin(std::numbers::pi * phase / 250.0));
    }

    static void fill(RenderFixture& f)
    {
        // 6000 samples (indices 0..6000) at a constant raw speed. Whole pushes start at 500, 1100,
        // …, 5300 (nine of them). The pushes starting at -100 and at 5900 are cut by the attempt,
        // which gives 11 in all.
        f.fill(6000, force, [](int32_t) { return 100; });
    }

    // Draws the full graph, which includes push marks whenever in.pushes points at pushes to mark.
    static QImage draw(RenderFixture& f, const CurveGraphInput& in)
    {
        f.clearImage();
        f.drawGraph(in);
        return f.image.copy();
    }

    // The graph as it was drawn before pushes could be marked.
    static QImage unmarked(RenderFixture& f, const CurveGraphInput& in)
    {
        f.clearImage();
        QPainter painter(&f.image);
        auto surface = Surface::screen(painter);
        const ScaleFactors s = drawCurveGraphFrame(surface, kCurvePlotRect, in);
        // The frame, curves and cursors are drawn as separate calls with no push marking.
        drawCurves(surface, kCurvePlotRect, in, s);
        drawCurveCursors(surface, kCurvePlotRect, in, s);
        return f.image.copy();
    }

private slots:
    void offIsTodaysPicture()
    {
        RenderFixture f;
        fill(f);
        const CurveGraphInput in = f.input(0, 6000);
        QCOMPARE(draw(f, in), unmarked(f, in));

        // Marks with nothing to mark, and marks when no axis shows force.
        const qv::analysis::AttemptPushes none;
        CurveGraphInput empty = in;
        empty.pushes = &none;
        QCOMPARE(draw(f, empty), unmarked(f, in));

        // Compared with unmarked(noForce), not unmarked(in), because the axes of the power graph
        // differ anyway.
        const auto pushes = qv::analysis::analyseAttempt(*f.ws, 0, {});
        CurveGraphInput noForce = in;
        noForce.y1Quantity = qv::core::Power;
        const QImage power = unmarked(f, noForce);
        noForce.pushes = &pushes;
        QCOMPARE(draw(f, noForce), power);
    }

    void onShadesSpansAndMarksPeaks()
    {
        RenderFixture f;
        fill(f);
        const auto pushes = qv::analysis::analyseAttempt(*f.ws, 0, {});
        // 11 pushes, as traced in fill.
        QCOMPARE(pushes.pushes.size(), std::size_t(11));
        QVERIFY(pushes.pushes.front().span.cutAtStart);
        CurveGraphInput in = f.input(0, 6000);
        const QImage off = unmarked(f, in);
        in.pushes = &pushes;
        const QImage on = draw(f, in);

        // Only the plot changes.
        const Rect& r = kCurvePlotRect;
        // The margin of 8 px above the plot top allows for peak marks drawn over the curves near
        // the top.
        for (int y = 0; y < on.height(); ++y)
            for (int x = 0; x < on.width(); ++x)
                if (x < r.left || x > r.right || y < r.top - 8 || y > r.bottom)
                    QCOMPARE(on.pixel(x, y), off.pixel(x, y));

        const ScaleFactors s = curveGraphScales(r, in);
        const auto xOf = [&](int32_t i) { return mapX(r.left, i, 0, s.pixelsPerSample); };
        const auto yOf = [&](double v) { return mapY(r.bottom, v, 0, s.pixelsPerY1Unit); };
        int shaded = 0;
        int hatched = 0;
        for (const auto& push : pushes.pushes) {
            // Halfway between onset and peak the curve is well above 400 N, while the baseline is
            // 300 N. A point at 400 N there lies inside the push span and under the curve, and it
            // is white in the unmarked picture.
            const int x = xOf((push.span.onset + push.span.peak) / 2);
            const int y = yOf(400.0);
            const QRgb pixel = on.pixel(x, y) & 0xFFFFFF;
            QCOMPARE(off.pixel(x, y) & 0xFFFFFF, QRgb(0xFFFFFF));
            if (push.span.cut()) {
                // hatched: some pixels of the span stay white
                int white = 0;
                // Seven pixels across the span: a hatch leaves some, but not all, of them white.
                for (int dx = -3; dx <= 3; ++dx)
                    white += (on.pixel(x + dx, y) & 0xFFFFFF) == 0xFFFFFF;
                QVERIFY(white > 0 && white < 7);
                ++hatched;
            } else {
                QVERIFY(pixel != 0xFFFFFF);
                ++shaded;
            }
            // the peak's mark just above the curve
            const int px = xOf(push.span.peak);
            const int py = yOf(force(push.span.peak));
            // The peak mark sits 3 px above the curve point at the peak.
            QVERIFY(on.pixel(px, py - 3) != off.pixel(px, py - 3));
        }
        // Nine whole pushes and the two cut at either end, as traced in fill.
        QCOMPARE(shaded, 9);
        QCOMPARE(hatched, 2);
        // Between pushes, under the baseline, nothing is shaded.
        QCOMPARE(on.pixel(xOf(450), yOf(150.0)), off.pixel(xOf(450), yOf(150.0)));
    }

    // Zoomed in far enough, each push is named by its leg above its peak:
    // they alternate from the left.
    void wideSpansNameTheirLeg()
    {
        // The window 0..2000 widens each span enough to hold a name. The whole pushes with peaks
        // at 625, 1225 and 1825 are checked; the cut push with its peak at 25 is skipped.
        RenderFixture f;
        fill(f);
        const auto pushes = qv::analysis::analyseAttempt(*f.ws, 0, {});
        CurveGraphInput in = f.input(0, 2000);
        const QImage off = unmarked(f, in);
        in.pushes = &pushes;
        const QImage on = draw(f, in);
        const ScaleFactors s = curveGraphScales(kCurvePlotRect, in);
        int named = 0;
        for (const auto& push : pushes.pushes) {
            if (push.span.cut() || push.span.peak > 2000)
                continue;
            // This asserts the zoom precondition: a span must be at least 32 px wide before a name
            // is expected.
            QVERIFY((push.span.end - push.span.onset) * s.pixelsPerSample >= 32.0);
            const int px = mapX(kCurvePlotRect.left, push.span.peak, 0, s.pixelsPerSample);
            const int py = mapY(kCurvePlotRect.bottom, force(push.span.peak), 0, s.pixelsPerY1Unit);
            int inked = 0;
            // The name is looked for in a 14-row, 15-column box from 22 to 9 px above the peak
            // point.
            for (int y = py - 22; y < py - 8; ++y)
                for (int x = px - 7; x <= px + 7; ++x)
                    inked += on.pixel(x, y) != off.pixel(x, y);
            QVERIFY(inked > 3);
            ++named;
        }
        QVERIFY(named >= 2);
    }

    // CurveGraphScreen::paint must follow changes to in.pushes. With pushes set, its picture
    // equals the readout panel plus drawCurveGraph drawn by hand. After pushes are cleared again,
    // it equals the first picture.
    void keptPicturesHoldTheMarks()
    {
        RenderFixture f;
        fill(f);
        const auto pushes = qv::analysis::analyseAttempt(*f.ws, 0, {});
        CurveGraphInput in = f.input(0, 6000);
        in.cursorLeft = 1000;
        in.cursorRight = 4000;
        CurveGraphScreen screen;
        const QSize size(740, 480);
        const auto kept = [&] {
            QImage image(size, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            screen.paint(painter, size, {}, in, std::nullopt, QRect(QPoint(0, 0), size));
            return image;
        };
        const auto plain = [&] {
            QImage image(size, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            auto surface = Surface::screen(painter);
            surface.drawRect(kReadoutPanelRect);
            drawCursorReadouts(surface, kReadoutPanelRect,
                { in.record, in.selectedAttempt, in.y1Quantity, in.y2Quantity, in.cursorLeft,
                    in.cursorRight });
            drawCurveGraph(surface, kCurvePlotRect, in);
            return image;
        };
        // Taken before pushes are set, so the last comparison checks that clearing them restores
        // the unmarked picture.
        const QImage before = kept();
        in.pushes = &pushes;
        QCOMPARE(kept(), plain());
        in.pushes = nullptr;
        QCOMPARE(kept(), before);
    }
};

QTEST_MAIN(PushMarkersTest)
#include "PushMarkersTest.moc"
