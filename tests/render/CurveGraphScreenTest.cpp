/*
 * Checks that CurveGraphScreen, which keeps pictures between paints, gives exactly the pixels of
 * drawing the header strip, cursor readouts, compared readouts and curve graph from scratch. A
 * View holds the fixture, the graph input, an optional header, the window size, a ViewLayout and a
 * second workspace to lay under the shown one. plain() redraws everything into a fresh white
 * image, while kept() has one long-lived screen paint the whole view, and the slots compare the
 * two after changes applied in place. Other slots check that a cursor step's repaint region alone
 * completes the picture, that a cursor step reuses the kept curves instead of reading samples, and
 * that KeptReadoutSums stays bit-identical to readoutSums.
 */
#include "RenderFixture.h"

#include "render/ComparedReadouts.h"
#include "render/CursorReadouts.h"
#include "render/CurveGraphScreen.h"
#include "render/HeaderStrip.h"

#include "render/KeptReadoutSums.h"
#include "render/ViewLayout.h"

#include <QTest>

#include <bit>
#include <cmath>
#include <functional>
#include <optional>
#include <random>

using namespace qv::render;

// The kept pictures of the curve graph view must give the pixels of drawing
// everything again, after every change of what they show.
class CurveGraphScreenTest : public QObject {
    Q_OBJECT

private:
    // One view's state, changed in place between paints so that the same CurveGraphScreen sees
    // every change in turn; the size starts at 740 by 460, the size drawn with the fixed regions.
    struct View {
        RenderFixture f;
        CurveGraphInput in;
        // Attempt 0, a name and a test date-time value; the "no header" change resets it, after
        // which both plain() and kept() leave the strip out.
        std::optional<HeaderStripInput> header = HeaderStripInput { 0, "Family Given", 1300000000 };
        QSize size { 740, 460 };
        // the extra room a larger window gives
        ViewLayout layout;
        // a measurement to lay under the shown one
        std::unique_ptr<qv::core::Workspace> other = std::make_unique<qv::core::Workspace>();
    };

    // The regions the view is drawn in.
    struct Regions {
        Rect header;
        Rect panel;
        Rect compared;
        Rect plot;
    };
    // Every region comes from the layout, so a default layout and one from ViewLayout::ofWindow
    // give different rectangles for the same drawing.
    static Regions laidOut(const ViewLayout& l)
    {
        return { l.headerStrip(), l.readoutPanel(), l.comparedReadout(), l.curvePlot() };
    }

