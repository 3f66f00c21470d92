/*
 * Drives the curve graph through the window the way a user would. A fixture opens a measurement
 * file whose attempts hold 10000 samples each. Mouse clicks and dialog-bar commands then move the
 * cursors, zoom and cut, and each test reads back the view's cursors, window and scales. At the
 * base size of 800 by 600 the plot spans x 60 to 680 and y 150 to 350, so 620 pixels cover 10000
 * samples at 0.062 pixels each, and a click at x maps to sample (x - 60) / 0.062. drawnAgain
 * paints the same state from the workspace, so a grab of the view can be compared with it pixel
 * for pixel.
 */
#include "FrameFixture.h"

#include "app/CommandIds.h"
#include "app/DialogBar.h"

#include "render/CursorReadouts.h"
#include "render/HeaderStrip.h"
#include "render/ViewLayout.h"

#include <QComboBox>
#include <QPainter>
#include <QTest>

using namespace qv::app;

// The curve graph in the window: selectors, cursors by mouse and buttons,
// zoom and cut, on a file of attempts of 10000 samples.
class ViewTest : public QObject {
    Q_OBJECT

private:
    static void opened(FrameFixture& f, int attempts = 2)
    {
        // Each attempt has 10000 samples, so the window over a whole attempt runs from 0 to 10000.
        f.open(f.writeMeasurement(QStringLiteral("v.qvd"), attempts, 10000));
        // Every test here clicks or presses only after this check that opening lands in the curve
        // graph.
        QCOMPARE(f.view().displayMode(), DisplayMode::CurveGraph);
    }
    static void click(FrameFixture& f, Qt::MouseButton button, int x, int y)
    {
        // The point is in view coordinates, and no modifier keys are held. The left button places
        // the left cursor XL and the right button places XR.
        QTest::mouseClick(&f.view(), button, {}, QPoint(x, y));
    }
    static void press(FrameFixture& f, int id, int times = 1)
    {
        // Each press emits the commandIssued signal that the bar's buttons emit, once per press,
        // so the tests can count steps.
        for (int i = 0; i < times; ++i)
            emit f.frame->dialogBar()->commandIssued(id);
    }
    // The view's curve graph drawn from scratch, as the window shows it.
    static QImage drawnAgain(FrameFixture& f)
    {
        using namespace qv::render;
        const CThalvimorView& v = f.view();
        // The regions are computed from the frame's size, while the image takes the view's size
        // and the RGB32 format.
        const ViewLayout layout = ViewLayout::ofWindow(f.frame->width(), f.frame->height());
        QImage image(v.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        auto surface = Surface::screen(painter);
        // The header, the readouts and the curve are painted in that order onto one white image,
        // each from the view's current attempt, quantities and cursors.
        drawHeaderStrip(surface, layout.headerStrip(),
            { v.selectedAttempt(), f.ws->subjectDetails.name, f.ws->record.testDateTime });
        drawCursorReadouts(surface, layout.readoutPanel(),
            { &f.ws->record, v.selectedAttempt(), v.y1Quantity(), v.y2Quantity(), v.cursorLeft(),
                v.cursorRight() });
        CurveGraphInput in;
        in.record = &f.ws->record;
        in.settings = &f.ws->settings.graphSettings;
        in.selectedAttempt = v.selectedAttempt();
        in.y1Quantity = v.y1Quantity();
        in.y2Quantity = v.y2Quantity();
        in.windowStart = v.windowStart();
        // The end of the drawn span and its last index are both the window's end, so a zoomed
        // window is drawn only up to its right edge.
        in.windowEnd = in.lastIndex = v.windowEnd();
        in.cursorLeft = v.cursorLeft();
        in.cursorRight = v.cursorRight();
        // Push marks are passed only while the view shows them; otherwise pushes stays unset.
        if (v.pushMarks().shown())
            in.pushes = &v.pushMarks().of(*f.ws, v.selectedAttempt());
        drawCurveGraph(surface, layout.curvePlot(), in);
        return image;
    }

private slots:
    // x 370 gives 310 / 0.062 = 5000 for XL. A right click at that same sample is ignored because
    // XR must stay to the right of XL. A left click at XR's sample 9000 is ignored for the same
    // reason.
    void mousePlacesTheCursors()
    {
        FrameFixture f;
        opened(f);
        QCOMPARE(f.view().scales().pixelsPerSample, 0.062);
        click(f, Qt::LeftButton, 370, 200);
        QCOMPARE(f.view().cursorLeft(), 5000);
        click(f, Qt::RightButton, 370, 200); // at XL: nothing
        QCOMPARE(f.view().cursorRight(), 10000);
        click(f, Qt::RightButton, 618, 200); // 558 / 0.062 = 9000
        QCOMPARE(f.view().cursorRight(), 9000);
        click(f, Qt::LeftButton, 618, 200); // at XR: nothing
        QCOMPARE(f.view().cursorLeft(), 5000);
        // outside the plot (labels, panel, right and bottom edges)
        for (QPoint p : { QPoint(59, 200), QPoint(200, 100), QPoint(680, 200), QPoint(200, 350) })
            click(f, Qt::LeftButton, p.x(), p.y());
        // x 59 is left of the plot and y 100 is above it; x 680 and y 350 are its right and bottom
        // edges. None of these clicks moves XL from 5000.
        QCOMPARE(f.view().cursorLeft(), 5000);
        click(f, Qt::LeftButton, 60, 150); // left and top edges are inside
        // x 60 is the plot's first column, which maps to sample 0.
        QCOMPARE(f.view().cursorLeft(), 0);
    }

    // A larger view gives the graph its room; the mouse finds the sample
    // under it on the larger graph, and the picture is the graph drawn
    // in the larger regions.
    void aLargerViewsGraphFillsItAndTakesClicks()
    {
        FrameFixture f;
        opened(f);
        // The resize reaches the view through events, which is why QTRY_COMPARE waits for its
        // width.
        f.frame->resize(1600, 1000);
        QTRY_COMPARE(f.view().width(), 1600);
        // The very first grab after the resize must already match a fresh drawing in the larger
        // regions.
        QCOMPARE(f.view().grab().toImage(), drawnAgain(f));
        // 60 to 1480 for 10000 samples; 750 pixels lower
        QCOMPARE(f.view().scales().pixelsPerSample, 0.142);
        // 710 / 0.142 = 5000. y 700 lies inside the taller plot, well below the base size's bottom
        // edge at 350.
        click(f, Qt::LeftButton, 60 + 710, 700);
        QCOMPARE(f.view().cursorLeft(), 5000);
        click(f, Qt::RightButton, 60 + 1278, 200); // 1278 / 0.142 = 9000
        QCOMPARE(f.view().cursorRight(), 9000);
        // the plot's right and bottom edges are outside, there as at the
        // base size
        click(f, Qt::LeftButton, 1480, 200);
        // Like x 1480, y 750 counts as outside the larger plot, so XL stays at 5000.
        click(f, Qt::LeftButton, 200, 750);
        QCOMPARE(f.view().cursorLeft(), 5000);
        QCOMPARE(f.view().grab().toImage(), drawnAgain(f));
        // back to the base size: the fixed regions again
        f.frame->resize(800, 600);
        QTRY_COMPARE(f.view().width(), 800);
        // The grab paints the view once at the base size before its scale is read back.
        f.view().grab();
        QCOMPARE(f.view().scales().pixelsPerSample, 0.062);
    }

    void headerStripOnlyWithResults()
    {
        FrameFixture f;
        // The pixel at (10, 5), with alpha masked off, lies in the header strip. It is white with
        // nothing open, black once a measurement is open, and still black after ResetView.
        auto strip = [&] { return f.view().grab().toImage().pixel(10, 5) & 0xFFFFFF; };
        QCOMPARE(strip(), 0xFFFFFFu);
        opened(f);
        QCOMPARE(strip(), 0u);
        f.frame->runCommand(cmd::ResetView); // no report, but the strip stays
        QCOMPARE(strip(), 0u);
    }

    void clicksInOtherModesChangeNothing()
    {
        FrameFixture f;
        opened(f);
        f.frame->runCommand(cmd::ResetView);
        // After ResetView the mode is None and the dialog bar is gone. A left click at x 370,
        // which would give sample 5000 in the graph, therefore leaves XL at 0.
        QCOMPARE(f.view().displayMode(), DisplayMode::None);
        QVERIFY(!f.frame->dialogBar());
        click(f, Qt::LeftButton, 370, 200);
        QCOMPARE(f.view().cursorLeft(), 0);
    }

    // Each press moves a cursor by one sample. It stops at the window's ends and one sample short
    // of the other cursor. For example, XR from x 371 is 311 / 0.062 = 5016.1, truncated to 5016.
    // Thirty steps right take XL from 5000 to 5015 and stop there. Five steps left leave XR at
    // 5016. Three steps left then give XL 5012, and one more gives XR 5015.
    void buttonsStopAtTheirLimits()
    {
        FrameFixture f;
        opened(f);
        press(f, cmd::CursorLeftLeft);
        QCOMPARE(f.view().cursorLeft(), 0); // at windowStart
        press(f, cmd::CursorRightRight);
        QCOMPARE(f.view().cursorRight(), 10000); // at windowEnd
        click(f, Qt::LeftButton, 370, 200);
        click(f, Qt::RightButton, 371, 200); // 311 / 0.062 = 5016
        QCOMPARE(f.view().cursorRight(), 5016);
        press(f, cmd::CursorLeftRight, 30);
        QCOMPARE(f.view().cursorLeft(), 5015); // XR - 1
        press(f, cmd::CursorRightLeft, 5);
        QCOMPARE(f.view().cursorRight(), 5016); // XL + 1
        press(f, cmd::CursorLeftLeft, 3);
        press(f, cmd::CursorRightLeft);
        QCOMPARE(f.view().cursorLeft(), 5012);
        QCOMPARE(f.view().cursorRight(), 5015);
    }

    void zoomAndBackToTheWholeAttempt()
    {
        FrameFixture f;
        opened(f);
        // Clicks at x 122 and x 246 give samples 1000 and 3000. Zoom makes that span the window,
        // and 620 pixels over 2000 samples gives 0.31.
        click(f, Qt::LeftButton, 122, 200); // 62 / 0.062 = 1000
        click(f, Qt::RightButton, 246, 200); // 3000
        QCOMPARE(f.view().cursorLeft(), 1000);
        QCOMPARE(f.view().cursorRight(), 3000);
        press(f, cmd::Zoom);
        QCOMPARE(f.view().windowStart(), 1000);
        QCOMPARE(f.view().windowEnd(), 3000);
        QCOMPARE(f.view().scales().pixelsPerSample, 0.31);
        // the buttons can no longer leave the zoomed window
        press(f, cmd::CursorLeftLeft);
        press(f, cmd::CursorRightRight);
        QCOMPARE(f.view().cursorLeft(), 1000);
        QCOMPARE(f.view().cursorRight(), 3000);
        // the curve graph command again changes nothing
        QVERIFY(f.frame->runCommand(cmd::CurveGraph));
        QCOMPARE(f.view().windowStart(), 1000);
        // choosing the attempt again shows all of it
        emit f.frame->dialogBar()->selectionChanged(cmd::Repetition, 0);
        QCOMPARE(f.view().windowStart(), 0);
        QCOMPARE(f.view().windowEnd(), 10000);
        QCOMPARE(f.view().cursorRight(), 10000);
    }

    void cutTwice()
    {
        FrameFixture f;
        opened(f);
        auto& record = f.ws->record;
        const int32_t force1000 = record.samples.force(0)[1000];
        const int32_t force3000 = record.samples.force(0)[3000];
        click(f, Qt::LeftButton, 122, 200);
        click(f, Qt::RightButton, 246, 200);
        // Cut keeps the samples from XL to XR, here 1000 to 3000, renumbered from 0. sampleCount
        // holds the last index, so 2000 means samples 0 to 2000, and the old sample 3000 becomes
        // sample 2000.
        press(f, cmd::Cut);
        QCOMPARE(record.sampleCount[0], 2000);
        QCOMPARE(record.samples.force(0)[0], force1000);
        QCOMPARE(record.samples.force(0)[2000], force3000);
        QCOMPARE(f.view().windowStart(), 0);
        QCOMPARE(f.view().windowEnd(), 2000);
        QCOMPARE(f.view().cursorLeft(), 0);
        QCOMPARE(f.view().cursorRight(), 2000);
        QCOMPARE(record.sampleCount[1], 10000); // other attempts untouched

        // The cursors now span the whole attempt, so a second Cut keeps every sample.
        press(f, cmd::Cut);
        QCOMPARE(record.sampleCount[0], 2000);
        QCOMPARE(record.samples.force(0)[0], force1000);
        QCOMPARE(record.samples.force(0)[2000], force3000);
        QCOMPARE(record.dataSaved, 1);
    }

    void selectorsChangeTheQuantitiesAndTheAttempt()
    {
        FrameFixture f;
        opened(f, 3);
        // Selector indices go straight into both the view and the workspace's graph settings.
        // Index 2 on Y1 gives a scale of 0.1 pixels per unit.
        emit f.frame->dialogBar()->selectionChanged(cmd::Y1Parameter, 2);
        QCOMPARE(f.view().y1Quantity(), 2);
        QCOMPARE(f.ws->settings.graphSettings.y1Quantity, 2);
        QCOMPARE(f.view().scales().pixelsPerY1Unit, 0.1);
        emit f.frame->dialogBar()->selectionChanged(cmd::Y2Parameter, 0);
        QCOMPARE(f.ws->settings.graphSettings.y2Quantity, 0);
        emit f.frame->dialogBar()->selectionChanged(cmd::Repetition, 2);
        QCOMPARE(f.view().selectedAttempt(), 2);

        // entering the curve graph of force data resets force / speed
        f.frame->runCommand(cmd::ResetView);
        f.frame->runCommand(cmd::CurveGraph);
        // Quantity 0 is force and quantity 1 is speed, as the Y1 selector's item texts show.
        QCOMPARE(f.view().y1Quantity(), 0);
        QCOMPARE(f.view().y2Quantity(), 1);
        QCOMPARE(f.view().selectedAttempt(), 0);
        auto* y1 = qobject_cast<QComboBox*>(f.frame->dialogBar()->control(cmd::Y1Parameter));
        QCOMPARE(y1->currentText(), QStringLiteral("F (N)"));
        QCOMPARE(y1->itemText(1), QStringLiteral("Speed (km/h)")); // the values are km/h
    }

    void noSamplesNoCurveGraph()
    {
        FrameFixture f;
        // resultsReady is set while no samples are recorded. The CurveGraph command still runs and
        // returns true, but the mode stays None and no dialog bar is created.
        f.ws->record.resultsReady = 1;
        f.frame->updateCommandStates();
        QVERIFY(f.frame->runCommand(cmd::CurveGraph));
        QCOMPARE(f.view().displayMode(), DisplayMode::None);
        QVERIFY(!f.frame->dialogBar());
    }

    void liveTicksDrawWhatARepaintDraws()
    {
        FrameFixture f;
        auto& record = f.ws->record;
        record.testCalibration.speedFactor = 360.0f;
        // This fills 10001 samples. Force cycles between -100 and 1299, and speed steps up once
        // every 50 samples.
        for (int32_t i = 0; i <= 10000; ++i) {
            record.samples.force(0)[i] = (i * 7919) % 1400 - 100;
            record.samples.speed(0)[i] = 80 + (i / 50) % 200;
        }
        record.sampleCount[0] = 0;
        // Recording starts from zero samples, and the scale already spans all 10000 samples before
        // any of them exist.
        f.view().beginLiveGraph(DisplayMode::LiveForceTest, 0, 1, 10000);
        QCOMPARE(f.view().scales().pixelsPerSample, 0.062);
        int32_t drawn = 0;
        // The graph is fed 100 samples at a time up to 6500. Each call draws only from the last
        // drawn count to the new one, and a full redraw must then give the same pixels.
        for (int32_t recorded = 100; recorded <= 6500; recorded += 100) {
            record.sampleCount[0] = recorded;
            f.view().extendLiveGraph(drawn, recorded);
            drawn = recorded;
        }
        const QImage ticked = f.view().grab().toImage();
        f.view().redrawLiveGraph();
        QCOMPARE(f.view().grab().toImage(), ticked);
        // the curves reach sample 6500, x = 463, and no further
        auto blueIn = [&](int from, int to) {
            int n = 0;
            for (int x = from; x < to; ++x)
                for (int y = 150; y < 350; ++y)
                    n += (ticked.pixel(x, y) & 0xFFFFFF) == 0x0000FF;
            return n;
        };
        QVERIFY(blueIn(61, 464) > 1000);
        QCOMPARE(blueIn(465, 680), 0);
    }

    // The window keeps pictures of the graph; after every change what it
    // shows must be what drawing everything again gives.
    void keptPicturesShowEveryChange()
    {
        FrameFixture f;
        opened(f, 3);
        auto shown = [&](const char* after) {
            // Grabs are converted to RGB32, the format drawnAgain paints in, before the two images
            // are compared.
            const QImage got = f.view().grab().toImage().convertToFormat(QImage::Format_RGB32);
            if (got != drawnAgain(f))
                QFAIL(after);
        };
        shown("open");
        press(f, cmd::CursorLeftRight, 40);
        shown("cursor steps");
        click(f, Qt::RightButton, 500, 200);
        shown("cursor click");
        press(f, cmd::Zoom);
        shown("zoom");
        press(f, cmd::Cut);
        shown("cut");
        emit f.frame->dialogBar()->selectionChanged(cmd::Repetition, 2);
        shown("attempt");
        emit f.frame->dialogBar()->selectionChanged(cmd::Y1Parameter, 2);
        shown("quantity");
        // The axis maximum is changed directly in the workspace. The repaint asked for by update()
        // must pick up the new axis.
        f.ws->settings.graphSettings.axisMax[1] = 20;
        f.view().update();
        shown("axis settings");
        f.frame->resize(f.frame->size() + QSize(120, 90));
        QCoreApplication::processEvents();
        shown("resize");
        // Reopening the same file must show a drawing made from the freshly read data.
        f.open(f.dir.filePath(QStringLiteral("v.qvd")));
        shown("the file again");
        // the same attempt, window and quantities, other samples
        SyntheticMeasurement other;
        other.calibration.speedFactor = 360.0f;
        // 10001 samples are needed because an attempt whose count is 10000 holds indices 0 to
        // 10000. Force falls from 900 and wraps every 700 samples, and speed is a constant 100.
        other.attempts.push_back({ 10000, channel(10001, [](int32_t i) { return 900 - i % 700; }),
            channel(10001, [](int32_t) { return 100; }) });
        f.open(f.write(QStringLiteral("w.qvd"), other));
        shown("another file");
    }

    void emptyAttemptShowsAnEmptyWindow()
    {
        FrameFixture f;
        opened(f, 2);
        // Attempt 1 is emptied after opening. Selecting it gives a window ending at 0 and a scale
        // of 0.0, so a click has no sample to map to and XL stays at 0.
        f.ws->record.sampleCount[1] = 0;
        emit f.frame->dialogBar()->selectionChanged(cmd::Repetition, 1);
        QCOMPARE(f.view().windowEnd(), 0);
        QCOMPARE(f.view().scales().pixelsPerSample, 0.0);
        click(f, Qt::LeftButton, 370, 200); // no scale: nothing to place
        QCOMPARE(f.view().cursorLeft(), 0);
    }
};

QTEST_MAIN(ViewTest)
#include "ViewTest.moc"
