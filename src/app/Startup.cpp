/*
 * Start-up steps that run before the main window exists: work out the program paths, parse the
 * command line, start the subject register on its root, and read whether a register is used at
 * all.
 */
#include "Startup.h"

#include "CommandLineFile.h"
#include "SubjectRegister.h"

#include <QSettings>

namespace qv::app {

StartupContext prepareStartup(const QString& executableDirectory, const QStringList& arguments)
{
    StartupContext context;
    context.paths = core::programPathsFor(executableDirectory.toStdString());

    // A double-clicked measurement is a file to open, never a subject folder
    // and a name to save under (its path may hold blanks, too).
    const bool fileToOpen = measurementFileArgument(arguments).has_value();
    std::vector<std::string> args;
    // Index 0 is the program name and is skipped. When a measurement file is being opened, only
    // arguments starting with -- pass, so `prog file.x --log` parses as just `--log`.
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (!fileToOpen || arguments[i].startsWith(QLatin1String("--")))
            args.push_back(arguments[i].toStdString());
    context.commandLine = core::parseCommandLine(args);
    return context;
}

std::string startSubjectRegister(
    SubjectRegister& subjects, const StartupContext& startup, core::SubjectDetails& details)
{
    const std::string root = startup.paths.registerRoot.string();
    subjects.initialise(root, "QUORVALENTA");
    const std::string& folder = startup.commandLine.firstPart;
    // If no folder is named, nothing is selected here, and that is not an error.
    if (folder.empty())
        return {};
    subjects.selectByPath(root + "/" + folder);
    if (!subjects.hasValidSubject())
        return "No subject folder '" + folder + "' in the register";
    subjects.fillDetails(details);
    return {};
}

bool useSubjectRegister()
{
    return QSettings().value(QStringLiteral("useSubjectRegister"), true).toBool();
}

} // namespace qv::app
