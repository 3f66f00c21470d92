// Runs a force test on the simulated unit in the main window (Perform with
// 10 s and 50 N, START) and saves the window as live.png in the given folder
// while the attempt is being recorded.
#include "SimulatedFrame.h"

#include <QDir>

#include <cstdio>

using namespace qv::app;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: live_shot OUTPUT_DIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());

    SimulatedFrame f;
    f.unit->setTimeScale(5.0); // a tick draws half a second
    f.frame->resize(1040, 620);
    if (!QTest::qWaitForWindowExposed(f.frame.get()))
        return 1;
    f.perform(QStringLiteral("10"), QStringLiteral("50"));
    if (!f.shownButtons().contains(cmd::Start))
        return 1;
    f.click(cmd::Start);
    // six of the ten seconds drawn
    if (!QTest::qWaitFor([&] { return f.ws->record.sampleCount[0] >= 6000; }, 30000))
        return 1;
    const bool saved = f.frame->grab().save(out.filePath(QStringLiteral("live.png")));
    f.prompts.answers.push_back(false);
    f.frame->close();
    return saved && f.prompts.messages.isEmpty() ? 0 : 1;
}
