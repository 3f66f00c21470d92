/*
 * Qt Test cases that operate a simulated lab unit through the main window's commands and dialogs.
 * They cover calibration, the live check, the power test with its weighing, and what happens when
 * the unit is lost in the middle of an attempt. Each case builds a SimulatedFrame, sets the
 * simulated unit up (strokes, noise, speed, plugging), runs a command, and works its modal dialog
 * from inside runWithDialog. It then checks the workspace, the calibration file, the saved
 * measurement and the scripted prompts. mainWindowIsBlocked sends a real click to the view to test
 * modality, and shown() writes numbers the way the program does, so expected texts can be built
 * from the values found.
 */
#include "OperatorHands.h"
#include "SimulatedFrame.h"

#include "app/CalibDlg.h"
#include "app/CheckDlg.h"
#include "app/WeightDlg.h"
#include "app/YaxesDlg.h"

#include "core/CalibrationFile.h"
#include "results/MeasurementFile.h"
#include "results/NumberText.h"
#include "results/SignalConversion.h"

#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>

#include <cmath>
#include <functional>

using namespace qv::app;
using namespace qv::app::hands;
using qv::procedures::CalibrationStep;

namespace {

// An empty array comes back when the file can't be opened, so a missing file compares equal to an
// empty one.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Counts the mouse presses a widget receives.
class PressCounter : public QObject {
public:
    // Counts presses only while the filter is installed; a new counter starts at zero.
    int presses = 0;

    // Returning false lets every event, presses included, go on to the widget, so counting doesn't
    // change what the view does.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            ++presses;
        return false;
    }
};

// Whether a click on the main window's view, as the window system delivers
// it, is kept from the window.
// A value as the program writes it (its rounding of a tie, as 148.25, is
// printf's, not QString::number's), with a dot.
QString shown(double value, int decimals)
{
    // Commas become dots, and callers do the same with the dialog text, so comparisons hold under
    // any decimal separator.
    return QString::fromStdString(qv::results::fixedText(value, 0, decimals))
        .replace(QLatin1Char(','), QLatin1Char('.'));
}

// The counter is a local, so it is removed before it goes out of scope.
bool mainWindowIsBlocked(CMainFrame& frame)
{
    PressCounter counter;
    frame.view()->installEventFilter(&counter);
    // The click goes through the window handle, as the window system would deliver it, at a point
    // 20 pixels in from the view's left edge and 20 pixels above its bottom, mapped into the
    // frame's coordinates. A modal dialog should keep it from the view.
    QTest::mouseClick(frame.windowHandle(), Qt::LeftButton, {},
        frame.view()->mapTo(&frame, QPoint(20, frame.view()->height() - 20)));
    frame.view()->removeEventFilter(&counter);
    return counter.presses == 0;
}

} // namespace

