/*
 * Drives the force test procedure from the window. perform() runs the calibration dialog, prepares
 * the view and procedure, and shows the test bar. The bar's button ids and a 100 ms timer's tick
 * id all arrive through onCommand(). The procedure's state (Idle, Prepared, Recording,
 * BetweenAttempts) decides which buttons show, and each handler checks it again before acting.
 * While recording, each tick extends the live graph with the samples counted since the last tick.
 * Every ending goes through finish(), which stops the timer, leaves the procedure and resets the
 * view.
 */
#include "ForceTestRunner.h"

#include "CommandIds.h"
#include "MainFrame.h"
#include "OperatorPrompts.h"
#include "PerformDlg.h"
#include "ThalvimorView.h"

#include "core/Workspace.h"

#include <QDialog>

#include <algorithm>
#include <ctime>

namespace qv::app {

using State = procedures::ForceTestProcedure::State;

ForceTestRunner::ForceTestRunner(
    core::Workspace& workspace, link::UnitLink& link, CMainFrame& frame, OperatorPrompts& prompts)
    : ws_(workspace)
    , frame_(frame)
    , prompts_(prompts)
    , test_(workspace, link)
{
    // The timeout is routed through onCommand like a button, so command states are refreshed after
    // every tick as well.
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, [this] { onCommand(cmd::TestTick); });
    connect(&frame_, &CMainFrame::barCommand, this, &ForceTestRunner::onCommand);
}

ForceTestRunner::~ForceTestRunner()
{
    // never leave the reader recording into the workspace
    test_.stop();
    test_.exit();
}

void ForceTestRunner::perform()
{
    // A prepared test holds nothing yet; it ends before the new one.
    if (active())
        endWithoutSaving();
    frame_.askToSaveFirst();
    CPerformDlg dialog(ws_.settings.currentCalibration, prompts_, &frame_);
    if (dialog.exec() != QDialog::Accepted)
        return;

    CThalvimorView& view = *frame_.view();
    view.resetView();
    view.selectLiveAttempt(0);
    // The procedure gets the current time in seconds as a 32-bit value; a false result is reported
    // as the communication error, and the test bar is then never shown.
    if (!test_.perform(static_cast<int32_t>(std::time(nullptr)))) {
        prompts_.message(QString::fromLatin1(procedures::kCommunicationError));
        frame_.updateCommandStates();
        return;
    }
    frame_.showDialogBar(bar::Test);
    showButtons();
    frame_.forgetLastFilePath();
    view.beginLiveGraph(DisplayMode::LiveForceTest, core::Force, core::Speed,
        ws_.settings.currentCalibration.testTime * 1000);
    frame_.updateCommandStates();
}

void ForceTestRunner::onCommand(int id)
{
    switch (id) {
    case cmd::Start:
        start();
        break;
    case cmd::Stop:
        stop();
        break;
    case cmd::Ignore:
        ignore();
        break;
    case cmd::ExitTest:
        exit();
        break;
    case cmd::TestTick:
        tick();
        break;
    default:
        return;
    }
    frame_.updateCommandStates();
}

void ForceTestRunner::start()
{
    if (!test_.start())
        return;
    frame_.view()->selectLiveAttempt(test_.selectedAttempt());
    frame_.view()->setLiveRecording(true);
    timer_.start();
    showButtons();
    frame_.view()->redrawLiveGraph();
}

void ForceTestRunner::tick()
{
    if (test_.state() != State::Recording)
        return;
    const int32_t attempt = test_.selectedAttempt();
    // drawn is the last sample already complete before this tick, never below 0; with 5 samples
    // counted, the graph is extended from 4 up to the new count minus one.
    const int32_t drawn = std::max(ws_.record.sampleCount[std::size_t(attempt)] - 1, 0);
    const bool stopped = test_.tick();
    // samples below the reader's count are complete
    frame_.view()->extendLiveGraph(drawn, ws_.record.sampleCount[std::size_t(attempt)] - 1);
    if (stopped)
        stop();
}

void ForceTestRunner::stop()
{
    if (test_.state() != State::Recording)
        return;
    test_.stop();
    timer_.stop();
    frame_.view()->setLiveRecording(false);
    showButtons();
    frame_.view()->redrawLiveGraph();
}

void ForceTestRunner::ignore()
{
    if (!test_.canIgnore())
        return;
    test_.ignore();
    frame_.view()->selectLiveAttempt(test_.selectedAttempt());
    showButtons();
    frame_.view()->redrawLiveGraph();
}

void ForceTestRunner::exit()
{
    // EXIT acts only while no attempt is recording; it then runs the save flow and shows the curve
    // graph of the held attempts.
    if (test_.state() != State::Prepared && test_.state() != State::BetweenAttempts)
        return;
    finish();
    frame_.saveMeasurement();
    frame_.view()->showCurveGraph();
}

void ForceTestRunner::endWithoutSaving()
{
    if (test_.state() == State::Recording) {
        tick(); // keeps what arrived since the last tick
        stop();
    }
    if (active()) {
        finish();
        frame_.view()->showCurveGraph();
    }
    frame_.updateCommandStates();
}

void ForceTestRunner::finish()
{
    timer_.stop();
    test_.exit();
    frame_.view()->resetView();
}

void ForceTestRunner::showButtons()
{
    const State state = test_.state();
    // Handlers reachable by a hidden button are still guarded by their own state checks, so the
    // visibility here is not the only gate.
    const bool waiting = state == State::Prepared || state == State::BetweenAttempts;
    // ten attempts held: no START, only EXIT (or IGNORE to free a slot)
    frame_.showBarControl(cmd::Start, waiting && test_.canStart());
    frame_.showBarControl(cmd::Stop, state == State::Recording);
    frame_.showBarControl(cmd::ExitTest, waiting);
    frame_.showBarControl(cmd::Ignore, state == State::BetweenAttempts && test_.canIgnore());
}

} // namespace qv::app
