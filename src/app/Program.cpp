#include "Program.h"

#include "CommandLineFile.h"
#include "MainFrame.h"
#include "MessageBoxReporter.h"
#include "OperatorPrompts.h"

#include "core/CalibrationFile.h"
#include "core/Workspace.h"

#include <QSettings>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace qv::app {

namespace {

// The axes of an installation that has no calibration file yet: a skating
// treadmill's belt speeds and the forces and powers of real pushes, so the
// first test is not clipped. A file's own axes always win.
constexpr core::GraphSettings kTreadmillAxes { core::Force, core::Speed, { 0, 0, 0 },
    { 2000, 30, 5000 }, { 500, 5, 1000 } };

} // namespace

Program::Program(
    const QString& executableDirectory, const QStringList& arguments, OperatorPrompts* prompts)
    : arguments_(arguments)
    , startup_(prepareStartup(executableDirectory, arguments))
    , workspace_(std::make_unique<core::Workspace>())
    , prompts_(prompts)
{
    if (!prompts_)
        messageBoxes_ = std::make_unique<MessageBoxReporter>();
    core::Reporter& reporter = prompts_ ? *prompts_ : *messageBoxes_;
    std::error_code error;
    if (!std::filesystem::exists(startup_.paths.calibrationPath, error))
        workspace_->settings.graphSettings = kTreadmillAxes;
    core::ReadCalibrationFile(startup_.paths.calibrationPath, workspace_->settings, reporter);

    // Numbers shown to the operator use the user's decimal mark.
    std::setlocale(LC_NUMERIC, "");

    // The subject register shows its splash window while it reads the
    // clubs and subjects, then selects the subject named on the command line.
    if (useSubjectRegister()) {
        subjects_ = &kadrixRegister_;
        subjectNote_ = startSubjectRegister(*subjects_, startup_, workspace_->subjectDetails);
    }

    core::ensureDataDirectory(startup_.paths.dataDirectory);

    // The option wins over the environment, which wins over the stored setting.
    const char* unitVariable = std::getenv("QUORVALENTA_UNIT");
    const QString unitSetting
        = QSettings().value(QStringLiteral("unit"), QStringLiteral("auto")).toString();
    unit_
        = openMeasuringUnit(*workspace_, core::optionValue(startup_.commandLine.ownOptions, "unit"),
            unitVariable ? unitVariable : "", unitSetting.toStdString(), reporter);
}

Program::~Program() = default;

CMainFrame& Program::showFrame()
{
    FrameContext context;
    context.dataDirectory = startup_.paths.dataDirectory;
    context.initialFileName = startup_.commandLine.initialFileName;
    context.subjectRegister = subjects_;
    context.prompts = prompts_;
    context.unitLink = unit_.link.get();
    context.simulatedUnit = unit_.simulator != nullptr;
    context.simulator = unit_.simulator;
    context.calibrationPath = startup_.paths.calibrationPath;
    context.recoveryPath = startup_.paths.recoveryPath;
    context.historyCachePath = startup_.paths.historyCachePath;
    context.subjectChosen
        = subjects_ && !startup_.commandLine.firstPart.empty() && subjectNote_.empty();
    frame_ = std::make_unique<CMainFrame>(*workspace_, context);
    frame_->show();
    // A misspelt subject is told at once, not when Save asks for one; in the
    // status bar, so an unattended start is not held up by a message box.
    if (!subjectNote_.empty())
        frame_->showStatus(QString::fromStdString(subjectNote_));
    frame_->offerRecovery();
    // A measurement named on the command line (a double click on it in the
    // file manager) opens once the window is up.
    openCommandLineFile(*frame_, arguments_);
    return *frame_;
}

void Program::end()
{
    core::WriteCalibrationFile(startup_.paths.calibrationPath, workspace_->settings);
}

} // namespace qv::app
