/*
 * Drives the force and the power test in the window. perform and powerPerform first end any
 * prepared test, ask about saving and show their set-up dialog; the procedure then tries to open
 * the unit, and beginTest shows the test bar and starts the live graph. After that, the bar's
 * buttons and the 100 ms timer both arrive through onCommand, which dispatches to start, stop,
 * ignore, exit or tick and then refreshes the command states. test_ points at whichever procedure
 * ran last, and every step acts through it. Attempts held after STOP or IGNORE go to the recovery
 * keeper, and finish hands an unsaved record to it as well.
 */
#include "TestRunner.h"

#include "CommandIds.h"
#include "OperatorPrompts.h"
#include "PerformDlg.h"
#include "RecoveryKeeper.h"
#include "TestHost.h"
#include "ThalvimorView.h"
#include "WeightDlg.h"

#include "core/Workspace.h"
#include "link/UnitLink.h"
#include "results/NumberText.h"
#include "results/RecoveryFile.h"

#include <QDialog>

#include <algorithm>
#include <ctime>

namespace qv::app {

using State = procedures::AttemptProcedure::State;

namespace {

QString communicationError()
{
    return QString::fromLatin1(procedures::kCommunicationError);
}

// Where the running attempt is, at 1000 samples a second.
QString attemptNote(int32_t attempt, int32_t samples)
{
    // attempt is zero-based and shown from 1. A negative count is clamped to zero before dividing,
    // so the seconds are never negative.
    return QStringLiteral("Attempt %1: %2 s")
        .arg(attempt + 1)
        .arg(QString::fromStdString(results::fixedText(std::max(samples, 0) / 1000.0, 0, 1)));
}

// What "Error in communication" alone leaves out: how the unit went, where
// in the test, and that what it sent is still held.
QString unitLostNote(bool unplugged, int32_t attempt, int32_t samples)
{
    return QStringLiteral("The unit %1 in attempt %2 at %3 s. The samples recorded are kept; "
                          "START goes on with the next attempt once it is back, EXIT saves them.")
        .arg(unplugged ? QStringLiteral("was unplugged") : QStringLiteral("fell silent"))
        .arg(attempt + 1)
        .arg(QString::fromStdString(results::fixedText(std::max(samples, 0) / 1000.0, 0, 1)));
}

// Seconds since the epoch from std::time, narrowed to 32 bits, as the test's start time handed to
// the procedures.
int32_t now()
{
    return static_cast<int32_t>(std::time(nullptr));
}

} // namespace

TestRunner::TestRunner(core::Workspace& workspace, link::UnitLink& link, TestHost& host,
    CThalvimorView& view, RecoveryKeeper& recovery, OperatorPrompts& prompts)
    : ws_(workspace)
    , link_(link)
    , host_(host)
    , view_(view)
    , recovery_(recovery)
    , prompts_(prompts)
    , forceTest_(workspace, link)
    , powerTest_(workspace, link)
{
    // Each timeout goes through onCommand like a bar button, so the command states are refreshed
    // after every tick too.
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, [this] { onCommand(cmd::TestTick); });
}

TestRunner::~TestRunner()
{
    // never leave the reader recording into the workspace
    test_->stop();
    test_->exit();
}

void TestRunner::perform()
{
    // A prepared test holds nothing yet; it ends before the new one.
    endWithoutSaving();
    // The prepared test is ended before the save question, so its attempts are settled first. A
    // refusal here, or a cancelled dialog, leaves no test started.
    if (!host_.askToSaveFirst())
        return;
    CPerformDlg dialog(ws_.settings.currentCalibration, prompts_, view_.window());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // beginTest runs even when the unit did not open, so test_ and the view follow the new test;
    // only the bar is left out.
    const bool opened = forceTest_.perform(now());
    // The live window spans testTime * 1000 samples: a testTime of 10 gives a window of 10000.
    beginTest(forceTest_, opened,
        { DisplayMode::LiveForceTest, core::Force, core::Speed,
            ws_.settings.currentCalibration.testTime * 1000 });
}

void TestRunner::powerPerform()
{
    endWithoutSaving();
    if (!host_.askToSaveFirst())
        return;
    {
        // The weight dialog has its own scope, so it is destroyed before the procedure opens the
        // unit.
        CWeightDlg dialog(ws_, link_, prompts_, view_.window());
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    const bool opened = powerTest_.perform(now());
    // The power test shows force on both axes, over the attempt length derived from the power-test
    // time.
    beginTest(powerTest_, opened,
        { DisplayMode::LivePowerTest, core::Force, core::Force,
            procedures::PowerTestProcedure::attemptLength(ws_.settings.powerTestTime) });
}

void TestRunner::beginTest(
    procedures::AttemptProcedure& test, bool unitOpened, const LiveGraph& graph)
{
    test_ = &test;
    view_.resetView();
    view_.selectLiveAttempt(0);
    // Without a unit the view stays reset with no bar, and the operator sees only the message.
    if (!unitOpened) {
        prompts_.message(communicationError());
        return;
    }
    host_.showDialogBar(bar::Test);
    showButtons();
    host_.forgetLastFilePath();
    // the power test's first attempt records at once
    if (test.state() == State::Recording) {
        timer_.start();
        view_.setLiveRecording(true);
    }
    view_.beginLiveGraph(graph.mode, graph.y1, graph.y2, graph.windowEnd);
    host_.updateCommandStates();
}

void TestRunner::onCommand(int id)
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
        // Unknown ids return at once and do not refresh the command states.
        return;
    }
    host_.updateCommandStates();
}

