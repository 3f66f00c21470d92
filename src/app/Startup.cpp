#include "Startup.h"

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

} // namespace qv::app
