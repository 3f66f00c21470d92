#pragma once

#include "core/CommandLine.h"
#include "core/ProgramPaths.h"

#include <QStringList>

namespace qv::app {

// What start-up works out before the main window exists.
struct StartupContext {
    core::ProgramPaths paths;
    core::CommandLine commandLine;
};

// Builds the paths from the executable's directory and the environment, and
// parses the arguments after the program name.
StartupContext prepareStartup(const QString& executableDirectory, const QStringList& arguments);

} // namespace qv::app
