/*
 * Drives the force-test workflow through a SimulatedFrame: the Perform dialog prepares a test,
 * Start and Stop run attempts on the simulated unit, Ignore discards the last one, and ExitTest
 * saves the record and reads it back. Every slot builds its own frame, so nothing carries over
 * between slots. The kWaiting, kRecording and kAfterStop lists are the dialog-bar buttons expected
 * in each phase, in the order shownButtons() reports them. Further slots cover the ten-attempt
 * limit, a busy unit, closing mid-attempt, falling back from an unknown unit, and the preparation
 * dialog's range checks.
 */
#include "SimulatedFrame.h"

#include "app/TestRunner.h"

#include "results/MeasurementFile.h"

#include <QAction>
#include <QLabel>

using namespace qv::app;

namespace {

// Before an attempt starts, only Start and ExitTest are on the bar.
const QList<int> kWaiting { cmd::Start, cmd::ExitTest };
// While an attempt records, Stop is the only button, so the test cannot be left mid-attempt from
// the bar.
const QList<int> kRecording { cmd::Stop };
// Once an attempt ends, by time or by Stop, Ignore joins the waiting buttons so the attempt just
// taken can be discarded.
const QList<int> kAfterStop { cmd::Start, cmd::ExitTest, cmd::Ignore };

} // namespace

class ForceTestTest : public QObject {
    Q_OBJECT

private slots:
    // Runs the whole cycle once: prepare, record a timed attempt, stop and discard a second one,
    // then exit, save and read the file back.
    void aWholeTestIsRecordedSavedAndShown()
    {
        // The frame must carry the simulated unit's label and the program's title before anything
        // is prepared.
        SimulatedFrame f;
        QVERIFY(f.frame->findChild<QLabel*>(QStringLiteral("simulatedUnit")));
        QCOMPARE(f.frame->windowTitle(), QStringLiteral("Pendarik - Quorvalenta"));

        // Entering 10 s and 50 N in the dialog stores the time in the current calibration and
        // opens the Test bar. The live window then ends at sample 10000, as 1 s gives 1000 samples
        // in the ten-attempt slot below.
        f.perform(QStringLiteral("10"), QStringLiteral("50"));
        QCOMPARE(f.ws->settings.currentCalibration.testTime, 10);
        QCOMPARE(f.barTemplate(), bar::Test);
        QCOMPARE(f.shownButtons(), kWaiting);
        QCOMPARE(f.view().displayMode(), DisplayMode::LiveForceTest);
        QCOMPARE(f.view().windowEnd(), 10000);
        // Open is still enabled here because the frame is only prepared and no attempt is running
        // yet.
        QVERIFY(f.frame->commandAction(cmd::Open)->isEnabled()); // prepared only

        // the first attempt runs its time once the skater's push reaches 50 N
        f.click(cmd::Start);
        // From Start on, Open and Perform are withdrawn, so no file can be loaded and no new test
        // begun over a recording.
        QCOMPARE(f.shownButtons(), kRecording);
        QVERIFY(!f.frame->commandAction(cmd::Open)->isEnabled());
        QVERIFY(!f.frame->commandAction(cmd::Perform)->isEnabled());
        // Waits up to ten seconds of wall time for the attempt to end on its own and fill slot 0
        // with exactly 10000 samples.
        QTRY_COMPARE_WITH_TIMEOUT(f.shownButtons(), kAfterStop, 10000);
        QCOMPARE(f.ws->record.sampleCount[0], 10000);

        // the second is stopped by hand and discarded; slower, so that the
        // hand is surely first
        f.unit->setTimeScale(5.0);
        // The simulated unit now runs at a time scale of 5, so the timed end comes later and the
        // Stop click lands first.
        f.click(cmd::Start);
        // Waits until slot 1 holds samples, so that Stop interrupts an attempt that has really
        // begun.
        QTRY_VERIFY_WITH_TIMEOUT(f.ws->record.sampleCount[1] > 0, 10000); // a tick drew it
        f.click(cmd::Stop);
        QCOMPARE(f.shownButtons(), kAfterStop);
        // Right after Stop, the count reads 1 and slot 1 holds some samples but fewer than the
        // timed 10000.
        QCOMPARE(f.ws->record.attemptCount.load(), 1);
        QVERIFY(f.ws->record.sampleCount[1] > 0 && f.ws->record.sampleCount[1] < 10000);
        // Ignore drops the stopped attempt. The bar goes back to the waiting buttons and the count
        // reads 0.
        f.click(cmd::Ignore);
        QCOMPARE(f.shownButtons(), kWaiting);
        QCOMPARE(f.ws->record.attemptCount.load(), 0);

        // The path is queued as the answer of the file dialog that ExitTest opens to save the
        // record.
        const QString path = f.dir.filePath(QStringLiteral("skater.qvd"));
        f.prompts.fileNames.push_back(path);
        f.click(cmd::ExitTest);
        // Leaving the test ends acquisition and switches to the curve graph of the 10000-sample
        // attempt. Perform and CurveGraph become enabled again.
        QVERIFY(!f.link->acquisitionActive());
        QCOMPARE(f.barTemplate(), bar::CurveGraph);
        QCOMPARE(f.view().displayMode(), DisplayMode::CurveGraph);
        QCOMPARE(f.view().windowEnd(), 10000);
        QVERIFY(f.frame->commandAction(cmd::Perform)->isEnabled());
        QVERIFY(f.frame->commandAction(cmd::CurveGraph)->isEnabled());
        // No message at all means the save went through without an error report.
        QCOMPARE(f.prompts.messages, QStringList {});

        // The file is read into a fresh workspace. It holds one attempt of 10000 samples and the
        // 10 s test time.
        qv::core::Workspace read;
        QVERIFY(qv::results::MeasurementFileReader().read(path.toStdString(), read, f.prompts));
        QCOMPARE(read.record.attemptCount.load(), 1);
        QCOMPARE(read.record.sampleCount[0], 10000);
        QCOMPARE(read.record.testCalibration.testTime, 10);
    }

