// Pictures of the calibration, check and power dialogs and of the simulated
// unit's panel, on the simulated unit: dialog_shots OUTPUT_DIR writes
// calibration.png, check.png, power.png and simulator.png (run under a
// display, e.g. xvfb-run).
#include "app/CalibDlg.h"
#include "app/CheckDlg.h"
#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "app/MeasuringUnit.h"
#include "app/ScriptedPrompts.h"
#include "app/WeightDlg.h"

#include "core/Workspace.h"
#include "link/SimulatedUnit.h"
#include "link/UnitLink.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

using namespace qv::app;

namespace {

// Runs `command`; once its dialog is up, `drive` plays the operator and
// saves the picture.
void shoot(CMainFrame& frame, int command, const std::function<void(QDialog&)>& drive)
{
    QTimer::singleShot(200, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            drive(*dialog);
    });
    frame.runCommand(command);
}

void click(QWidget* control)
{
    if (auto* button = qobject_cast<QPushButton*>(control))
        button->click();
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

    QTemporaryDir data;
    auto ws = std::make_unique<qv::core::Workspace>();
    ScriptedPrompts prompts;
    MeasuringUnit unit = openMeasuringUnit(*ws, "simulator", {}, {}, prompts);
    const qv::link::TrueCalibration& truth = unit.simulator->trueCalibration();
    FrameContext context;
    context.dataDirectory = data.path().toStdString();
    context.calibrationPath = data.filePath(QStringLiteral("quorvalenta.cfg")).toStdString();
    context.prompts = &prompts;
    context.unitLink = unit.link.get();
    context.simulatedUnit = true;
    context.simulator = unit.simulator;
    CMainFrame frame(*ws, context);
    frame.resize(1040, 640);
    frame.show();
    if (!QTest::qWaitForWindowExposed(&frame))
        return 1;
    bool saved = frame.grab().save(out.filePath(QStringLiteral("simulator.png")));

    unit.simulator->setStrokes(0.0, 0.0);
    unit.simulator->setSpeed(0.0);
    shoot(frame, cmd::Calibration, [&](QDialog& dialog) {
        auto& calibration = static_cast<CCalibDlg&>(dialog);
        click(calibration.control(CCalibDlg::kOffsetGoId));
        QTest::qWait(300);
        saved = dialog.grab().save(out.filePath(QStringLiteral("calibration.png"))) && saved;
        dialog.accept();
    });

    ws->settings.currentCalibration = { float(truth.forceOffset), float(truth.newtonsPerUnit), 10,
        50, float(truth.speedFactor) };
    unit.simulator->setWeight(70.0);
    unit.simulator->setSpeed(18.0);
    shoot(frame, cmd::Check, [&](QDialog& dialog) {
        QTest::qWait(500);
        saved = dialog.grab().save(out.filePath(QStringLiteral("check.png"))) && saved;
        dialog.accept();
    });

    shoot(frame, cmd::PowerPerform, [&](QDialog& dialog) {
        click(static_cast<CWeightDlg&>(dialog).control(CWeightDlg::kGoId));
        QTest::qWait(1000);
        saved = dialog.grab().save(out.filePath(QStringLiteral("power.png"))) && saved;
        dialog.reject();
    });
    prompts.answers.push_back(false);
    frame.close();
    return saved && prompts.messages.isEmpty() ? 0 : 1;
}
