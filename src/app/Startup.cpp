#include "Startup.h"

#include <cstdlib>
#include <optional>

namespace qv::app {

namespace {

std::optional<std::string> environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

} // namespace

StartupContext prepareStartup(const QString& executableDirectory, const QStringList& arguments)
{
    StartupContext context;
    const auto dir = core::chooseProgramDirectory(executableDirectory.toStdString(),
        environment("QUORVALENTA_HOME"),
        core::userDataDirectory(environment("XDG_DATA_HOME"), environment("HOME")));
    context.paths = core::makeProgramPaths(dir);

    std::vector<std::string> args;
    for (qsizetype i = 1; i < arguments.size(); ++i)
        args.push_back(arguments[i].toStdString());
    context.commandLine = core::parseCommandLine(args);
    return context;
}

} // namespace qv::app