    // A 1 s test with a start force of 0 lets each full attempt record 1000 samples. After ten
    // attempts Start is gone, and discarding one brings it back.
    void startIsWithdrawnOnceTenAttemptsAreHeld()
    {
        SimulatedFrame f;
        f.perform(QStringLiteral("1"), QStringLiteral("0"));
        for (int i = 0; i < 10; ++i) {
            f.recordFullAttempt();
            QCOMPARE(f.ws->record.sampleCount[std::size_t(i)], 1000);
        }
        QCOMPARE(f.shownButtons(), (QList<int> { cmd::ExitTest, cmd::Ignore }));
        f.click(cmd::Ignore); // frees the last slot
        QCOMPARE(f.shownButtons(), kWaiting);
    }

    // An occupied unit makes Perform report a communication error and leave no bar (template 0),
    // no display and no running test. Perform stays enabled so the operator can try again.
    void anOccupiedUnitIsACommunicationError()
    {
        SimulatedFrame f;
        f.unit->setInUse(true);
        f.perform(QStringLiteral("5"), QStringLiteral("50"));
        QCOMPARE(f.prompts.messages, QStringList { "Error in communication" });
        QCOMPARE(f.barTemplate(), 0);
        QCOMPARE(f.view().displayMode(), DisplayMode::None);
        QVERIFY(!f.frame->testRunner().active());
        QVERIFY(f.frame->commandAction(cmd::Perform)->isEnabled());
        QCOMPARE(f.ws->settings.currentCalibration.testTime, 5); // the dialog's values stay
    }

    // Closes the frame during a 60 s attempt once more than 100 samples are stored. Close must end
    // acquisition, keep the attempt and ask to save. The queued "No" lets the close succeed.
    void closingDuringAnAttemptStopsTheUnitThenAsksToSave()
    {
        SimulatedFrame f;
        f.perform(QStringLiteral("60"), QStringLiteral("0"));
        f.click(cmd::Start);
        QTRY_VERIFY_WITH_TIMEOUT(f.ws->testControl.storedCount.load() > 100, 10000);
        f.prompts.answers.push_back(false);
        QVERIFY(f.frame->close());
        QVERIFY(!f.link->acquisitionActive());
        QCOMPARE(f.prompts.questions, QStringList { "Data not saved. Save?" });
        QCOMPARE(f.ws->record.attemptCount.load(), 1);
    }

