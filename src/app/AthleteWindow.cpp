/*
 * Follows the running test for the athlete screen. A timer calls follow, which reads the runner's
 * phase and the workspace's published sample count, feeds new samples to a LivePushes for the
 * attempt and asks for repaints. paintEvent builds an AthleteState from that state, turns it into
 * content with the current targets, draws it and keeps the result for shown. Showing the window
 * resets it and starts the timer; hiding it stops the timer. place and the context menu choose,
 * and remember, the screen the window fills.
 */
#include "AthleteWindow.h"

#include "MainFrame.h"
#include "PushMarks.h"
#include "TargetsDlg.h"
#include "TestRunner.h"
#include "ThalvimorView.h"

#include "core/Workspace.h"
#include "results/SignalConversion.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QSettings>

#include <algorithm>
#include <cmath>

namespace qv::app {

namespace {

// QSettings key holding the name of the screen chosen for the window.
const QString kScreenKey = QStringLiteral("athleteScreen/screen");

using State = procedures::AttemptProcedure::State;

} // namespace

AthleteWindow::AthleteWindow(
    const core::Workspace& workspace, const CMainFrame& frame, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , ws_(workspace)
    , frame_(frame)
    , targets_(storedTargets())
{
    setWindowTitle(QStringLiteral("Athlete screen - Quorvalenta"));
    setObjectName(QStringLiteral("athleteScreen"));
    // The screen paints every pixel of its rect, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(960, 540);
    // A precise timer keeps the frame-length interval used while recording.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &AthleteWindow::follow);
}

AthleteWindow::~AthleteWindow() = default;

void AthleteWindow::setTargets(const analysis::Targets& targets)
{
    targets_ = targets;
    update();
}

// Maps the procedure's state onto the screen's phase. An inactive runner and an Idle test both
// read as NoTest.
AthletePhase AthleteWindow::phaseNow() const
{
    const TestRunner& runner = frame_.testRunner();
    if (!runner.active())
        return AthletePhase::NoTest;
    switch (runner.test().state()) {
    case State::Recording:
        return AthletePhase::Recording;
    case State::BetweenAttempts:
        return AthletePhase::BetweenAttempts;
    case State::Prepared:
        return AthletePhase::Prepared;
    case State::Idle:
        break;
    }
    return AthletePhase::NoTest;
}

// One display frame, at least 1 ms: 60 Hz gives floor(16.67) = 16 ms and 144 Hz gives 6 ms.
// Without a screen it assumes 60 Hz, and any rate below 1 is taken as 1.
int AthleteWindow::frameIntervalMs() const
{
    const double rate = screen() ? screen()->refreshRate() : 60.0;
    return std::max(1, int(std::floor(1000.0 / std::max(rate, 1.0))));
}

// Each attempt gets a fresh detector using the view's push-mark detection settings. seen_ restarts
// at zero so that every sample is fed.
void AthleteWindow::startAttempt(int32_t attempt)
{
    live_ = std::make_unique<analysis::LivePushes>(
        ws_, attempt, frame_.view()->pushMarks().detection());
    attempt_ = attempt;
    seen_ = 0;
}

void AthleteWindow::follow()
{
    const AthletePhase phase = phaseNow();
    const int32_t selected = frame_.testRunner().test().selectedAttempt();
    if (phase == AthletePhase::Recording) {
        // Entering recording, or a change of selected attempt while recording, starts over with a
        // new detector and a full repaint.
        if (phase_ != AthletePhase::Recording || selected != attempt_) {
            startAttempt(selected);
            update();
        }
        // The acquire load pairs with the reader's publishing, so samples up to this count can be
        // read.
        const int32_t stored = ws_.testControl.storedCount.load(std::memory_order_acquire);
        if (stored != seen_) {
            seen_ = stored;
            // the figures' large digits are drawn only when a push ends
            if (live_->update(stored) > 0)
                update();
            else
                update(render::athleteLiveRect(rect()));
        }
    } else {
        if (phase_ == AthletePhase::Recording && live_) {
            // STOP has fixed the attempt's count: the push going on is cut there
            seen_ = ws_.record.sampleCount[std::size_t(attempt_)];
            live_->finish(seen_);
        }
        // a new test, or IGNORE took the attempt back: nothing of it is shown
        bool changed = live_ && (phase != AthletePhase::BetweenAttempts || selected != attempt_);
        if (changed)
            live_.reset();
        // between attempts the one held last (after IGNORE, or for a window
        // opened then), its pushes found at once
        if (phase == AthletePhase::BetweenAttempts && !live_ && selected >= 0
            && selected < core::kMaxAttempts && selected <= ws_.record.attemptCount.load()
            && ws_.record.sampleCount[std::size_t(selected)] > 0) {
            startAttempt(selected);
            seen_ = ws_.record.sampleCount[std::size_t(selected)];
            live_->finish(seen_);
            changed = true;
        }
        // Repaints on a phase change, on the first tick after recording, or when the attempt shown
        // changed.
        if (phase != phase_ || phase_ == AthletePhase::Recording || changed)
            update();
    }
    phase_ = phase;
    // Uses frame-length ticks only while recording, and kIdleIntervalMs otherwise.
    const int interval = phase == AthletePhase::Recording ? frameIntervalMs() : kIdleIntervalMs;
    if (timer_.interval() != interval)
        timer_.setInterval(interval);
}

AthleteState AthleteWindow::state()
{
    AthleteState s;
    s.phase = phase_;
    if (phase_ == AthletePhase::NoTest)
        return s;
    s.attempt = frame_.testRunner().test().selectedAttempt();
    s.attemptLength = ws_.testControl.budget;
    // Outside NoTest, no detector means the screen shows the prepared heading for the selected
    // attempt.
    if (!live_) {
        s.phase = AthletePhase::Prepared; // waiting for the next START
        return s;
    }
    s.attempt = attempt_;
    s.samples = seen_;
    // Waits for the start force only before the first sample, and only while the unit's trigger is
    // armed.
    s.waitingForStartForce = phase_ == AthletePhase::Recording && seen_ == 0
        && ws_.testControl.triggerArmed.load(std::memory_order_relaxed) == 1;
    s.pushes = live_->pushes();
    s.figures = &live_->figures();
    // The trace holds at most the last kTraceSamples samples: at seen_ 7000 it covers samples 2000
    // to 6999.
    const int32_t from = std::max(0, seen_ - kTraceSamples);
    trace_.resize(std::size_t(seen_ - from));
    results::convertSamples(ws_.record, attempt_, core::Quantity::Force, from, trace_);
    // s.trace views trace_, so it holds only until the next call to state.
    s.trace = trace_;
    return s;
}

void AthleteWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const AthleteState now = state();
    shown_ = athleteContent(now, targets_);
    shown_.traceSamples = kTraceSamples;
    // The trace's scale follows the force graph's axis maximum, with 2000 used when that maximum
    // is not positive.
    const int32_t top = ws_.settings.graphSettings.axisMax[core::Force];
    shown_.traceTop = top > 0 ? top : 2000.0;
    render::drawAthleteScreen(painter, rect(), shown_);
    painter.end();
    emit painted(now.samples, qsizetype(now.pushes.size()));
}

void AthleteWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Clearing the phase and the detector makes follow treat the test as new and rebuild it from
    // the stored samples.
    phase_ = AthletePhase::NoTest;
    live_.reset();
    follow();
    timer_.start();
    emit visibilityChanged(true);
}

void AthleteWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // nothing to follow while nobody sees it
    timer_.stop();
    emit visibilityChanged(false);
}

void AthleteWindow::place()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    // With fewer than two screens, the window is an ordinary one.
    if (screens.size() < 2) {
        showNormal();
        return;
    }
    const QString name = QSettings().value(kScreenKey).toString();
    QScreen* chosen = nullptr;
    // Matches the remembered screen by name; when several share the name, the last one wins.
    for (QScreen* s : screens)
        if (s->name() == name)
            chosen = s;
    if (!chosen) // the first screen beside the operator's
        for (QScreen* s : screens)
            if (!chosen && s != frame_.screen())
                chosen = s;
    // The window is moved to the screen's geometry before it goes full screen there.
    setScreen(chosen);
    setGeometry(chosen->geometry());
    showFullScreen();
}

void AthleteWindow::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    const QString current = QSettings().value(kScreenKey).toString();
    // Adds one checkable item per screen, with the remembered one checked. Choosing an item stores
    // its name and places the window again.
    for (QScreen* s : QGuiApplication::screens()) {
        QAction* item = menu.addAction(QStringLiteral("Show on %1").arg(s->name()));
        item->setCheckable(true);
        item->setChecked(s->name() == current);
        connect(item, &QAction::triggered, this, [this, name = s->name()] {
            QSettings().setValue(kScreenKey, name);
            place();
        });
    }
    menu.exec(event->globalPos());
}

} // namespace qv::app
