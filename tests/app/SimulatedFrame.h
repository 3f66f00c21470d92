/*
 * Builds a main window on a simulated measuring unit for app tests, plus helpers that drive it
 * through the Perform dialog and the test bar's buttons. The constructor creates the simulator,
 * hands it to a UnitLink bound to the shared Workspace, and gives the frame a FrameContext
 * pointing at the temporary directory, the scripted prompts and that link. Tests call perform,
 * then recordFullAttempt, then click(cmd::ExitTest), queueing file names in prompts beforehand for
 * any save dialog.
 */
#pragma once

#include "OperatorHands.h"

#include "support/ScriptedPrompts.h"

#include "app/CommandIds.h"
#include "app/DialogBar.h"
#include "app/MainFrame.h"
#include "app/MeasuringUnit.h"
#include "app/PerformDlg.h"
#include "app/ThalvimorView.h"

#include "core/Workspace.h"
#include "link/SimulatedUnit.h"
#include "link/UnitLink.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace qv::app {

// The main window on the simulated unit, running 25 times faster than real
// time, answering through scripted prompts.
struct SimulatedFrame {
    // Declaration order matters: members are destroyed in reverse, so the frame goes first, before
    // the link, prompts and workspace it was given references to.
    QTemporaryDir dir;
    std::unique_ptr<qv::core::Workspace> ws = std::make_unique<qv::core::Workspace>();
    ScriptedPrompts prompts;
    qv::link::SimulatedUnit* unit = nullptr;
    std::unique_ptr<qv::link::UnitLink> link;
    std::unique_ptr<CMainFrame> frame;

    explicit SimulatedFrame(
        const std::string& recoveryPath = {}, SubjectRegister* subjectRegister = nullptr)
    {
        auto simulator = std::make_unique<qv::link::SimulatedUnit>();
        // Raw pointer taken before the move; the UnitLink owns the simulator from then on, so unit
        // stays valid only while link lives.
        unit = simulator.get();
        playDefaultScenario(*unit);
        // At 25 times real time a 2-second attempt takes about 80 ms, well inside
        // recordFullAttempt's 10-second wait.
        unit->setTimeScale(25.0);
        link = std::make_unique<qv::link::UnitLink>(*ws, std::move(simulator));
        FrameContext context;
        context.dataDirectory = dir.path().toStdString();
        context.prompts = &prompts;
        context.unitLink = link.get();
        context.simulatedUnit = true;
        context.simulator = unit;
        context.calibrationPath = dir.filePath(QStringLiteral("quorvalenta.cfg")).toStdString();
        context.recoveryPath = recoveryPath;
        context.subjectRegister = subjectRegister;
        frame = std::make_unique<CMainFrame>(*ws, context);
        frame->show();
    }

    CThalvimorView& view() { return *frame->view(); }

    // Perform, with the dialog answered by `time` and `startForce`.
    void perform(const QString& time, const QString& startForce)
    {
        QVERIFY(hands::runWithDialog(*frame, cmd::Perform, [&] {
            auto* dialog = hands::activeDialog<CPerformDlg>();
            QVERIFY(dialog);
            dialog->field(CPerformDlg::kTimeId)->setText(time);
            dialog->field(CPerformDlg::kStartForceId)->setText(startForce);
            dialog->accept();
        }));
    }

    // Gives 0 when no dialog bar exists, so comparisons with bar::Test fail instead of
    // dereferencing null.
    int barTemplate() const { return frame->dialogBar() ? frame->dialogBar()->templateId() : 0; }

    // The test bar's buttons that are shown, in the order START STOP EXIT IGNORE.
    QList<int> shownButtons() const
    {
        QList<int> shown;
        // Any other bar template yields an empty list, which makes click fail its check.
        if (barTemplate() != bar::Test)
            return shown;
        for (int id : { cmd::Start, cmd::Stop, cmd::ExitTest, cmd::Ignore })
            if (!frame->dialogBar()->control(id)->isHidden())
                shown << id;
        return shown;
    }

    void click(int id)
    {
        // Fails the test and returns before clicking when the button is hidden.
        QVERIFY(shownButtons().contains(id));
        qobject_cast<QPushButton*>(frame->dialogBar()->control(id))->click();
    }

    // START, then the attempt runs its full time and ends by itself.
    void recordFullAttempt()
    {
        click(cmd::Start);
        // The attempt has ended once START or IGNORE is shown again; the 10000 ms timeout is
        // wall-clock time.
        QTRY_VERIFY_WITH_TIMEOUT(
            shownButtons().contains(cmd::Start) || shownButtons().contains(cmd::Ignore), 10000);
    }
};

} // namespace qv::app