void TestRunner::start()
{
    if (!test_->start()) {
        // Any other refusal of START stays silent.
        if (test_->unitFailed()) // still unplugged
            prompts_.message(communicationError());
        return;
    }
    // START may move the procedure to another attempt, so the view follows its selection before
    // the full redraw.
    view_.selectLiveAttempt(test_->selectedAttempt());
    view_.setLiveRecording(true);
    timer_.start();
    showButtons();
    view_.redrawLiveGraph();
}

void TestRunner::tick()
{
    if (test_->state() != State::Recording)
        return;
    const int32_t attempt = test_->selectedAttempt();
    // The last sample already drawn, one below the count before this tick. If the count goes from
    // 1200 to 1300, samples 1199 to 1299 are drawn.
    const int32_t drawn = std::max(ws_.record.sampleCount[std::size_t(attempt)] - 1, 0);
    // True when the procedure wants the attempt stopped now.
    const bool stopDue = test_->tick();
    // samples below the reader's count are complete
    const int32_t recorded = ws_.record.sampleCount[std::size_t(attempt)];
    view_.extendLiveGraph(drawn, recorded - 1);
    host_.showStatus(attemptNote(attempt, recorded));
    if (!stopDue)
        return;
    // read before STOP closes the unit
    const bool unplugged = link_.unitLost();
    stop();
    // After a normal end the status keeps the attempt note; only a failed unit replaces it with
    // where the test was lost.
    if (!test_->unitFailed())
        return;
    host_.showStatus(
        unitLostNote(unplugged, attempt, ws_.record.sampleCount[std::size_t(attempt)]));
    prompts_.message(communicationError());
}

void TestRunner::stop()
{
    // A no-op unless recording, so tick, endWithoutSaving and the bar's STOP can all call it
    // safely in any order.
    if (test_->state() != State::Recording)
        return;
    test_->stop();
    timer_.stop();
    view_.setLiveRecording(false);
    showButtons();
    view_.redrawLiveGraph();
    keepRecording();
}

void TestRunner::keepRecording()
{
    // after the tick that ran STOP, never inside one
    QTimer::singleShot(0, this, [this] {
        // The deferred call checks again, since the test may have ended, or a new attempt may be
        // recording, by the time it runs.
        if (active() && test_->state() != State::Recording)
            recovery_.keep(results::attemptsHeld(ws_.record));
    });
}

void TestRunner::ignore()
{
    if (!test_->canIgnore())
        return;
    test_->ignore();
    view_.selectLiveAttempt(test_->selectedAttempt());
    showButtons();
    view_.redrawLiveGraph();
    keepRecording();
}

void TestRunner::exit()
{
    // finish runs before the save flow, so the unit is closed and the recovery copy is kept before
    // saving is asked.
    if (!test_->canExit())
        return;
    finish();
    host_.saveMeasurement();
    view_.showCurveGraph();
}

void TestRunner::endWithoutSaving()
{
    // The tick first takes in what arrived, then STOP closes the attempt.
    if (test_->state() == State::Recording) {
        tick(); // keeps what arrived since the last tick
        stop();
    }
    // When nothing was prepared, the view is left as it is.
    if (active()) {
        finish();
        view_.showCurveGraph();
    }
}

void TestRunner::finish()
{
    timer_.stop();
    test_->exit();
    // Only an unsaved record goes to recovery, with its attempt count.
    if (ws_.record.dataSaved == 0)
        recovery_.keep(ws_.record.attemptCount.load());
    view_.setLiveRecording(false);
    view_.resetView();
    host_.showReady();
    host_.updateCommandStates();
}

void TestRunner::showButtons()
{
    const bool recording = test_->state() == State::Recording;
    // ten attempts held: no START, only EXIT (or IGNORE to free a slot)
    host_.showBarControl(cmd::Start, test_->canStart());
    // STOP is hidden once EXIT is offered, and IGNORE only appears between attempts.
    host_.showBarControl(cmd::Stop, recording && !test_->canExit());
    host_.showBarControl(cmd::ExitTest, test_->canExit());
    host_.showBarControl(
        cmd::Ignore, test_->state() == State::BetweenAttempts && test_->canIgnore());
}

} // namespace qv::app
