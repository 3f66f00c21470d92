#include "TestRunner.h"

#include "CommandIds.h"
#include "MainFrame.h"
#include "OperatorPrompts.h"
#include "PerformDlg.h"
#include "ThalvimorView.h"
#include "WeightDlg.h"

#include "core/Workspace.h"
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

int32_t now()
{
    return static_cast<int32_t>(std::time(nullptr));
}

} // namespace

TestRunner::TestRunner(
    core::Workspace& workspace, link::UnitLink& link, CMainFrame& frame, OperatorPrompts& prompts)
    : ws_(workspace)
    , link_(link)
    , frame_(frame)
    , prompts_(prompts)
    , forceTest_(workspace, link)
    , powerTest_(workspace, link)
{
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, [this] { onCommand(cmd::TestTick); });
    connect(&frame_, &CMainFrame::barCommand, this, &TestRunner::onCommand);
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
    frame_.askToSaveFirst();
    CPerformDlg dialog(ws_.settings.currentCalibration, prompts_, &frame_);
    if (dialog.exec() != QDialog::Accepted)
        return;

    CThalvimorView& view = *frame_.view();
    view.resetView();
    view.selectLiveAttempt(0);
    test_ = &forceTest_;
    if (!forceTest_.perform(now())) {
        prompts_.message(communicationError());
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

void TestRunner::powerPerform()
{
    endWithoutSaving();
    frame_.askToSaveFirst();
    {
        CWeightDlg dialog(ws_, link_, prompts_, &frame_);
        if (dialog.exec() != QDialog::Accepted)
            return;
    }

    CThalvimorView& view = *frame_.view();
    view.resetView();
    view.selectLiveAttempt(0);
    test_ = &powerTest_;
    if (!powerTest_.perform(now())) {
        prompts_.message(communicationError());
        frame_.updateCommandStates();
        return;
    }
    timer_.start();
    frame_.showDialogBar(bar::Test);
    showButtons();
    frame_.forgetLastFilePath();
    view.setLiveRecording(true);
    view.beginLiveGraph(DisplayMode::LivePowerTest, core::Force, core::Force,
        procedures::PowerTestProcedure::attemptLength(ws_.settings.powerTestTime));
    frame_.updateCommandStates();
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
        return;
    }
    frame_.updateCommandStates();
}

void TestRunner::start()
{
    if (!test_->start())
        return;
    frame_.view()->selectLiveAttempt(test_->selectedAttempt());
    frame_.view()->setLiveRecording(true);
    timer_.start();
    showButtons();
    frame_.view()->redrawLiveGraph();
}

void TestRunner::tick()
{
    if (test_->state() != State::Recording)
        return;
    const int32_t attempt = test_->selectedAttempt();
    const int32_t drawn = std::max(ws_.record.sampleCount[std::size_t(attempt)] - 1, 0);
    const bool stopDue = test_->tick();
    // samples below the reader's count are complete
    frame_.view()->extendLiveGraph(drawn, ws_.record.sampleCount[std::size_t(attempt)] - 1);
    if (!stopDue)
        return;
    stop();
    if (test_->unitFailed())
        prompts_.message(communicationError());
}

void TestRunner::stop()
{
    if (test_->state() != State::Recording)
        return;
    test_->stop();
    timer_.stop();
    frame_.view()->setLiveRecording(false);
    showButtons();
    frame_.view()->redrawLiveGraph();
    keepRecording();
}

void TestRunner::keepRecording()
{
    // after the tick that ran STOP, never inside one
    QTimer::singleShot(0, this, [this] {
        if (active() && test_->state() != State::Recording)
            frame_.recovery().keep(results::attemptsHeld(ws_.record));
    });
}

void TestRunner::ignore()
{
    if (!test_->canIgnore())
        return;
    test_->ignore();
    frame_.view()->selectLiveAttempt(test_->selectedAttempt());
    showButtons();
    frame_.view()->redrawLiveGraph();
    keepRecording();
}

void TestRunner::exit()
{
    if (!test_->canExit())
        return;
    finish();
    frame_.saveMeasurement();
    frame_.view()->showCurveGraph();
}

void TestRunner::endWithoutSaving()
{
    if (test_->state() == State::Recording) {
        tick(); // keeps what arrived since the last tick
        stop();
    }
    if (active()) {
        finish();
        frame_.view()->showCurveGraph();
    }
    frame_.updateCommandStates();
}

void TestRunner::finish()
{
    timer_.stop();
    test_->exit();
    if (ws_.record.dataSaved == 0)
        frame_.recovery().keep(ws_.record.attemptCount.load());
    frame_.view()->setLiveRecording(false);
    frame_.view()->resetView();
    frame_.showReady();
}

void TestRunner::showButtons()
{
    const bool recording = test_->state() == State::Recording;
    // ten attempts held: no START, only EXIT (or IGNORE to free a slot)
    frame_.showBarControl(cmd::Start, test_->canStart());
    frame_.showBarControl(cmd::Stop, recording && !test_->canExit());
    frame_.showBarControl(cmd::ExitTest, test_->canExit());
    frame_.showBarControl(
        cmd::Ignore, test_->state() == State::BetweenAttempts && test_->canIgnore());
}

} // namespace qv::app
