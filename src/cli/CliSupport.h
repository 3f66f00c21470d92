#pragma once

#include "core/ProgramPaths.h"
#include "core/Reporter.h"

#include <filesystem>
#include <iostream>

// What every quorvalenta-cli command shares with the program itself.
namespace qv::cli {

// Operator messages go to stderr, one a line.
struct StderrReporter : core::Reporter {
    void report(const std::string& message) override { std::cerr << message << '\n'; }
};

// The program's paths, as the program finds them beside this executable.
inline core::ProgramPaths programPaths()
{
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return core::programPathsFor(executable.parent_path());
}

} // namespace qv::cli