    // An unknown name given for --unit is reported once, naming the option, and a link is still
    // returned, though not the simulator. With no name given, the simulator is opened and no
    // further message appears.
    void anInvalidUnitIsReportedAndTheUnitLookedFor()
    {
        qv::core::Workspace ws;
        ScriptedPrompts prompts;
        const MeasuringUnit fallback = openMeasuringUnit(ws, "simulater", {}, "simulator", prompts);
        QVERIFY(fallback.link);
        QVERIFY(!fallback.simulator);
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY(prompts.messages[0].contains(QStringLiteral("'simulater' in --unit")));

        const MeasuringUnit simulated = openMeasuringUnit(ws, {}, {}, "simulator", prompts);
        QVERIFY(simulated.simulator);
        QCOMPARE(prompts.messages.size(), 1);
    }

    // Each row gives the two field texts and the one message expected. Time must be an integer
    // from 1 to 60 and start force an integer from 0 to 6000, so 1.5 and an empty field fail like
    // 0 or 61.
    void thePreparationDialogKeepsOutOfRangeValues_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("startForce");
        QTest::addColumn<QString>("message");
        const QString time = QStringLiteral("Please enter an integer between 1 and 60.");
        const QString force = QStringLiteral("Please enter an integer between 0 and 6000.");
        QTest::newRow("time 0") << "0"
                                << "50" << time;
        QTest::newRow("time 61") << "61"
                                 << "50" << time;
        QTest::newRow("time not a number") << "1.5"
                                           << "50" << time;
        QTest::newRow("time empty") << ""
                                    << "50" << time;
        QTest::newRow("force -1") << "10"
                                  << "-1" << force;
        QTest::newRow("force 6001") << "10"
                                    << "6001" << force;
    }

    // The dialog opens with 10 and 50. An accept with a bad value shows the row's message and
    // leaves the dialog open. The calibration stays equal to its copy taken before the dialog
    // existed.
    void thePreparationDialogKeepsOutOfRangeValues()
    {
        QFETCH(QString, time);
        QFETCH(QString, startForce);
        QFETCH(QString, message);
        qv::core::CalibrationSet calibration;
        const qv::core::CalibrationSet before = calibration;
        ScriptedPrompts prompts;
        CPerformDlg dialog(calibration, prompts);
        QCOMPARE(dialog.field(CPerformDlg::kTimeId)->text(), QStringLiteral("10"));
        QCOMPARE(dialog.field(CPerformDlg::kStartForceId)->text(), QStringLiteral("50"));
        dialog.show();
        dialog.field(CPerformDlg::kTimeId)->setText(time);
        dialog.field(CPerformDlg::kStartForceId)->setText(startForce);
        dialog.accept();
        QCOMPARE(prompts.messages, QStringList { message });
        QVERIFY(dialog.isVisible());
        QCOMPARE(calibration, before);
    }

    // Both upper limits are inclusive, and " 60" with a leading space is taken as 60. The accepted
    // dialog writes both values and reports nothing.
    void thePreparationDialogStoresTheLimits()
    {
        qv::core::CalibrationSet calibration;
        ScriptedPrompts prompts;
        CPerformDlg dialog(calibration, prompts);
        QCOMPARE(dialog.windowTitle(), QString());
        dialog.field(CPerformDlg::kTimeId)->setText(QStringLiteral(" 60"));
        dialog.field(CPerformDlg::kStartForceId)->setText(QStringLiteral("6000"));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(calibration.testTime, 60);
        QCOMPARE(calibration.startForce, 6000);
        QCOMPARE(prompts.messages, QStringList {});
    }
};

QTEST_MAIN(ForceTestTest)
#include "ForceTestTest.moc"
