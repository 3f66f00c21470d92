// Runs a force test on the simulated unit with the athlete screen on and
// targets set, and saves the athlete screen as athlete-live.png while an
// attempt records and athlete-between.png after it:
// athlete_shot OUTPUT_DIR [WIDTHxHEIGHT] (run under a display).
#include "ShotSize.h"
#include "SimulatedFrame.h"

#include "support/SettingsSandbox.h"

#include "app/AthleteWindow.h"
#include "app/TargetsDlg.h"

#include <QAction>
#include <QDir>

#include <cstdio>

using namespace qv::app;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: athlete_shot OUTPUT_DIR [WIDTHxHEIGHT]\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());
    const SettingsSandbox settings;
    qv::analysis::Targets targets;
    targets.peak = { 0.75, 0.95 };
    targets.peakPerWeight = true;
    targets.strokeRate = { 75.0, 90.0 };
    targets.asymmetry = { std::nullopt, 10.0 };
    storeTargets(targets);

    SimulatedFrame f;
    f.ws->subjectDetails.weight = 75;
    f.ws->settings.currentCalibration = { 148.0f, 0.981f, 20, 50, 6000.0f }; // the unit's own
    f.unit->setLeftStronger(0.105);
    f.unit->setTimeScale(2.0);
    f.frame->commandAction(cmd::AthleteScreen)->setChecked(true);
    auto* screen = f.frame->findChild<AthleteWindow*>();
    screen->resize(shotSize(argc, argv, QSize(1280, 720)));
    if (!QTest::qWaitForWindowExposed(screen))
        return 1;
    f.perform(QStringLiteral("20"), QStringLiteral("50"));
    f.click(cmd::Start);
    // twelve of the twenty seconds, some pushes shown
    if (!QTest::qWaitFor([&] { return f.ws->testControl.storedCount.load() >= 12000; }, 30000))
        return 1;
    QTest::qWait(50);
    bool saved = screen->grab().save(out.filePath(QStringLiteral("athlete-live.png")));
    if (!QTest::qWaitFor([&] { return f.shownButtons().contains(cmd::Ignore); }, 30000))
        return 1;
    QTest::qWait(300);
    saved = screen->grab().save(out.filePath(QStringLiteral("athlete-between.png"))) && saved;
    f.prompts.fileNames.push_back(f.dir.filePath(QStringLiteral("athlete.qvd")));
    f.click(cmd::ExitTest);
    return saved ? 0 : 1;
}
