/*
 * Checks the main frame that FrameFixture opens over a temporary folder: its menus, shortcuts and
 * toolbar order, which command groups are enabled at start, after a load and during a test, the
 * Open and Open Power flows, the unsaved-data question at Open and at close, the single dialog
 * bar, and the About window's width. Each slot builds its own fixture. Command states are read
 * through enabledOf, and a test is faked by setting record.testIdle to 0 and calling
 * updateCommandStates.
 */
#include "FrameFixture.h"
#include "OperatorHands.h"

#include "app/AboutDlg.h"
#include "app/CommandIds.h"
#include "app/CommandTable.h"
#include "app/DialogBar.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using namespace qv::app;

class FrameTest : public QObject {
    Q_OBJECT

private:
    // Returns the ids of `ids` whose actions are enabled, in the order given. Comparing the result
    // with the whole list checks that all of them are on, and comparing it with {} checks that
    // none are.
    static QList<int> enabledOf(const FrameFixture& f, const QList<int>& ids)
    {
        QList<int> enabled;
        for (int id : ids)
            if (f.frame->commandAction(id)->isEnabled())
                enabled << id;
        return enabled;
    }

    // Commands available only while no test runs. Every one of them is off between START and EXIT.
    const QList<int> idleCommands { cmd::Open, cmd::Save, cmd::Print, cmd::SubjectInfo,
        cmd::Perform, cmd::Check, cmd::Calibration, cmd::GraphSetup, cmd::About };
    // Report commands need a loaded measurement and are off both before any load and during a
    // test.
    const QList<int> reportCommands { cmd::Digital, cmd::CurveGraph, cmd::Summary,
        cmd::DiagnoseGraph, cmd::CompareWith };
    // Commands that stay enabled in every state checked here.
    const QList<int> alwaysCommands { cmd::PrintPreview, cmd::PrintSetup, cmd::Exit };

private slots:
    // The menu bar must hold these eight titles in this order, along with the listed texts,
    // shortcuts and tips.
    void menusAndTitle()
    {
        FrameFixture f;
        QCOMPARE(f.frame->windowTitle(), QStringLiteral("Pendarik - Quorvalenta"));
        QStringList menus;
        for (QAction* a : f.frame->menuBar()->actions())
            menus << a->text();
        QCOMPARE(menus,
            (QStringList { "&File", "&View", "Subject", "Exercise", "Report", "Setup",
                "Calibration", "About" }));
        QCOMPARE(f.frame->commandAction(cmd::Open)->text(), QStringLiteral("&Open Force"));
        QCOMPARE(f.frame->commandAction(cmd::Open)->shortcut(), QKeySequence("Ctrl+O"));
        QCOMPARE(f.frame->commandAction(cmd::Print)->shortcut(), QKeySequence("Ctrl+P"));
        QCOMPARE(
            f.frame->commandAction(cmd::CurveGraph)->statusTip(), QStringLiteral("Curve graph "));
        QCOMPARE(f.frame->commandAction(cmd::OpenPower)->toolTip(), QStringLiteral("Open Power"));
        // the toolbar in the designed order, separators as 0
        const auto* toolbar = f.frame->findChild<QToolBar*>(QStringLiteral("toolbar59392"));
        // toolbarLayout() gives the designed order with 0 for a separator. Each position must be a
        // separator or exactly the frame's action for that id.
        QVERIFY(toolbar);
        const auto layout = toolbarLayout();
        QCOMPARE(toolbar->actions().size(), qsizetype(layout.size()));
        for (std::size_t i = 0; i < layout.size(); ++i) {
            QAction* a = toolbar->actions().at(qsizetype(i));
            QVERIFY(layout[i] == 0 ? a->isSeparator() : a == f.frame->commandAction(layout[i]));
        }
        QCOMPARE(toolbar->actions().last(), f.frame->commandAction(cmd::About));
    }

    // At start only the idle and always groups are on. A load adds the reports, and a running test
    // leaves only the always group.
    void commandStatesAtStartAfterLoadAndDuringATest()
    {
        FrameFixture f;
        QCOMPARE(enabledOf(f, idleCommands), idleCommands);
        QCOMPARE(enabledOf(f, reportCommands), QList<int> {});
        QCOMPARE(enabledOf(f, alwaysCommands), alwaysCommands);

        f.open(f.writeMeasurement(QStringLiteral("a.qvd")));
        QCOMPARE(enabledOf(f, reportCommands), reportCommands);

        f.ws->record.testIdle = 0; // between START and EXIT
        f.frame->updateCommandStates();
        QCOMPARE(enabledOf(f, idleCommands), QList<int> {});
        QCOMPARE(enabledOf(f, reportCommands), QList<int> {});
        QCOMPARE(enabledOf(f, alwaysCommands), alwaysCommands);

        // commandEnabled judges from the record alone: BarGraph is on for a force record with one
        // repetition and off once powerTest is set.
        f.ws->record.testIdle = 1;
        f.ws->record.repetitionCount = 1;
        QVERIFY(commandEnabled(cmd::BarGraph, f.ws->record));
        f.ws->record.powerTest = 1;
        QVERIFY(!commandEnabled(cmd::BarGraph, f.ws->record));
    }

