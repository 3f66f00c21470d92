#include "Startup.h"

#include "SubjectRegister.h"

#include <QSettings>

namespace qv::app {

StartupContext prepareStartup(const QString& executableDirectory, const QStringList& arguments)
{
    StartupContext context;
    context.paths = core::programPathsFor(executableDirectory.toStdString());

    std::vector<std::string> args;
    for (qsizetype i = 1; i < arguments.size(); ++i)
        args.push_back(arguments[i].toStdString());
    context.commandLine = core::parseCommandLine(args);
    return context;
}

void startSubjectRegister(
    SubjectRegister& subjects, const StartupContext& startup, core::SubjectDetails& details)
{
    const std::string root = startup.paths.registerRoot.string();
    subjects.initialise(root, "QUORVALENTA");
    if (startup.commandLine.firstPart.empty())
        return;
    subjects.selectByPath(root + "/" + startup.commandLine.firstPart);
    if (subjects.hasValidSubject())
        subjects.fillDetails(details);
}

bool useSubjectRegister()
{
    return QSettings().value(QStringLiteral("useSubjectRegister"), true).toBool();
}

} // namespace qv::app