    // Everything drawn from scratch in `regions`, those of the view's size
    // unless given.
    static QImage plain(View& v, std::optional<Regions> regions = std::nullopt)
    {
        // Explicit regions let a slot draw at the fixed rectangle constants whatever v.layout
        // holds.
        const Regions r = regions.value_or(laidOut(v.layout));
        // Same format and white start as kept(), so the images can only differ in what was drawn.
        QImage image(v.size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        auto surface = Surface::screen(painter);
        if (v.header)
            drawHeaderStrip(surface, r.header, *v.header);
        // Built from the graph input's own record, attempt, quantities and cursors, so the panel
        // reads the same range the plot marks.
        const CursorReadoutInput readouts { v.in.record, v.in.selectedAttempt, v.in.y1Quantity,
            v.in.y2Quantity, v.in.cursorLeft, v.in.cursorRight };
        drawCursorReadouts(surface, r.panel, readouts);
        // The compared readouts combine the shown readout input with the comparison and are drawn
        // only while a comparison is set.
        if (v.in.comparison)
            drawComparedReadouts(surface, r.compared, { readouts, *v.in.comparison });
        drawCurveGraph(surface, r.plot, v.in);
        return image;
    }

    // The screen keeps its pictures across calls, so a second call for the same view goes through
    // whatever the screen kept; the exposed rectangle is the whole image.
    static QImage kept(View& v, CurveGraphScreen& screen)
    {
        QImage image(v.size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        screen.paint(painter, v.size, v.layout, v.in, v.header, QRect(QPoint(0, 0), v.size));
        return image;
    }

    // Fills the fixture's own record; the overload below takes any record, such as that of the
    // compared workspace.
    static void fillAttempt(View& v, int32_t attempt, int32_t count, double period)
    {
        fillAttempt(v.f.ws->record, attempt, count, period);
    }

    // Writes samples 0..count inclusive, count + 1 per channel, as sine waves: force 100..900
    // around 500 and speed 70..130 around 100; at i 0 force is 500 and speed 100.
    static void fillAttempt(
        qv::core::MeasurementRecord& r, int32_t attempt, int32_t count, double period)
    {
        r.sampleCount[std::size_t(attempt)] = count;
        // The attempt count only grows, so filling attempt 1 keeps attempt 0 counted.
        r.attemptCount = std::max<int32_t>(r.attemptCount, attempt + 1);
        for (int32_t i = 0; i <= count; ++i) {
            r.samples.force(attempt)[i] = int32_t(500 + 400 * std::sin(i / period));
            r.samples.speed(attempt)[i] = int32_t(100 + 30 * std::sin(i / (3 * period)));
        }
        // Bumps the generation after rewriting the samples, as the slots below do after their own
        // sample changes.
        ++r.generation;
    }

    // Shown record: attempt 0 with 20000 samples, attempt 1 with 12000; compared record: one
    // attempt of 9000. Window 0..20000 with the cursors inside it at 1000 and 15000.
    static void setup(View& v)
    {
        v.f.ws->record.testCalibration.speedFactor = 360.0f;
        fillAttempt(v, 0, 20000, 700.0);
        fillAttempt(v, 1, 12000, 300.0);
        v.other->record.testCalibration.speedFactor = 360.0f;
        fillAttempt(v.other->record, 0, 9000, 450.0);
        v.in = v.f.input(0, 20000);
        v.in.cursorLeft = 1000;
        v.in.cursorRight = 15000;
    }

private slots:
    // At the least size the view is the drawing in the fixed regions, pixel
    // for pixel; a larger view is the same drawing in regions that cover it.
    void theViewsSizeLaysOutTheDrawing()
    {
        View v;
        setup(v);
        v.in.comparison = CurveComparison { &v.other->record, 0, 0, QStringLiteral("Other.qvd") };
        CurveGraphScreen screen;
        const Regions fixed { kHeaderStripRect, kReadoutPanelRect, kComparedReadoutRect,
            kCurvePlotRect };
        // The default layout must give the same pixels as the fixed regions.
        QCOMPARE(kept(v, screen), plain(v, fixed));

        // A view of 1600 by 1000 with the layout of a 1660 by 1140 window; the same screen must
        // redraw at the new size.
        v.size = QSize(1600, 1000);
        v.layout = ViewLayout::ofWindow(1660, 1140);
        const QImage large = kept(v, screen);
        QCOMPARE(large, plain(v));
        // the plot's frame at the view's right and bottom margins, the
        // compared readouts under it at the bottom
        const Regions r = laidOut(v.layout);
        QCOMPARE(r.plot, (Rect { 60, 150, 1540, 890 }));
        QCOMPARE(r.compared, (Rect { 10, 935, 1590, 995 }));
        // Any pixel that is not white, with the alpha byte masked off.
        const auto dark = [&](int x, int y) { return (large.pixel(x, y) & 0xFFFFFF) != 0xFFFFFFu; };
        // The plot's right edge at x 1540 and its bottom edge at y 890, as in the expected plot
        // rectangle.
        QVERIFY(dark(1540, 500));
        QVERIFY(dark(800, 890));
        // Counts dark pixels inside the plot right of x 740, the width of the least view; over
        // 1000 shows the curves are stretched into the new room, not only the frame.
        int curveBeyondTheBase = 0;
        for (int x = 741; x < 1540; ++x)
            for (int y = 151; y < 890; ++y)
                curveBeyondTheBase += dark(x, y);
        QVERIFY(curveBeyondTheBase > 1000);
    }

    // Each change builds on the ones before it, and the same screen is painted after each, so
    // every kind of change must reach the kept pictures.
    void keptEqualsPlainAfterEachChange()
    {
        View v;
        setup(v);
        CurveGraphScreen screen;
        auto& r = v.f.ws->record;
        // applied one after the other to the same kept pictures
        const std::vector<std::pair<const char*, std::function<void()>>> changes {
            { "first paint", [] {} },
            { "expose", [] {} },
            { "cursor step", [&] { ++v.in.cursorLeft; } },
            { "cursor click", [&] { v.in.cursorRight = 9000; } },
            { "tick of a running test",
                [&] {
                    // Rewrites the last 2000 samples of attempt 0 as a running test would; at i
                    // 18000 the value is 1200 - 0 = 1200.
                    for (int32_t i = 18000; i <= 20000; ++i)
                        r.samples.force(0)[i] = 1200 - i % 900;
                    ++r.generation;
                } },
            { "cut",
                [&] {
                    // Moves samples 3000..20000 down to 0..17000, dropping the first 3000, then
                    // shortens the attempt to 17000.
                    for (int32_t i = 0; i + 3000 <= 20000; ++i) {
                        r.samples.force(0)[i] = r.samples.force(0)[i + 3000];
                        r.samples.speed(0)[i] = r.samples.speed(0)[i + 3000];
                    }
                    r.sampleCount[0] = 17000;
                    ++r.generation;
                    // A fresh input for window 0..17000, so the cursors and window no longer point
                    // past the shortened attempt.
                    v.in = v.f.input(0, 17000);
                } },
            { "loaded file",
                [&] {
                    // fillAttempt bumps the generation itself; the header's date-time changes with
                    // it.
                    fillAttempt(v, 0, 17000, 90.0);
                    v.header->testDateTime = 1400000000;
                } },
            { "new calibration",
                [&] {
                    // Changes the calibration with a generation bump; the next change alters the
                    // force factor without one, and the kept pictures must still follow it.
                    r.testCalibration.forceFactor = 0.8f;
                    r.testCalibration.speedFactor = 300.0f;
                    ++r.generation;
                } },
            { "calibration changed in place", [&] { r.testCalibration.forceFactor = 1.3f; } },
            { "axis settings", [&] { v.f.ws->settings.graphSettings.axisMax[0] = 700; } },
            { "quantities", [&] { v.in.y1Quantity = 2; } },
            { "attempt",
                [&] {
                    // The fresh input would reset the quantities, so the y1 quantity chosen by the
                    // previous change is carried over.
                    const int32_t y1 = v.in.y1Quantity;
                    v.in = v.f.input(0, 12000);
                    v.in.y1Quantity = y1;
                    // Attempt 1 with its 12000 samples, selected in both the graph input and the
                    // header.
                    v.in.selectedAttempt = 1;
                    v.header->selectedAttempt = 1;
                } },
            { "zoom",
                [&] {
                    // Zooms to 2000..2600 with the cursors on the window's ends.
                    v.in.windowStart = v.in.cursorLeft = 2000;
                    v.in.windowEnd = v.in.cursorRight = 2600;
                } },
            { "resize", [&] { v.size = QSize(900, 600); } },
            { "larger window",
                [&] {
                    // Unlike "resize", this changes the layout along with the size.
                    v.size = QSize(1000, 700);
                    v.layout = ViewLayout::ofWindow(960, 720);
                } },
            { "no header", [&] { v.header.reset(); } },
            { "comparison",
                [&] {
                    // The window goes back to 0..12000 before a comparison at shift 0 is added.
                    v.in.windowStart = v.in.cursorLeft = 0;
                    v.in.windowEnd = v.in.cursorRight = 12000;
                    v.in.comparison
                        = CurveComparison { &v.other->record, 0, 0, QStringLiteral("Other.qvd") };
                } },
            { "cursor step with a comparison", [&] { ++v.in.cursorLeft; } },
            { "comparison shifted", [&] { v.in.comparison->shift = 1700; } },
            { "comparison shifted back", [&] { v.in.comparison->shift = -2500; } },
            { "another compared measurement",
                [&] {
                    // The compared record is refilled with 11000 samples, and the new name must
                    // show in the compared readouts.
                    fillAttempt(v.other->record, 0, 11000, 120.0);
                    v.in.comparison->name = QStringLiteral("Third.qvd");
                } },
            { "zoom with a comparison",
                [&] {
                    v.in.windowStart = v.in.cursorLeft = 3000;
                    v.in.windowEnd = v.in.cursorRight = 4000;
                } },
            { "comparison off", [&] { v.in.comparison.reset(); } },
        };
        for (const auto& [name, change] : changes) {
            change();
            // Both drawings get lastIndex at the window's end after every change, including
            // changes that replace v.in.
            v.in.lastIndex = v.in.windowEnd;
            const QImage expected = plain(v);
            const QImage got = kept(v, screen);
            // The failure names the change, so a mismatch points at the kind of change that was
            // missed.
            if (got != expected)
                QFAIL(qPrintable(QStringLiteral("differs after: %1").arg(QLatin1String(name))));
        }
    }

    // A cursor step repaints only its region over what the window showed.
    void cursorStepRegionCompletesThePicture_data()
    {
        QTest::addColumn<bool>("compared");
        QTest::newRow("alone") << false;
        QTest::newRow("with a comparison") << true;
    }
    void cursorStepRegionCompletesThePicture()
    {
        QFETCH(bool, compared);
        View v;
        setup(v);
        if (compared)
            v.in.comparison = CurveComparison { &v.other->record, 0, 900, QStringLiteral("O.qvd") };
        CurveGraphScreen screen;
        QImage shown = kept(v, screen);
        // The plot rectangle and the window stay the same through the steps, so one set of scales
        // holds for every cursorStepRegion call.
        const ScaleFactors s = curveGraphScales(kCurvePlotRect, v.in);
        // Only XL moves, then only XR, then XL jumps far, then both jump at once.
        const std::vector<std::pair<int32_t, int32_t>> steps { { 1001, 15000 }, { 1001, 14999 },
            { 12000, 14999 }, { 100, 19990 } };
        for (const auto& [left, right] : steps) {
            const int32_t oldLeft = v.in.cursorLeft;
            const int32_t oldRight = v.in.cursorRight;
            v.in.cursorLeft = left;
            v.in.cursorRight = right;
            // The region comes from the old and the new cursors, so it must cover both the stale
            // and the new cursor lines and readouts.
            const QRegion step
                = CurveGraphScreen::cursorStepRegion(v.layout, v.in, s, oldLeft, oldRight);
            QPainter painter(&shown);
            // The clip keeps every pixel outside the region as the previous paint left it; the
            // result must still equal a full redraw.
            painter.setClipRegion(step);
            screen.paint(painter, v.size, v.layout, v.in, v.header, step);
            painter.end();
            QCOMPARE(shown, plain(v));
        }
    }

    void cursorStepDrawsNoCurve()
    {
        View v;
        setup(v);
        CurveGraphScreen screen;
        kept(v, screen);
        // The plain drawing of the old samples at the old cursor.
        const QImage before = plain(v);
        // samples far from the cursors change behind the kept pictures' back
        auto& r = v.f.ws->record;
        // Samples of attempt 0 are changed without bumping the generation, so nothing tells the
        // screen of the change.
        for (int32_t i = 16000; i <= 20000; ++i)
            r.samples.force(0)[i] = 0;
        ++v.in.cursorLeft;
        const QImage stepped = kept(v, screen);
        // the kept curves are shown: the plain drawing of the old samples
        // differs from it only in the cursor line and the readout panel
        const ScaleFactors s = curveGraphScales(kCurvePlotRect, v.in);
        // Screen x of the old and the new cursor line; inside the plot only these two columns may
        // differ from the old drawing.
        const int oldX = curveCursorLine(kCurvePlotRect, 1000, v.in, s).left;
        const int newX = curveCursorLine(kCurvePlotRect, 1001, v.in, s).left;
        int differing = 0;
        for (int y = kCurvePlotRect.top; y <= kCurvePlotRect.bottom; ++y)
            for (int x = kCurvePlotRect.left; x <= kCurvePlotRect.right; ++x)
                if (x != oldX && x != newX)
                    differing += stepped.pixel(x, y) != before.pixel(x, y);
        QCOMPARE(differing, 0);
        // The plain drawing of the new samples differs, so the step showed kept curves rather than
        // reading the changed samples.
        QVERIFY(stepped != plain(v));
    }

    // Bit for bit, through steps of both cursors, jumps, empty and
    // out-of-storage ranges, every quantity and a change of the samples.
    void keptSumsEqualPlainSums()
    {
        RenderFixture f;
        auto& r = f.ws->record;
        // An odd, negative force factor and a fractional speed factor, so the results are not
        // exact and any change in summing order can alter the last bits.
        r.testCalibration.forceFactor = -0.7315f;
        r.testCalibration.speedFactor = 361.3f;
        // A fixed seed makes the samples the same on every run.
        std::mt19937 rng(5);
        std::uniform_int_distribution<int32_t> count(-300, 3000);
        // Fills the whole channel with forces -300..3000 and speeds from integer division by 10.
        for (int32_t i = 0; i < qv::core::SampleStore::kChannelLength; ++i) {
            r.samples.force(0)[i] = count(rng);
            r.samples.speed(0)[i] = count(rng) / 10; // some 0, some negative
        }
        KeptReadoutSums kept;
        // Record, attempt 0, y1 quantity 0, y2 quantity 1, cursors 0 and 61000.
        CursorReadoutInput in { &r, 0, 0, 1, 0, 61000 };
        // Compares the two sums as bit patterns, so even a last-bit difference fails; the message
        // gives the step, the range and the quantities.
        auto same = [&](const char* step) {
            const ReadoutSums a = kept.sums(in);
            const ReadoutSums b = readoutSums(in);
            if (std::bit_cast<uint32_t>(a.y1) != std::bit_cast<uint32_t>(b.y1)
                || std::bit_cast<uint32_t>(a.y2) != std::bit_cast<uint32_t>(b.y2))
                QFAIL(qPrintable(QStringLiteral("%1 at %2..%3, quantities %4 %5")
                                     .arg(QLatin1String(step))
                                     .arg(in.cursorLeft)
                                     .arg(in.cursorRight)
                                     .arg(in.y1Quantity)
                                     .arg(in.y2Quantity)));
        };
        // Three pairings of quantities, each run through the same cursor moves.
        for (const auto& [y1, y2] : { std::pair { 0, 1 }, { 2, 0 }, { 1, 2 } }) {
            in.y1Quantity = y1;
            in.y2Quantity = y2;
            in.cursorLeft = 0;
            in.cursorRight = 61000;
            same("whole storage");
            // The comma operator moves the cursor after each check, so the first check is at 61000
            // and the fifth at 60996.
            for (int k = 0; k < 5; ++k, --in.cursorRight)
                same("XR <<");
            for (int k = 0; k < 5; ++k, ++in.cursorRight)
                same("XR >>");
            // held, each way
            for (int k = 0; k < 20; ++k, ++in.cursorLeft)
                same("XL >>");
            // XL is held at 0: it checks 20 down to 0, 21 checks, then 4 more at 0.
            for (int k = 0; k < 25; ++k, in.cursorLeft = std::max(in.cursorLeft - 1, 0))
                same("XL << to the start");
            // XR is back at 61000, so XL walks 60990..61001 and the last check has XL past XR.
            in.cursorLeft = 60990;
            for (int k = 0; k < 12; ++k, ++in.cursorLeft)
                same("XL >> up to XR");
            in.cursorLeft = 500;
            // Alternates an XL step and an XR step, so each kind of move follows the other.
            for (int k = 0; k < 10; ++k) {
                if (k % 2)
                    --in.cursorRight;
                else
                    ++in.cursorLeft;
                same(k % 2 ? "XR << after XL >>" : "XL >> after XR <<");
            }
            // One sample, then XL past XR for an empty range, then cursors before and past the
            // storage.
            in.cursorLeft = 30000;
            in.cursorRight = 30000;
            same("one sample");
            in.cursorLeft = 40000;
            same("empty range");
            in.cursorLeft = -20;
            in.cursorRight = 70000;
            same("beyond the storage");
        }
        in.cursorLeft = 100;
        in.cursorRight = 5000;
        same("before the change");
        // A sample inside the range changes and the generation is bumped.
        r.samples.force(0)[2000] += 77;
        ++r.generation;
        same("samples changed");
        // The calibration changes without a generation bump, and the kept sums must still follow
        // it.
        r.testCalibration.speedFactor = 200.0f;
        same("calibration changed");
        // A different attempt number must not reuse the sums of attempt 0.
        in.selectedAttempt = 3;
        same("another attempt");
    }
};

QTEST_MAIN(CurveGraphScreenTest)
#include "CurveGraphScreenTest.moc"