// Each slot is one test function, and each one builds its own SimulatedFrame.
class CalibrationAndPowerTest : public QObject {
    Q_OBJECT

private slots:
    // The panel is operated while the dialog measures, and the main window
    // stays blocked meanwhile.
    void calibrationFindsTheSimulatorsConstants()
    {
        SimulatedFrame f;
        // No strokes, because the offset step needs the plate unloaded.
        f.unit->setStrokes(0.0, 0.0);
        f.unit->setSpeed(0.0);
        // A reference into the settings, so it shows what the dialog's steps store as they finish.
        const qv::core::CalibrationSet& found = f.ws->settings.currentCalibration;
        QVERIFY(runWithDialog(*f.frame, cmd::Calibration, [&] {
            auto* d = activeDialog<CCalibDlg>();
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QStringLiteral("Calibration"));
            // OK stays off until a step has been done; the check after the offset step shows it
            // turning on.
            QVERIFY(!d->okButton()->isEnabled());
            QCOMPARE(text(d->control(CCalibDlg::kOffsetStatusId)), QStringLiteral("Not done"));
            QCOMPARE(text(d->control(CCalibDlg::kWeightId)), QStringLiteral("5"));
            QCOMPARE(text(d->control(CCalibDlg::kSpeedId)), QStringLiteral("20"));
            QCOMPARE(d->found(CalibrationStep::Offset)->text(), QString());
            QVERIFY(mainWindowIsBlocked(*f.frame));

            QVERIFY(click(d->control(CCalibDlg::kOffsetGoId)));
            QTRY_COMPARE(text(d->control(CCalibDlg::kOffsetStatusId)), QStringLiteral("Done"));
            QVERIFY(d->okButton()->isEnabled());
            QVERIFY(d->control(CCalibDlg::kOffsetGoId)->isEnabled()); // can be repeated
            QCOMPARE(d->found(CalibrationStep::Offset)->text().replace(',', '.'),
                QStringLiteral("Offset ") + shown(found.forceOffset, 1));

            // The load on the panel matches the 50 typed as the weight, so the force factor found
            // should fit the unit's true one.
            QVERIFY(typeIntoPanel(*f.frame, QStringLiteral("load"), 50));
            QVERIFY(setText(d->control(CCalibDlg::kWeightId), QStringLiteral("50")));
            QVERIFY(click(d->control(CCalibDlg::kForceGoId)));
            QTRY_COMPARE(text(d->control(CCalibDlg::kForceStatusId)), QStringLiteral("Done"));
            QCOMPARE(d->found(CalibrationStep::Force)->text().replace(',', '.'),
                shown(found.forceFactor, 4) + QStringLiteral(" N per unit"));

            // The load goes back to 0 and the belt runs at the 20 the speed field holds, so the
            // speed step measures a still plate at a known speed.
            QVERIFY(typeIntoPanel(*f.frame, QStringLiteral("load"), 0));
            QVERIFY(typeIntoPanel(*f.frame, QStringLiteral("beltSpeed"), 20));
            QVERIFY(click(d->control(CCalibDlg::kSpeedGoId)));
            QTRY_COMPARE(text(d->control(CCalibDlg::kSpeedStatusId)), QStringLiteral("Done"));
            QCOMPARE(d->found(CalibrationStep::Speed)->text().replace(',', '.'),
                QStringLiteral("Speed factor ") + shown(found.speedFactor, 0));
            // The progress bar is back at 0 once the steps have ended.
            QCOMPARE(qobject_cast<QProgressBar*>(d->control(CCalibDlg::kProgressId))->value(), 0);
            d->okButton()->click();
        }));
        const qv::link::TrueCalibration& truth = f.unit->trueCalibration();
        // calibrationMisses gives text for any constant that misses the unit's true one, and the
        // text is printed when the check fails.
        const QString misses = calibrationMisses(found, truth);
        QVERIFY2(misses.isEmpty(), qPrintable(misses));
        QCOMPARE(f.prompts.messages, QStringList {});

        // accepted: written at once
        qv::core::Settings stored;
        ScriptedPrompts quiet;
        // Read into a fresh Settings with quiet prompts, so the check sees only what OK wrote to
        // the file.
        QVERIFY(qv::core::ReadCalibrationFile(
            f.dir.filePath(QStringLiteral("quorvalenta.cfg")).toStdString(), stored, quiet));
        QCOMPARE(stored.currentCalibration, found);
        QVERIFY(!mainWindowIsBlocked(*f.frame));

