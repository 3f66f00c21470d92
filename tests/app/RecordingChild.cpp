// A program that records on the simulated unit and is killed while it does:
// recording_child RECOVERY_FILE EXPECTED_FILE records two attempts of 1 s,
// writes each attempt's count and sample sums to EXPECTED_FILE, starts a
// third attempt, says "ready" once it holds samples and records until it is
// killed.
#include "SimulatedFrame.h"

#include "results/MeasurementFile.h"

#include <QFile>
#include <QTextStream>

#include <cstdio>

using namespace qv::app;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: recording_child RECOVERY_FILE EXPECTED_FILE\n");
        return 2;
    }
    const std::string recovery = QString::fromLocal8Bit(argv[1]).toStdString();
    SimulatedFrame f(recovery);
    f.perform(QStringLiteral("1"), QStringLiteral("0"));
    for (int attempt = 0; attempt < 2; ++attempt) {
        f.click(cmd::Start);
        if (!QTest::qWaitFor([&] { return f.shownButtons().contains(cmd::Ignore); }, 30000))
            return 1;
    }
    // the recovery file follows the second STOP
    const auto keptAttempts = [&recovery] {
        qv::core::Workspace kept;
        ScriptedPrompts quiet;
        return qv::results::MeasurementFileReader().read(recovery, kept, quiet)
            ? kept.record.attemptCount.load()
            : 0;
    };
    if (!QTest::qWaitFor([&] { return keptAttempts() == 2; }, 30000))
        return 1;

    QFile expected(QString::fromLocal8Bit(argv[2]));
    if (!expected.open(QIODevice::WriteOnly))
        return 1;
    QTextStream out(&expected);
    for (int a = 0; a < 2; ++a) {
        const int32_t n = f.ws->record.sampleCount[std::size_t(a)];
        long long force = 0;
        long long speed = 0;
        for (int32_t i = 0; i <= n; ++i) {
            force += f.ws->record.samples.force(a)[i];
            speed += f.ws->record.samples.speed(a)[i];
        }
        out << n << ' ' << force << ' ' << speed << '\n';
    }
    out.flush();
    expected.close();

    f.unit->setTimeScale(0.1); // the third attempt outlasts the program
    f.click(cmd::Start);
    if (!QTest::qWaitFor([&] { return f.ws->testControl.storedCount.load() > 0; }, 30000))
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    return QApplication::exec();
}
