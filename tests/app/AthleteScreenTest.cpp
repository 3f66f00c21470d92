/*
 * Qt Test cases that drive a simulated main window to check the Targets dialog and the athlete
 * screen. The dialog's choices are compared with what storeTargets and storedTargets keep in the
 * sandboxed settings, which init clears before each case. The push test hooks the screen's painted
 * signal to compare each live paint with the last whole push known at that moment. After the
 * attempt it checks the figures shown between attempts, and it compares the pushes with those
 * found again in the saved file.
 */
#include "SimulatedFrame.h"

#include "support/SettingsSandbox.h"

#include "app/AthleteWindow.h"
#include "app/TargetsDlg.h"

#include "analysis/AttemptPushes.h"
#include "results/MeasurementFile.h"
#include "results/NumberText.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSettings>

using namespace qv::app;
using qv::analysis::PushFigure;

namespace {

// Looks a spin box up by object name; callers use the result without a null check, so each name
// must match a field of the dialog.
QDoubleSpinBox* box(QDialog& dialog, const char* name)
{
    return dialog.findChild<QDoubleSpinBox*>(QString::fromLatin1(name));
}

AthleteWindow* athleteWindow(SimulatedFrame& f)
{
    return f.frame->findChild<AthleteWindow*>();
}

// Dereferences the optional, so the figure must have a value; it is formatted with no decimals and
// " N" is appended, as the screen writes it.
QString newtons(const std::optional<double>& value)
{
    return QString::fromStdString(qv::results::fixedText(*value, 0, 0)) + QStringLiteral(" N");
}

} // namespace

// settings_ is a member, so the sandbox lasts for every test function of this object.
class AthleteScreenTest : public QObject {
    Q_OBJECT

    SettingsSandbox settings_;

private slots:
    // Runs before each test function; removing the "targets" group means no case sees targets
    // stored by an earlier one.
    void init() { QSettings().remove(QStringLiteral("targets")); }

    void targetsAreKeptInTheSettings()
    {
        SimulatedFrame f;
        QVERIFY(hands::menuItem(*f.frame, QStringLiteral("Setup"), QStringLiteral("Targets...")));
        QVERIFY(
            hands::menuItem(*f.frame, QStringLiteral("View"), QStringLiteral("Athlete screen")));
        QVERIFY(hands::runWithDialog(*f.frame, cmd::Targets, [] {
            auto* dialog = hands::activeDialog<TargetsDlg>();
            QVERIFY(dialog);
            // Index 1 is the per-weight choice, as expected.peakPerWeight = true below shows.
            dialog->findChild<QComboBox*>(QStringLiteral("peakUnit"))->setCurrentIndex(1);
            box(*dialog, "peakLow")->setValue(1.2);
            box(*dialog, "peakHigh")->setValue(1.5);
            // Only one bound of stroke rate and of asymmetry is set, so the other bound is
            // expected to stay empty (nullopt).
            box(*dialog, "strokeRateLow")->setValue(70.0);
            box(*dialog, "asymmetryHigh")->setValue(10.0);
            dialog->accept();
        }));
        qv::analysis::Targets expected;
        expected.peak = { 1.2, 1.5 };
        expected.peakPerWeight = true;
        expected.strokeRate = { 70.0, std::nullopt };
        expected.asymmetry = { std::nullopt, 10.0 };
        QVERIFY(storedTargets() == expected);

        // shown again as kept; a band inside out is refused and Cancel keeps them
        QVERIFY(hands::runWithDialog(*f.frame, cmd::Targets, [&] {
            auto* dialog = hands::activeDialog<TargetsDlg>();
            QVERIFY(dialog);
            QVERIFY(dialog->targets() == expected);
            // A high of 60 under the low of 70 turns the band inside out, so accept must leave the
            // dialog open.
            box(*dialog, "strokeRateHigh")->setValue(60.0);
            dialog->accept();
            QVERIFY(dialog->isVisible());
            dialog->reject();
        }));
        QVERIFY(storedTargets() == expected);
    }

    void withNoTestItSaysWhatItWaitsFor()
    {
        SimulatedFrame f;
        f.frame->commandAction(cmd::AthleteScreen)->setChecked(true);
        AthleteWindow* window = athleteWindow(f);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // QTRY, because the waiting text may be filled in only after the window is exposed.
        QTRY_VERIFY(!window->shown().waiting.isEmpty());
        // closing the window turns the item off
        window->close();
        QVERIFY(!f.frame->commandAction(cmd::AthleteScreen)->isChecked());
    }

