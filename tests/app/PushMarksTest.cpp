/*
 * Qt test cases for the curve graph's push marks. One case checks that View > Pushes changes the
 * drawn image and is carried over to a new frame through QSettings. Another checks that Ctrl+click
 * moves both cursors onto the push under the pointer. The last two check that the push detection
 * dialog stores its levels, mains and leading leg and that pushes are found again at once. Each
 * case builds a FrameFixture, opens the fixture's push measurement and runs the curve graph
 * command before checking. The dialog cases call storePushDetection({}) at their end because what
 * they store outlives the frame.
 */
#include "FrameFixture.h"

#include "support/SettingsSandbox.h"

#include "app/PushDetectionDlg.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSettings>
#include <QTest>
#include <QTimer>

using namespace qv::app;

// View > Pushes marks the pushes of an opened measurement's curve graph and
// is remembered in the program's settings.
class PushMarksTest : public QObject {
    Q_OBJECT

private:
    SettingsSandbox settings_;

    // Grabs are converted to one format because QImage equality also compares formats, so two
    // grabs must match in format to compare equal.
    static QImage shown(FrameFixture& f)
    {
        return f.view().grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Looked up by object name on every call, since each FrameFixture builds its own frame with
    // its own action.
    static QAction* pushesItem(FrameFixture& f)
    {
        return f.frame->findChild<QAction*>(QStringLiteral("viewPushes"));
    }

private slots:
    void onForOpenedMeasurementsAndRemembered()
    {
        QImage marked;
        QImage plain;
        {
            // The first frame lives only in this block, so the setting is read after that frame is
            // gone and the second frame has to start from it.
            FrameFixture f;
            f.open(f.writePushMeasurement(QStringLiteral("pushes.qvd")));
            f.frame->runCommand(cmd::CurveGraph);
            QVERIFY(pushesItem(f)->isChecked());
            const auto& pushes = f.view().pushMarks().of(*f.ws, 0);
            // The push measurement has a half sine every 600 samples over 6000 samples, so attempt
            // 0 holds 10 pushes.
            QCOMPARE(pushes.pushes.size(), std::size_t(10));
            marked = shown(f);
            pushesItem(f)->trigger();
            QVERIFY(!f.view().pushMarks().shown());
            plain = shown(f);
            // The two images must differ, otherwise the marks are not being drawn at all.
            QVERIFY(plain != marked);
        }
        QCOMPARE(QSettings().value(QStringLiteral("view/pushes")).toBool(), false);
        FrameFixture f;
        QVERIFY(!pushesItem(f)->isChecked());
        f.open(f.writePushMeasurement(QStringLiteral("pushes.qvd")));
        f.frame->runCommand(cmd::CurveGraph);
        // The new frame, started with marks off, draws exactly the earlier unmarked image.
        QCOMPARE(shown(f), plain);
        pushesItem(f)->trigger();
        QCOMPARE(shown(f), marked);
        QCOMPARE(QSettings().value(QStringLiteral("view/pushes")).toBool(), true);
    }

    void ctrlClickPutsTheCursorsOnThePushUnderIt()
    {
        FrameFixture f;
        f.open(f.writePushMeasurement(QStringLiteral("pushes.qvd")));
        f.frame->runCommand(cmd::CurveGraph);
        const auto& pushes = f.view().pushMarks().of(*f.ws, 0).pushes;
        const auto& third = pushes.at(2).span;
        // Maps a sample to a pixel column. With 0.1 pixels per sample, sample 1000 lands 101
        // pixels right of the plot's left edge; the added 1 keeps the click inside the sample's
        // column rather than on its left border.
        const auto xOf = [&](int32_t sample) {
            return qv::render::kCurvePlotRect.left + int(sample * f.view().scales().pixelsPerSample)
                + 1;
        };
        const auto ctrlClick = [&](int32_t sample) {
            QTest::mouseClick(
                &f.view(), Qt::LeftButton, Qt::ControlModifier, QPoint(xOf(sample), 250));
        };
        // The middle of the third push selects its whole span: the left cursor goes to its onset
        // and the right cursor to its end.
        ctrlClick((third.onset + third.end) / 2);
        QCOMPARE(f.view().cursorLeft(), third.onset);
        QCOMPARE(f.view().cursorRight(), third.end);
        // between pushes, nothing moves
        ctrlClick(third.end + 150);
        QCOMPARE(f.view().cursorLeft(), third.onset);
        QCOMPARE(f.view().cursorRight(), third.end);
        // a plain click still places XL alone
        QTest::mouseClick(&f.view(), Qt::LeftButton, {}, QPoint(xOf(third.onset - 300), 250));
        QVERIFY(f.view().cursorLeft() < third.onset);
        QCOMPARE(f.view().cursorRight(), third.end);
    }

    void theDetectionDialogKeepsItsLevelsInTheSettings()
    {
        FrameFixture f;
        f.open(f.writePushMeasurement(QStringLiteral("pushes.qvd")));
        f.frame->runCommand(cmd::CurveGraph);
        QCOMPARE(f.view().pushMarks().of(*f.ws, 0).pushes.size(), std::size_t(10));
        bool refused = false;
        // trigger() below does not return until the modal dialog closes, so a zero timer drives
        // the dialog from inside its event loop.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<PushDetectionDlg*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->findChild<QDoubleSpinBox*>(QStringLiteral("leaveLevel"))->setValue(700.0);
            dialog->accept();
            // The leave level of 700 is refused, so accept() leaves the dialog open. The test
            // records this and goes on to enter values that are accepted.
            refused = dialog->isVisible();
            // above every push's 500 N
            dialog->findChild<QDoubleSpinBox*>(QStringLiteral("enterLevel"))->setValue(600.0);
            dialog->findChild<QDoubleSpinBox*>(QStringLiteral("leaveLevel"))->setValue(100.0);
            dialog->accept();
        });
        f.frame->findChild<QAction*>(QStringLiteral("pushDetection"))->trigger();
        QVERIFY(refused);
        QVERIFY(f.view().pushMarks().of(*f.ws, 0).pushes.empty());
        // The stored levels are read three ways: the raw QSettings key, storedPushDetection(), and
        // a freshly built PushMarks.
        QCOMPARE(QSettings().value(QStringLiteral("pushDetection/enterLevel")).toDouble(), 600.0);
        QCOMPARE(storedPushDetection().leaveLevel, 100.0);
        QCOMPARE(PushMarks().detection().enterLevel, 600.0);
        // the defaults again for the other tests
        storePushDetection({});
    }

    // The hum to take out and the leading leg are settings like the levels:
    // chosen in the dialog, kept, and the pushes' legs follow at once.
    void theDetectionDialogKeepsTheMainsAndTheLeadingLeg()
    {
        FrameFixture f;
        f.open(f.writePushMeasurement(QStringLiteral("pushes.qvd")));
        f.frame->runCommand(cmd::CurveGraph);
        // By default the first push of attempt 0 is taken as the left leg's.
        QCOMPARE(
            f.view().pushMarks().of(*f.ws, 0).pushes.front().span.leg, qv::analysis::Leg::Left);
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<PushDetectionDlg*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto* mains = dialog->findChild<QComboBox*>(QStringLiteral("mains"));
            auto* leg = dialog->findChild<QComboBox*>(QStringLiteral("firstLeg"));
            QVERIFY(mains && leg);
            // The mains choice starts at 50 Hz.
            QCOMPARE(mains->currentText(), QStringLiteral("50 Hz"));
            mains->setCurrentIndex(mains->findText(QStringLiteral("60 Hz")));
            leg->setCurrentIndex(leg->findText(QStringLiteral("right")));
            dialog->accept();
        });
        f.frame->findChild<QAction*>(QStringLiteral("pushDetection"))->trigger();
        const qv::analysis::PushDetectionSettings stored = storedPushDetection();
        QCOMPARE(stored.mains, qv::analysis::Mains::Hz60);
        QCOMPARE(stored.firstLeg, qv::analysis::Leg::Right);
        const auto& pushes = f.view().pushMarks().of(*f.ws, 0).pushes;
        QCOMPARE(pushes.size(), std::size_t(10));
        // After the right leg is chosen as leading, the legs alternate from right. The count stays
        // at 10, so changing the mains did not lose any push.
        QCOMPARE(pushes.front().span.leg, qv::analysis::Leg::Right);
        QCOMPARE(pushes[1].span.leg, qv::analysis::Leg::Left);
        storePushDetection({});
    }
};

QTEST_MAIN(PushMarksTest)
#include "PushMarksTest.moc"
