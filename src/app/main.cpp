#include "Program.h"
#include "SignalQuit.h"

#include <QApplication>

#include <csignal>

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
    int code = 0;
    if (!signalQuit.requested()) {
        program.showFrame();
        code = QApplication::exec();
    }
    program.end();
    return code;
}