    // The skater sees each push's figures while the attempt runs, rated
    // against the targets; between attempts the attempt's, and the pushes
    // are the saved attempt's, push for push.
    void showsEachPushAsItEndsAndTheSavedPushes()
    {
        qv::analysis::Targets targets;
        targets.peak = { 300.0, 900.0 };
        storeTargets(targets);
        SimulatedFrame f;
        f.unit->setTimeScale(5.0);
        f.frame->commandAction(cmd::AthleteScreen)->setChecked(true);
        AthleteWindow* window = athleteWindow(f);
        QVERIFY(QTest::qWaitForWindowExposed(window));

        // what each paint during the attempt showed against the pushes then known
        int paintsWithPushes = 0;
        QStringList mismatches;
        // The second argument is the number of pushes known when that paint happened, so later
        // pushes don't count.
        connect(window, &AthleteWindow::painted, window, [&](int32_t, qsizetype pushes) {
            const auto* live = window->livePushes();
            // Paints with no pushes, no live record or no figures are skipped, and so are paints
            // after stopped reaches 1, when the screen shows the attempt's figures instead of a
            // push.
            if (pushes == 0 || !live || window->shown().figures.empty()
                || f.ws->testControl.stopped.load() == 1)
                return;
            const auto& all = live->pushes();
            const qv::analysis::Push* last = nullptr;
            // The push shown is the last one among those known whose span is not cut.
            for (const auto& p : all.first(std::size_t(pushes)))
                if (!p.span.cut())
                    last = &p;
            if (!last)
                return;
            ++paintsWithPushes;
            const auto& peak = window->shown().figures[0];
            // A mismatch is recorded by the text shown, which makes QCOMPARE print it.
            if (peak.value != newtons((*last)[PushFigure::NetPeak])
                || peak.rating != qv::analysis::ratePeak(targets, *last))
                mismatches << peak.value;
        });

        f.perform(QStringLiteral("6"), QStringLiteral("50"));
        f.recordFullAttempt();
        // Makes sure the painted hook compared at least once rather than skipping every paint.
        QVERIFY(paintsWithPushes > 0);
        QCOMPARE(mismatches, QStringList {});

        QTRY_VERIFY(window->shown().heading.contains(QStringLiteral("ended")));
        // Copied, so the pushes can be compared with the file after the second attempt and the
        // exit.
        const std::vector<qv::analysis::Push> live(
            window->livePushes()->pushes().begin(), window->livePushes()->pushes().end());
        const qv::render::AthleteScreenContent between = window->shown();
        // a second attempt taken back with IGNORE leaves the first one's figures
        f.click(cmd::Start);
        QTRY_VERIFY(window->shown().heading.contains(QStringLiteral("Attempt 2")));
        f.click(cmd::Stop);
        f.click(cmd::Ignore);
        QTRY_VERIFY(window->shown().heading.startsWith(QStringLiteral("Attempt 1 ended")));
        QCOMPARE(window->shown().figures.front().value, between.figures.front().value);
        QCOMPARE(window->livePushes()->pushes().size(), live.size());

        const QString path = f.dir.filePath(QStringLiteral("athlete.qvd"));
        f.prompts.fileNames.push_back(path);
        f.click(cmd::ExitTest);
        QTRY_VERIFY(!window->shown().waiting.isEmpty());

        // the file saved holds the same pushes
        qv::core::Workspace read;
        QVERIFY(qv::results::MeasurementFileReader().read(path.toStdString(), read, f.prompts));
        // Attempt 0 is analysed again with the view's own push detection, so any difference lies
        // in the data and not in the settings.
        const auto saved = qv::analysis::analyseAttempt(read, 0, f.view().pushMarks().detection());
        QVERIFY(saved.pushes.size() >= 4);
        QCOMPARE(live.size(), saved.pushes.size());
        for (std::size_t k = 0; k < live.size(); ++k) {
            QCOMPARE(live[k].span, saved.pushes[k].span);
            QVERIFY(live[k].figures == saved.pushes[k].figures);
        }
        // Between attempts the first figure is the attempt's mean net peak, rated against the same
        // band.
        const auto& mean = between.figures[0];
        QCOMPARE(mean.value, newtons(saved.figures.meanOf(PushFigure::NetPeak)));
        QCOMPARE(mean.rating,
            qv::analysis::rateFigure(targets.peak, saved.figures.meanOf(PushFigure::NetPeak)));
        const auto within = qv::analysis::pushesWithinTarget(targets, saved.pushes);
        QVERIFY(within);
        // The last figure between attempts reads "within of whole", such as "5 of 7".
        QCOMPARE(between.figures.back().value,
            QStringLiteral("%1 of %2").arg(within->within).arg(within->whole));
    }
};

// QTEST_MAIN builds the application and runs every private slot; the .moc include supplies
// Q_OBJECT's code for a class defined in a .cpp file.
QTEST_MAIN(AthleteScreenTest)
#include "AthleteScreenTest.moc"
