#include "CommandLineFile.h"
#include "KadrixSubjectRegister.h"
#include "MainFrame.h"
#include "MeasuringUnit.h"
#include "MessageBoxReporter.h"
#include "SignalQuit.h"
#include "Startup.h"

#include "core/CalibrationFile.h"
#include "core/Workspace.h"

#include <QApplication>
#include <QSettings>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <memory>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvalenta"));
    QApplication::setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));

    qv::app::SignalQuit signalQuit;
    // Past a file-size limit a save must fail with EFBIG and be reported,
    // not end the program and the recording it holds.
    std::signal(SIGXFSZ, SIG_IGN);
    auto workspace = std::make_unique<qv::core::Workspace>();
    const qv::app::StartupContext startup
        = qv::app::prepareStartup(QApplication::applicationDirPath(), QApplication::arguments());

    qv::app::MessageBoxReporter reporter;
    qv::core::ReadCalibrationFile(startup.paths.calibrationPath, workspace->settings, reporter);

    // Numbers shown to the operator use the user's decimal mark.
    std::setlocale(LC_NUMERIC, "");

    // The subject register shows its splash window while it reads the
    // clubs and subjects, then selects the subject named on the command line.
    qv::app::KadrixSubjectRegister kadrixRegister;
    qv::app::SubjectRegister* subjects = qv::app::useSubjectRegister() ? &kadrixRegister : nullptr;
    if (subjects)
        qv::app::startSubjectRegister(*subjects, startup, workspace->subjectDetails);

    qv::core::ensureDataDirectory(startup.paths.dataDirectory);

    // The option wins over the environment, which wins over the stored setting.
    const char* unitVariable = std::getenv("QUORVALENTA_UNIT");
    const QString unitSetting
        = QSettings().value(QStringLiteral("unit"), QStringLiteral("auto")).toString();
    const qv::app::MeasuringUnit unit = qv::app::openMeasuringUnit(*workspace,
        qv::core::optionValue(startup.commandLine.ownOptions, "unit"),
        unitVariable ? unitVariable : "", unitSetting.toStdString(), reporter);

    int code = 0;
    if (!signalQuit.requested()) {
        qv::app::FrameContext context;
        context.dataDirectory = startup.paths.dataDirectory;
        context.initialFileName = startup.commandLine.initialFileName;
        context.subjectRegister = subjects;
        context.unitLink = unit.link.get();
        context.simulatedUnit = unit.simulator != nullptr;
        context.simulator = unit.simulator;
        context.calibrationPath = startup.paths.calibrationPath;
        context.recoveryPath = startup.paths.recoveryPath;
        qv::app::CMainFrame frame(*workspace, context);
        frame.show();
        frame.offerRecovery();
        // A measurement named on the command line (a double click on it in the
        // file manager) opens once the window is up.
        qv::app::openCommandLineFile(frame, QApplication::arguments());
        code = QApplication::exec();
    }

    qv::core::WriteCalibrationFile(startup.paths.calibrationPath, workspace->settings);
    return code;
}
