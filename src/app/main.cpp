#include "Program.h"
#include "SignalQuit.h"

#include <QApplication>

#include <csignal>
#include <cstdlib>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvalenta"));
    QApplication::setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));

    qv::app::SignalQuit signalQuit;
    // Past a file-size limit a save must fail with EFBIG and be reported,
    // not end the program and the recording it holds.
    std::signal(SIGXFSZ, SIG_IGN);

    qv::app::Program program(QApplication::applicationDirPath(), QApplication::arguments());
    // A signal while a box waits: the usual end, and nothing of the
    // interrupted flow runs on (the recording stays in the recovery file).
    signalQuit.setEndNow([&program] {
        program.end();
        std::_Exit(0);
    });
    int code = 0;
    if (!signalQuit.requested()) {
        program.showFrame();
        signalQuit.mainLoopStarts();
        code = QApplication::exec();
    }
    program.end();
    return code;
}
