#pragma once

#include "core/CommandLine.h"
#include "core/ProgramPaths.h"
#include "core/SubjectDetails.h"

#include <QStringList>

#include <string>

namespace qv::app {

// What start-up works out before the main window exists.
struct StartupContext {
    core::ProgramPaths paths;
    core::CommandLine commandLine;
};

// Builds the paths from the executable's directory and the environment, and
// parses the arguments after the program name.
StartupContext prepareStartup(const QString& executableDirectory, const QStringList& arguments);

class SubjectRegister;

// Starts the register on its root and selects the subject folder named on
// the command line; a subject found there becomes the program's subject.
// Returns what the operator is told of a folder the register does not
// hold; empty otherwise.
std::string startSubjectRegister(
    SubjectRegister& subjects, const StartupContext& startup, core::SubjectDetails& details);

// Whether the lab keeps a subject register (a stored setting, on unless
// switched off).
bool useSubjectRegister();

} // namespace qv::app
