// A program that records on the simulated unit and is killed while it does:
// recording_child RECOVERY_FILE EXPECTED_FILE records two attempts of 1 s,
// writes each attempt's count and sample sums to EXPECTED_FILE, says
// "ready" and records a third attempt until it is killed.
#include "SimulatedFrame.h"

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
    SimulatedFrame f(QString::fromLocal8Bit(argv[1]).toStdString());
    f.perform(QStringLiteral("1"), QStringLiteral("0"));
    for (int attempt = 0; attempt < 2; ++attempt) {
        f.click(cmd::Start);
        for (int wait = 0; wait < 1000 && !f.shownButtons().contains(cmd::Ignore); ++wait)
            QTest::qWait(10);
    }
    QTest::qWait(200); // the recovery file follows the second STOP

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
    std::printf("ready\n");
    std::fflush(stdout);
    return QApplication::exec();
}