        // the weight typed is offered again
        QVERIFY(runWithDialog(*f.frame, cmd::Calibration, [&] {
            auto* d = activeDialog<CCalibDlg>();
            QVERIFY(d);
            // The 50 typed in the first run comes back when the dialog opens again.
            QCOMPARE(text(d->control(CCalibDlg::kWeightId)), QStringLiteral("50"));
            QCOMPARE(text(d->control(CCalibDlg::kSpeedId)), QStringLiteral("20"));
            d->reject();
        }));
    }

    // Pushes on the plate at the offset step: the operator is told and may
    // repeat it at once (Yes), keep it (No), or run it again later with Go.
    void anOffsetOnAMovingPlateIsQuestionedAndRepeated()
    {
        SimulatedFrame f;
        f.unit->setStrokes(0.0, 0.0);
        // Noise of 200 makes the plate move during the offset step.
        f.unit->setNoise(200.0);
        const qv::link::TrueCalibration& truth = f.unit->trueCalibration();
        // The first question gets Yes and the offset repeats while still noisy; the repeat asks
        // again and finds no answer left, taken as No, which gives two questions.
        f.prompts.answers = { true }; // repeat once, then keep it (No)
        QVERIFY(runWithDialog(*f.frame, cmd::Calibration, [&] {
            auto* d = activeDialog<CCalibDlg>();
            QVERIFY(click(d->control(CCalibDlg::kOffsetGoId)));
            QTRY_COMPARE(f.prompts.questions.size(), 2);
            QVERIFY(f.prompts.questions.front().startsWith(
                QStringLiteral("The plate was not still during this step")));
            QTRY_COMPARE(text(d->control(CCalibDlg::kOffsetStatusId)), QStringLiteral("Done"));
            // With the noise off, a further Go runs on a still plate and asks nothing, and its
            // offset must match the true one.
            f.unit->setNoise(0.0);
            QVERIFY(click(d->control(CCalibDlg::kOffsetGoId)));
            QTRY_COMPARE(text(d->control(CCalibDlg::kOffsetStatusId)), QStringLiteral("Done"));
            QCOMPARE(f.prompts.questions.size(), 2); // asked at Done, if at all
            d->okButton()->click();
        }));
        QVERIFY(near(f.ws->settings.currentCalibration.forceOffset, truth.forceOffset, 0.01));
    }

    // A speed step run at 18 km/h with 20 typed, then Cancel: the lab's
    // calibration, in memory and in its file, is what it was.
    void calibrationDialogRejectsOutOfRangeFieldsAndCancelPutsBackTheCalibration()
    {
        SimulatedFrame f;
        f.unit->setStrokes(0.0, 0.0);
        f.unit->setWeight(50.0);
        f.unit->setSpeed(18.0);
        const qv::link::TrueCalibration& truth = f.unit->trueCalibration();
        // Starting from the unit's true constants, a wrong speed factor later can only come from
        // the mistyped step.
        f.ws->settings.currentCalibration = { float(truth.forceOffset), float(truth.newtonsPerUnit),
            10, 50, float(truth.speedFactor) };
        const qv::core::Settings before = f.ws->settings;
        const QString path = f.dir.filePath(QStringLiteral("quorvalenta.cfg"));
        // The file is written first, so that Cancel can be checked byte for byte against it.
        QVERIFY(qv::core::WriteCalibrationFile(path.toStdString(), before));
        const QByteArray fileBefore = fileBytes(path);
        QVERIFY(runWithDialog(*f.frame, cmd::Calibration, [&] {
            auto* d = activeDialog<CCalibDlg>();
            QVERIFY(d);
            // 261 is one over the 260 limit, so Go refuses it with a message and the step stays
            // "Not done".
            QVERIFY(setText(d->control(CCalibDlg::kWeightId), QStringLiteral("261")));
            QVERIFY(click(d->control(CCalibDlg::kForceGoId)));
            QCOMPARE(f.prompts.messages.value(0),
                QStringLiteral("Please enter an integer between 5 and 260."));
            QCOMPARE(text(d->control(CCalibDlg::kForceStatusId)), QStringLiteral("Not done"));
            QVERIFY(setText(d->control(CCalibDlg::kWeightId), QStringLiteral("50")));
            // 4 is one under the limit of 5 for the speed field.
            QVERIFY(setText(d->control(CCalibDlg::kSpeedId), QStringLiteral("4")));
            QVERIFY(click(d->control(CCalibDlg::kForceGoId)));
            QCOMPARE(f.prompts.messages.value(1),
                QStringLiteral("Please enter an integer between 5 and 30."));
            QVERIFY(setText(d->control(CCalibDlg::kSpeedId), QStringLiteral("20")));
            QVERIFY(click(d->control(CCalibDlg::kForceGoId)));
            QTRY_COMPARE(text(d->control(CCalibDlg::kForceStatusId)), QStringLiteral("Done"));
            QVERIFY(click(d->control(CCalibDlg::kSpeedGoId)));
            QTRY_COMPARE(text(d->control(CCalibDlg::kSpeedStatusId)), QStringLiteral("Done"));
            // The belt runs at 18 while 20 is typed, so the speed factor stored during the dialog
            // is wrong; Escape must take it back.
            QVERIFY(!near(f.ws->settings.currentCalibration.speedFactor, truth.speedFactor, 0.05));
            QTest::keyClick(d, Qt::Key_Escape);
        }));
        QCOMPARE(f.ws->settings, before);
        QCOMPARE(fileBytes(path), fileBefore);
    }

    // The steps have their own store: an unsaved recording, and a shown
    // measurement, keep their attempts through Calibration, and Save still
    // writes them; a measurement without attempts is refused.
    void calibrationKeepsTheShownMeasurement()
    {
        SimulatedFrame f;
        f.perform(QStringLiteral("1"), QStringLiteral("0"));
        f.recordFullAttempt();
        f.click(cmd::ExitTest); // the save dialog is cancelled
        QCOMPARE(f.ws->record.dataSaved, 0);
        const QStringList questionsBefore = f.prompts.questions;
        f.unit->setStrokes(0.0, 0.0); // off the plate for the offset
        // Runs once leaving at once and once after an offset step, so both paths must keep the
        // measurement.
        for (const bool stepTaken : { false, true }) {
            QVERIFY(runWithDialog(*f.frame, cmd::Calibration, [&] {
                auto* d = activeDialog<CCalibDlg>();
                if (stepTaken) {
                    QVERIFY(click(d->control(CCalibDlg::kOffsetGoId)));
                    QTRY_COMPARE(
                        text(d->control(CCalibDlg::kOffsetStatusId)), QStringLiteral("Done"));
                }
                QTest::keyClick(d, Qt::Key_Escape);
            }));
            // Nothing unsaved was put at risk, so no new question is asked.
            QCOMPARE(f.prompts.questions, questionsBefore); // nothing to ask
            QCOMPARE(f.ws->record.attemptCount.load(), 1);
            QCOMPARE(f.ws->record.dataSaved, 0);
            // The recorded curve stays the view's display after Calibration.
            QCOMPARE(f.view().displayMode(), DisplayMode::CurveGraph);
        }
        const QString saved = f.dir.filePath(QStringLiteral("kept.qvd"));
        f.prompts.fileNames = { saved };
        f.frame->runCommand(cmd::Save);
        QCOMPARE(f.ws->record.dataSaved, 1);
        qv::core::Workspace read;
        ScriptedPrompts quiet;
        QVERIFY(qv::results::MeasurementFileReader().read(saved.toStdString(), read, quiet));
        QCOMPARE(read.record.attemptCount.load(), 1);

        // With no attempts, Save refuses with a message and makes no file.
        f.ws->record.attemptCount = 0;
        f.prompts.fileNames = { f.dir.filePath(QStringLiteral("empty.qvd")) };
        f.frame->runCommand(cmd::Save);
        QCOMPARE(f.prompts.messages.last(),
            QStringLiteral("The measurement holds no attempts, so there is nothing to save."));
        QVERIFY(!QFileInfo::exists(f.dir.filePath(QStringLiteral("empty.qvd"))));
    }

    void liveCheckShowsForceAndSpeedAndTellsWhenTheUnitGoes()
    {
        SimulatedFrame f;
        const qv::link::TrueCalibration& truth = f.unit->trueCalibration();
        // With the true constants, the 50 on the panel should read as 50 in the check within 0.2.
        f.ws->settings.currentCalibration = { float(truth.forceOffset), float(truth.newtonsPerUnit),
            10, 50, float(truth.speedFactor) };
        f.unit->setStrokes(0.0, 0.0);
        f.unit->setSpeed(20.0);
        QVERIFY(runWithDialog(*f.frame, cmd::Check, [&] {
            auto* d = activeDialog<CCheckDlg>();
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QStringLiteral("Check dialog"));
            QVERIFY(mainWindowIsBlocked(*f.frame));
            // the check follows the load
            QVERIFY(typeIntoPanel(*f.frame, QStringLiteral("load"), 50));
            // The field is six characters wide and right-aligned, so 20 reads "    20".
            QTRY_COMPARE(d->field(CCheckDlg::kSpeedId)->text(), QStringLiteral("    20"));
            // the first frame may come between the force and the speed of one refresh
            const auto force = [d] { return d->field(CCheckDlg::kForceId)->text(); };
            // Parsed with the C locale after the comma is turned into a dot, so the check works
            // under any locale.
            QTRY_VERIFY2(
                std::fabs(QLocale::c().toDouble(force().trimmed().replace(',', '.')) - 50.0) <= 0.2,
                qPrintable(force()));
            QCOMPARE(force().size(), 6);
            // Unplugging must raise one communication error.
            f.unit->setPlugged(false);
            QTRY_COMPARE(f.prompts.messages, QStringList { "Error in communication" });
            // the dialog's next two refreshes (each writes the field again)
            // find the unit gone too, and say it no more
            for (int tick = 0; tick < 2; ++tick) {
                // Clearing the field and waiting until it is written again proves that a refresh
                // has happened.
                d->field(CCheckDlg::kForceId)->clear();
                QTRY_VERIFY(!force().isEmpty());
            }
            // The refreshes after the first error find the unit still gone, yet add no message.
            QCOMPARE(f.prompts.messages.size(), 1);
            d->accept();
        }));
        // Closing the check stops acquisition.
        QVERIFY(!f.link->acquisitionActive());
    }

    void powerTestWithItsWeighingIsSavedAsCv2AndReopened()
    {
        SimulatedFrame f;
        f.unit->setStrokes(0.0, 0.0);
        const qv::link::TrueCalibration& truth = f.unit->trueCalibration();
        f.ws->settings.currentCalibration = { float(truth.forceOffset), float(truth.newtonsPerUnit),
            10, 50, float(truth.speedFactor) };
        QVERIFY(f.frame->commandAction(cmd::PowerPerform)->isEnabled());
        QVERIFY(runWithDialog(*f.frame, cmd::PowerPerform, [&] {
            auto* d = activeDialog<CWeightDlg>();
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QStringLiteral("Power dialog"));
            // 5 is the time offered by default.
            QCOMPARE(text(d->control(CWeightDlg::kTimeId)), QStringLiteral("5"));
            QVERIFY(!d->okButton()->isEnabled());
            QVERIFY(mainWindowIsBlocked(*f.frame));
            // The load on the panel is the subject's weight, read by the weighing step.
            QVERIFY(typeIntoPanel(*f.frame, QStringLiteral("load"), 70)); // the subject steps on
            // A time of 2 shows up below as powerTestTime 2, a window end of 2000 and 2000 samples
            // in attempt 1.
            QVERIFY(setText(d->control(CWeightDlg::kTimeId), QStringLiteral("2")));
            QVERIFY(click(d->control(CWeightDlg::kGoId)));
            // The status changes at once and Go turns off until the weighing ends.
            QCOMPARE(text(d->control(CWeightDlg::kStatusId)), QStringLiteral("In progress"));
            QVERIFY(!d->control(CWeightDlg::kGoId)->isEnabled());
            QTRY_COMPARE(text(d->control(CWeightDlg::kStatusId)), QStringLiteral("Done"));
            QCOMPARE(text(d->control(CWeightDlg::kInstructionId)),
                QStringLiteral("Press OK to start test"));
            QCOMPARE(d->found()->text().replace(',', '.'),
                shown(f.ws->record.bodyWeight, 1) + QStringLiteral(" kg"));
            d->okButton()->click();
        }));
        QCOMPARE(f.ws->settings.powerTestTime, 2);
        QVERIFY(near(f.ws->record.bodyWeight, 70.0, 0.005));
        QCOMPARE(f.ws->record.powerTest, 1);
        QCOMPARE(f.view().displayMode(), DisplayMode::LivePowerTest);
        QCOMPARE(f.view().y1Quantity(), 0);
        QCOMPARE(f.view().y2Quantity(), 0);
        QCOMPARE(f.view().windowEnd(), 2000);
        // the first attempt records at once, with START and EXIT offered
        QCOMPARE(f.shownButtons(), (QList<int> { cmd::Start, cmd::ExitTest }));
        // Ignore joins the buttons once the first attempt has recorded its 2000 samples, within 10
        // seconds.
        QTRY_COMPARE_WITH_TIMEOUT(
            f.shownButtons(), (QList<int> { cmd::Start, cmd::ExitTest, cmd::Ignore }), 10000);
        QCOMPARE(f.ws->record.sampleCount[0], 2000);

        // Power is set on y2 before Exit, so the check after Exit shows the settings' y2 kept for
        // power data.
        f.ws->settings.graphSettings.y2Quantity = qv::core::Power;
        // A status message is set here to check that Exit clears it.
        f.frame->statusBar()->showMessage(QStringLiteral("Power perform"));
        const QString path = f.dir.filePath(QStringLiteral("power.cv2"));
        f.prompts.fileNames.push_back(path);
        f.click(cmd::ExitTest);
        // A power test is saved with the .cv2 filter and not the .qvd one.
        QCOMPARE(f.prompts.fileFilters.last(), QStringLiteral("Corvane Files (*.cv2)"));
        QCOMPARE(f.frame->statusBar()->currentMessage(), QString());
        QCOMPARE(f.ws->record.dataSaved, 1);
        QCOMPARE(f.view().displayMode(), DisplayMode::CurveGraph);
        QCOMPARE(f.view().y1Quantity(), qv::core::Force);
        QCOMPARE(f.view().y2Quantity(), qv::core::Power); // power data keep the settings'

        f.prompts.fileNames.push_back(path);
        // OpenPower reads the file as a power test, with its weight kept.
        QVERIFY(f.frame->runCommand(cmd::OpenPower));
        QCOMPARE(f.prompts.fileFilters.last(), QStringLiteral("Corvane Files (*.cv2)"));
        QCOMPARE(f.ws->record.powerTest, 1);
        QCOMPARE(f.ws->record.attemptCount.load(), 1);
        QCOMPARE(f.ws->record.sampleCount[0], 2000);
        QVERIFY(near(f.ws->record.bodyWeight, 70.0, 0.005));

        f.prompts.fileNames.push_back(path);
        // Open reads the same file as an ordinary measurement: powerTest 0, the same samples, no
        // messages.
        QVERIFY(f.frame->runCommand(cmd::Open));
        QCOMPARE(f.ws->record.powerTest, 0);
        QCOMPARE(f.ws->record.sampleCount[0], 2000);
        QCOMPARE(f.prompts.messages, QStringList {});
    }

    // View > Fit axes on a power test's curve graph: each shown quantity's
    // axis holds the attempt on whole 1-2-5 steps, stored and drawn as
    // Graph setup's OK stores and draws them.
    void fitAxesOnAPowerTestStoresWhatGraphSetupWould()
    {
        SimulatedFrame f;
        const qv::link::TrueCalibration& truth = f.unit->trueCalibration();
        f.ws->settings.currentCalibration = { float(truth.forceOffset), float(truth.newtonsPerUnit),
            10, 50, float(truth.speedFactor) };
        // Power on y2, so both Force and Power are shown and fitted.
        f.ws->settings.graphSettings.y2Quantity = qv::core::Power;
        QVERIFY(runWithDialog(*f.frame, cmd::PowerPerform, [&] {
            auto* d = activeDialog<CWeightDlg>();
            QVERIFY(d);
            QVERIFY(typeIntoPanel(*f.frame, QStringLiteral("load"), 70));
            QVERIFY(setText(d->control(CWeightDlg::kTimeId), QStringLiteral("2")));
            QVERIFY(click(d->control(CWeightDlg::kGoId)));
            QTRY_COMPARE(text(d->control(CWeightDlg::kStatusId)), QStringLiteral("Done"));
            d->okButton()->click();
        }));
        QTRY_COMPARE_WITH_TIMEOUT(
            f.shownButtons(), (QList<int> { cmd::Start, cmd::ExitTest, cmd::Ignore }), 10000);
        f.prompts.fileNames.push_back(f.dir.filePath(QStringLiteral("fit.cv2")));
        f.click(cmd::ExitTest);
        QCOMPARE(f.view().displayMode(), DisplayMode::CurveGraph);
        QCOMPARE(f.view().y2Quantity(), qv::core::Power);
        const qv::core::GraphSettings before = f.ws->settings.graphSettings;

        QVERIFY(f.frame->commandAction(cmd::FitAxes)->isEnabled());
        QVERIFY(f.frame->runCommand(cmd::FitAxes));
        const qv::core::GraphSettings& fitted = f.ws->settings.graphSettings;
        QCOMPARE(f.frame->findChild<QLabel*>(QStringLiteral("messagePane"))->text(),
            QStringLiteral("Axes fitted to attempt 1"));
        // speed is not shown: its axis stays
        QCOMPARE(fitted.axisMax[qv::core::Speed], before.axisMax[qv::core::Speed]);
        QCOMPARE(fitted.axisStep[qv::core::Speed], before.axisStep[qv::core::Speed]);
        for (const qv::core::Quantity q : { qv::core::Force, qv::core::Power }) {
            // low and high start at 0, so the range checked always includes zero.
            float low = 0.0f;
            float high = 0.0f;
            // The loop runs up to and including sampleCount, taking every sample convertSample is
            // asked for.
            for (int32_t i = 0; i <= f.ws->record.sampleCount[0]; ++i) {
                const float v = qv::results::convertSample(f.ws->record, i, q, 0);
                low = std::min(low, v);
                high = std::max(high, v);
            }
            const int32_t min = fitted.axisMin[q];
            const int32_t max = fitted.axisMax[q];
            const int32_t step = fitted.axisStep[q];
            // No whole step is wasted at either end: the lowest value lies in the first step and
            // the highest in the last.
            QVERIFY2(min <= low && low < min + step && max >= high && high > max - step,
                qPrintable(QStringLiteral("%1 .. %2 on %3 .. %4 by %5")
                               .arg(low)
                               .arg(high)
                               .arg(min)
                               .arg(max)
                               .arg(step)));
            // The span is a whole number of 5 to 12 steps; for example 0 to 3000 by 500 is 6
            // steps.
            QVERIFY((max - min) % step == 0 && (max - min) / step >= 5 && (max - min) / step <= 12);
            // Trailing zeros are stripped, so 500 becomes 50 and then 5, which must be 1, 2 or 5.
            int32_t unit = step;
            while (unit % 10 == 0)
                unit /= 10;
            QVERIFY(unit == 1 || unit == 2 || unit == 5);
        }
        // a power test's pushes reach far past the default 2000 W
        QVERIFY(fitted.axisMax[qv::core::Power] > before.axisMax[qv::core::Power]);
        // drawn at once with the new axes: 200 pixels from min to max
        QCOMPARE(f.view().scales().pixelsPerY1Unit,
            200.0 / (fitted.axisMax[qv::core::Force] - fitted.axisMin[qv::core::Force]));
        // stored in the calibration file as OK stores them
        qv::core::Settings stored;
        ScriptedPrompts quiet;
        QVERIFY(qv::core::ReadCalibrationFile(
            f.dir.filePath(QStringLiteral("quorvalenta.cfg")).toStdString(), stored, quiet));
        QCOMPARE(stored.graphSettings, fitted);
        // and Graph setup shows them and keeps them on OK
        const qv::core::GraphSettings fit = fitted;
        QVERIFY(runWithDialog(*f.frame, cmd::GraphSetup, [&] {
            auto* d = activeDialog<CYaxesDlg>();
            QVERIFY(d);
            // The field compared shows the fitted power maximum as a whole number.
            QCOMPARE(d->field(1021)->text(), QString::number(fit.axisMax[qv::core::Power]));
            d->accept();
        }));
        // OK leaves the fitted settings as they were.
        QCOMPARE(f.ws->settings.graphSettings, fit);
        QCOMPARE(f.prompts.messages, QStringList {});
    }

    // Two rows: losing the unit by unplugging and by going silent, each with the words the status
    // bar uses for it.
    void unitLostMidAttemptKeepsWhatWasRecorded_data()
    {
        QTest::addColumn<bool>("unplug");
        QTest::addColumn<QString>("what");
        QTest::newRow("unplugged") << true << QStringLiteral("was unplugged");
        QTest::newRow("silent") << false << QStringLiteral("fell silent");
    }

    void unitLostMidAttemptKeepsWhatWasRecorded()
    {
        QFETCH(bool, unplug);
        QFETCH(QString, what);
        SimulatedFrame f;
        f.perform(QStringLiteral("60"), QStringLiteral("0"));
        QWidget* exitButton = f.frame->dialogBar()->control(cmd::ExitTest);
        // x > 0 shows the bar has been laid out, so the place taken next is the real one, to check
        // that Exit doesn't move.
        QTRY_VERIFY(exitButton->x() > 0); // laid out
        const int exitPlace = exitButton->x();
        f.click(cmd::Start);
        // More than 500 samples, so there is something to keep when the unit goes.
        QTRY_VERIFY_WITH_TIMEOUT(f.ws->record.sampleCount[0] > 500, 10000);
        if (unplug)
            f.unit->setPlugged(false);
        else
            f.unit->setSilent(true);
        QTRY_COMPARE_WITH_TIMEOUT(
            f.prompts.messages, QStringList { "Error in communication" }, 5000);
        // START stays for when the unit is back; EXIT stays where it was
        QCOMPARE(f.shownButtons(), (QList<int> { cmd::Start, cmd::ExitTest, cmd::Ignore }));
        QCOMPARE(exitButton->x(), exitPlace);
        const int32_t kept = f.ws->record.sampleCount[0];
        QVERIFY(kept > 500);
        // the status bar says how, where, and that the samples stay
        auto* pane = f.frame->findChild<QLabel*>(QStringLiteral("messagePane"));
        QVERIFY(pane);
        // The time is the samples kept divided by 1000 with one decimal; for example 1234 kept
        // reads "1.2 s".
        QCOMPARE(pane->text(),
            QStringLiteral("The unit %1 in attempt 1 at %2 s. The samples recorded are kept; "
                           "START goes on with the next attempt once it is back, EXIT saves "
                           "them.")
                .arg(what, shown(kept / 1000.0, 1)));

        // START before the unit is back says so again and changes nothing
        if (unplug) {
            // Only the unplugged row presses Start while the unit is gone; that adds a second
            // message and records nothing.
            f.click(cmd::Start);
            QCOMPARE(f.prompts.messages.size(), 2);
            QCOMPARE(f.ws->record.sampleCount[0], kept);
            f.unit->setPlugged(true);
        } else {
            f.unit->setSilent(false);
        }
        f.click(cmd::Start);
        // The next attempt records into sampleCount[1], leaving attempt 1's samples untouched.
        QTRY_VERIFY_WITH_TIMEOUT(f.ws->record.sampleCount[1] > 100, 10000);
        f.click(cmd::Stop);
        QCOMPARE(f.ws->record.sampleCount[0], kept);

        const QString path = f.dir.filePath(QStringLiteral("kept.qvd"));
        f.prompts.fileNames.push_back(path);
        f.click(cmd::ExitTest);
        QCOMPARE(f.prompts.fileFilters.last(), QStringLiteral("Quorvalenta Files (*.qvd)"));
        qv::core::Workspace read;
        QVERIFY(qv::results::MeasurementFileReader().read(path.toStdString(), read, f.prompts));
        QCOMPARE(read.record.attemptCount.load(), 2);
        QCOMPARE(read.record.sampleCount[0], kept);
        // Two messages for the unplugged row, from its extra Start, and one for the silent row.
        QCOMPARE(f.prompts.messages.size(), unplug ? 2 : 1);
        QVERIFY(f.frame->commandAction(cmd::Save)->isEnabled());
        QCOMPARE(pane->text(), QStringLiteral("Saved kept.qvd"));
    }

    void anEmptyTestLeavesNothingToAskAbout()
    {
        SimulatedFrame f;
        // perform twice with nothing recorded, then Open; closing after that must ask nothing.
        f.perform(QStringLiteral("5"), QStringLiteral("50"));
        f.perform(QStringLiteral("5"), QStringLiteral("50"));
        f.prompts.fileNames.push_back(f.dir.filePath(QStringLiteral("none.qvd")));
        QVERIFY(f.frame->runCommand(cmd::Open));
        QVERIFY(f.frame->close());
        QCOMPARE(f.prompts.questions, QStringList {});
    }

    void simulatorPanelDrivesTheUnit()
    {
        SimulatedFrame f;
        // The panel is a window of its own, and it is shown after a QTRY wait.
        SimulatorPanel* panel = f.frame->simulatorPanel();
        QVERIFY(panel);
        QCOMPARE(panel->windowTitle(), QStringLiteral("Simulated unit"));
        QVERIFY(panel->isWindow());
        QTRY_VERIFY(panel->isVisible());
        QVERIFY(f.frame->findChild<QLabel*>(QStringLiteral("simulatedUnit")));
        auto* unplug = panel->findChild<QPushButton*>(QStringLiteral("unplug"));
        // The same button unplugs and plugs back: after the first click perform fails with the
        // error, and after the second the test bar shows with no new message.
        unplug->click();
        f.perform(QStringLiteral("5"), QStringLiteral("50"));
        QCOMPARE(f.prompts.messages, QStringList { "Error in communication" });
        unplug->click();
        f.perform(QStringLiteral("5"), QStringLiteral("50"));
        QCOMPARE(f.barTemplate(), bar::Test);
        QCOMPARE(f.prompts.messages.size(), 1);
    }
};

// QTEST_MAIN builds the application and runs each slot, data rows included.
QTEST_MAIN(CalibrationAndPowerTest)
#include "CalibrationAndPowerTest.moc"
