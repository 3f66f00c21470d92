// Pictures of the calibration, check and power dialogs and of the simulated
// unit's panel, on the simulated unit: dialog_shots OUTPUT_DIR writes
// calibration.png, check.png, power.png and simulator.png (run under a
// display, e.g. xvfb-run).
#include "OperatorHands.h"
#include "SimulatedFrame.h"

#include "app/CalibDlg.h"
#include "app/CheckDlg.h"
#include "app/WeightDlg.h"

#include <QDir>

#include <cstdio>

using namespace qv::app;
using namespace qv::app::hands;

namespace {

// Polls the control's text for up to 10 s, since the simulated unit updates it only after some
// time.
bool showsText(QWidget* control, const QString& expected)
{
    return QTest::qWaitFor([&] { return text(control) == expected; }, 10000);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: dialog_shots OUTPUT_DIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());

    SimulatedFrame f;
    f.frame->resize(1040, 640);
    // The frame must be exposed before any grab, or the pictures would be empty.
    if (!QTest::qWaitForWindowExposed(f.frame.get()))
        return 1;
    const auto shot = [&out](QWidget* window, const char* name) {
        return window->grab().save(out.filePath(QString::fromLatin1(name)));
    };
    SimulatorPanel* panel = f.frame->simulatorPanel();
    // The chain stops at the first failure; a missing panel leaves saved false, and later steps
    // still run.
    bool saved = panel && QTest::qWaitForWindowExposed(panel) && shot(panel, "simulator.png");

    // each dialog is closed once its picture is taken
    f.unit->setStrokes(0.0, 0.0);
    f.unit->setSpeed(0.0);
    // Each later step writes saved from inside the callback and again combines it with
    // runWithDialog's result, so one failure anywhere makes the exit code 1.
    saved = runWithDialog(*f.frame, cmd::Calibration, [&] {
        auto* d = activeDialog<CCalibDlg>();
        saved = d && click(d->control(CCalibDlg::kOffsetGoId))
            && showsText(d->control(CCalibDlg::kOffsetStatusId), QStringLiteral("Done"))
            && shot(d, "calibration.png") && saved;
    }) && saved;

    const qv::link::TrueCalibration& truth = f.unit->trueCalibration();
    // The calibration is taken from the simulated unit's true values, so the check dialog's speed
    // field can read 18.
    f.ws->settings.currentCalibration = { float(truth.forceOffset), float(truth.newtonsPerUnit), 10,
        50, float(truth.speedFactor) };
    f.unit->setWeight(70.0);
    f.unit->setSpeed(18.0);
    saved = runWithDialog(*f.frame, cmd::Check, [&] {
        auto* d = activeDialog<CCheckDlg>();
        saved = d && showsText(d->field(CCheckDlg::kSpeedId), QStringLiteral("    18"))
            && shot(d, "check.png") && saved;
    }) && saved;

    saved = runWithDialog(*f.frame, cmd::PowerPerform, [&] {
        auto* d = activeDialog<CWeightDlg>();
        saved = d && click(d->control(CWeightDlg::kGoId))
            && showsText(d->control(CWeightDlg::kStatusId), QStringLiteral("Done"))
            && shot(d, "power.png") && saved;
    }) && saved;
    // Queues a false answer for a prompt that closing the frame may raise.
    f.prompts.answers.push_back(false);
    f.frame->close();
    // Exits 0 only when every picture was saved and no message was shown.
    return saved && f.prompts.messages.isEmpty() ? 0 : 1;
}