    // After a load and the Digital report, no QTimer child of the frame may still be running. A
    // failure names the class of the timer's parent.
    void anIdleWindowWakesForNothing()
    {
        FrameFixture f;
        f.open(f.writeMeasurement(QStringLiteral("a.qvd")));
        QVERIFY(f.frame->runCommand(cmd::Digital));
        for (const QTimer* timer : f.frame->findChildren<QTimer*>())
            QVERIFY2(!timer->isActive(), qPrintable(timer->parent()->metaObject()->className()));
    }

    // Ctrl+O while Open is disabled must not reach the file dialog, which shows as no file filter
    // recorded. After re-enabling, the same keys ask for a file with the filter.
    void disabledCommandIgnoresItsAccelerator()
    {
        FrameFixture f;
        QVERIFY(QTest::qWaitForWindowExposed(f.frame.get()));
        f.frame->activateWindow();
        f.ws->record.testIdle = 0;
        f.frame->updateCommandStates();
        QTest::keyClick(f.frame.get(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(f.prompts.fileFilters.size(), 0);

        f.ws->record.testIdle = 1;
        f.frame->updateCommandStates();
        QTest::keyClick(f.frame.get(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(f.prompts.fileFilters, QStringList { "Quorvalenta Files (*.qvd)" });
    }

    // Three attempts of 8000 samples: the Repetition combo lists three entries numbered from 1,
    // and the view's window and right cursor end at the first attempt's 8000 samples.
    void openShowsTheCurveGraphOfTheFirstAttempt()
    {
        FrameFixture f;
        const QString path = f.writeMeasurement(QStringLiteral("b.qvd"), 3, 8000);
        f.open(path);
        QCOMPARE(f.prompts.messages, QStringList {});
        QCOMPARE(f.frame->lastFilePath(), path);
        QCOMPARE(f.view().displayMode(), DisplayMode::CurveGraph);
        QCOMPARE(f.ws->record.resultsReady, 1);
        QCOMPARE(f.ws->record.powerTest, 0);
        QVERIFY(f.frame->dialogBar());
        QCOMPARE(f.frame->dialogBar()->templateId(), bar::CurveGraph);
        auto* repetition = qobject_cast<QComboBox*>(f.frame->dialogBar()->control(cmd::Repetition));
        QCOMPARE(repetition->count(), 3);
        QCOMPARE(repetition->itemText(2), QStringLiteral("Attempt No. 3"));
        QCOMPARE(f.view().windowEnd(), 8000);
        QCOMPARE(f.view().cursorRight(), 8000);
    }

    // Open Power asks with its own filter, sets powerTest, and keeps the Y quantities that were
    // set before the load instead of resetting them.
    void openPowerKeepsThePowerFlagAndTheQuantities()
    {
        FrameFixture f;
        f.ws->settings.graphSettings.y1Quantity = qv::core::Power;
        f.ws->settings.graphSettings.y2Quantity = qv::core::Force;
        f.prompts.fileNames.push_back(f.writeMeasurement(QStringLiteral("p.cv2")));
        QVERIFY(f.frame->runCommand(cmd::OpenPower));
        QCOMPARE(f.prompts.fileFilters, QStringList { "Corvane Files (*.cv2)" });
        QCOMPARE(f.ws->record.powerTest, 1);
        QCOMPARE(f.view().y1Quantity(), int(qv::core::Power));
        QCOMPARE(f.view().y2Quantity(), int(qv::core::Force));
    }

    // A 12-byte file the reader rejects is reported as incompatible. The view stays empty, no
    // results are ready, and no bar appears.
    void failedOpenKeepsTheViewAndReports()
    {
        FrameFixture f;
        const QString bad = f.dir.filePath(QStringLiteral("bad.qvd"));
        {
            QFile file(bad);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("\x0bquorvalenta", 12);
        }
        f.open(bad);
        QCOMPARE(f.prompts.messages, QStringList { "Incompatible data" });
        QCOMPARE(f.view().displayMode(), DisplayMode::None);
        QCOMPARE(f.ws->record.resultsReady, 0);
        QVERIFY(!f.frame->dialogBar());
    }

    // Shows the save question on both paths. Only a save that succeeds, or a "No", lets Open or
    // close go ahead.
    void unsavedDataIsOfferedBeforeOpenAndAtClose()
    {
        FrameFixture f;
        const QString path = f.writeMeasurement(QStringLiteral("c.qvd"));
        f.ws->record.dataSaved = 0;
        // Yes, then cancel the save dialog: the open stops, nothing is lost
        f.prompts.answers = { true };
        // No file name queued makes the save dialog return cancelled.
        f.prompts.fileNames = {};
        f.frame->runCommand(cmd::Open);
        QCOMPARE(f.prompts.questions, QStringList { "Data not saved. Save?" });
        QCOMPARE(f.prompts.fileFilters, QStringList { "Quorvalenta Files (*.qvd)" });
        // The open was abandoned, so the record still counts as unsaved.
        QCOMPARE(f.ws->record.dataSaved, 0);

        f.prompts.answers = { false }; // given up
        f.open(path);
        // The loaded file is saved data, and the title now shows the file and the subject's name.
        QCOMPARE(f.ws->record.dataSaved, 1);
        QCOMPARE(f.frame->windowTitle(), QStringLiteral("c.qvd - Family Given - Quorvalenta"));
        // Marks the record unsaved again so that close asks.
        f.ws->record.dataSaved = 0;
        // close: Cancel, or Yes and a cancelled save, keep the window open
        for (const std::optional<bool> answer : { std::optional<bool>(), std::optional(true) }) {
            // An empty optional answers Cancel. True answers Yes, and with no file name queued the
            // save dialog is cancelled. Either way close returns false.
            f.prompts.answers = { answer };
            QVERIFY(!f.frame->close());
            QVERIFY(f.frame->isVisible());
            QCOMPARE(f.ws->record.dataSaved, 0);
        }
        // Yes and a save that succeeds close it, the file written
        const QString saved = f.dir.filePath(QStringLiteral("saved.qvd"));
        // Yes, with a file name queued, saves before closing: the file exists, the title takes the
        // new name and the message pane reports the save.
        f.prompts.answers = { true };
        f.prompts.fileNames = { saved };
        QVERIFY(f.frame->close());
        QVERIFY(QFileInfo::exists(saved));
        QCOMPARE(f.ws->record.dataSaved, 1);
        QCOMPARE(f.frame->windowTitle(), QStringLiteral("saved.qvd - Family Given - Quorvalenta"));
        QCOMPARE(f.frame->findChild<QLabel*>(QStringLiteral("messagePane"))->text(),
            QStringLiteral("Saved saved.qvd"));
    }

    // A fresh frame holds nothing unsaved, so close succeeds without asking.
    void closingWithNoAnswerLosesNothingThatWasSaved()
    {
        FrameFixture f;
        QVERIFY(f.frame->close());
        QCOMPARE(f.prompts.questions, QStringList {});
    }

    // showDialogBar replaces the bar rather than adding one. Its buttons emit barCommand with
    // their id, and Stop stays hidden until showBarControl. An unknown template leaves no bar, and
    // selectedIndex then gives -1.
    void oneDialogBarAtATime()
    {
        FrameFixture f;
        f.frame->showDialogBar(bar::Digital);
        QCOMPARE(f.frame->dialogBar()->templateId(), bar::Digital);
        f.frame->showDialogBar(bar::CurveGraph);
        QCOMPARE(f.frame->findChildren<DialogBar*>().size(), 1);
        QCOMPARE(f.frame->dialogBar()->templateId(), bar::CurveGraph);
        f.frame->showDialogBar(bar::Test);
        QSignalSpy commands(f.frame.get(), &CMainFrame::barCommand);
        qobject_cast<QPushButton*>(f.frame->dialogBar()->control(cmd::Start))->click();
        QCOMPARE(commands.size(), 1);
        QCOMPARE(commands.at(0).at(0).toInt(), cmd::Start);
        QVERIFY(!f.frame->dialogBar()->control(cmd::Stop)->isVisibleTo(f.frame->dialogBar()));
        f.frame->showBarControl(cmd::Stop, true);
        QVERIFY(f.frame->dialogBar()->control(cmd::Stop)->isVisibleTo(f.frame->dialogBar()));
        f.frame->showDialogBar(999); // no such template: no bar
        QVERIFY(!f.frame->dialogBar());
        QCOMPARE(f.frame->selectedIndex(cmd::Repetition), -1);
    }

    // The title bar shows "About Xurel_Quorvalenta" whole, in the title
    // bar's bold font beside the window's icon and buttons.
    void aboutWindowIsWideEnoughForItsTitle()
    {
        // The dialog must be at least as wide as the bold title's advance plus six line heights.
        // For example, a 300-pixel title in a font 16 pixels high needs 396 pixels.
        FrameFixture f;
        QVERIFY(hands::runWithDialog(*f.frame, cmd::About, [&] {
            auto* d = hands::activeDialog<CAboutDlg>();
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QStringLiteral("About Xurel_Quorvalenta"));
            QFont font = QApplication::font("QMdiSubWindowTitleBar");
            font.setBold(true);
            const QFontMetrics metrics(font);
            QVERIFY(
                d->width() >= metrics.horizontalAdvance(d->windowTitle()) + 6 * metrics.height());
            d->accept();
        }));
    }
};

QTEST_MAIN(FrameTest)
#include "FrameTest.moc"
