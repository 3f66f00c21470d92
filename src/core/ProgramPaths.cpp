/*
 * Works out where the program keeps its files. programPathsFor reads XDG_DATA_HOME, HOME and
 * QUORVALENTA_HOME and builds the per-user data directory. chooseProgramDirectory then picks
 * QUORVALENTA_HOME, the executable directory or that per-user directory, and makeProgramPaths
 * derives the fixed file and folder paths from the choice. The recovery and history-cache paths
 * always sit in the per-user directory, whatever program directory was chosen.
 */
#include "ProgramPaths.h"

#include <cstdlib>
#include <system_error>
#include <unistd.h>

namespace qv::core {

namespace fs = std::filesystem;

ProgramPaths makeProgramPaths(const fs::path& programDirectory)
{
    ProgramPaths paths;
    paths.programDirectory = programDirectory;
    paths.calibrationPath = programDirectory / "quorvalenta.cfg";
    paths.dataDirectory = programDirectory / "DATA";
    fs::path dir = programDirectory;
    // Example: "/opt/q/" becomes "/opt/q", so registerRoot is "/opt/DATA" rather than
    // "/opt/q/DATA".
    if (!dir.has_filename()) // "/x/y/" names the same folder as "/x/y"
        dir = dir.parent_path();
    paths.registerRoot = dir.parent_path() / "DATA";
    return paths;
}

bool isInstalledProgram(const fs::path& executableDirectory)
{
    fs::path bin = executableDirectory;
    if (!bin.has_filename())
        bin = bin.parent_path();
    std::error_code ec;
    // The error_code form makes an unreadable parent count as not installed instead of throwing.
    return fs::exists(bin.parent_path() / "share/applications/quorvalenta.desktop", ec);
}

fs::path chooseProgramDirectory(const fs::path& executableDirectory,
    const std::optional<std::string>& home, const fs::path& userDataDirectory)
{
    const bool homeSet = home && !home->empty();
    const fs::path chosen = homeSet ? fs::path(*home) : executableDirectory;
    // With QUORVALENTA_HOME set, the installation test is skipped. Either way the chosen directory
    // must pass access(W_OK), which checks against the real user id.
    if ((homeSet || !isInstalledProgram(executableDirectory))
        && ::access(chosen.c_str(), W_OK) == 0)
        return chosen;
    std::error_code ec;
    // A failure to create the per-user directory is ignored; it is returned anyway.
    fs::create_directories(userDataDirectory, ec);
    return userDataDirectory;
}

fs::path userDataDirectory(
    const std::optional<std::string>& xdgDataHome, const std::optional<std::string>& home)
{
    if (xdgDataHome && !xdgDataHome->empty())
        return fs::path(*xdgDataHome) / "Quorvalenta";
    // With neither variable set, the per-user directory falls under /tmp.
    return fs::path(home.value_or("/tmp")) / ".local/share/Quorvalenta";
}

namespace {

std::optional<std::string> environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

} // namespace

ProgramPaths programPathsFor(const fs::path& executableDirectory)
{
    const fs::path userData = userDataDirectory(environment("XDG_DATA_HOME"), environment("HOME"));
    ProgramPaths paths = makeProgramPaths(
        chooseProgramDirectory(executableDirectory, environment("QUORVALENTA_HOME"), userData));
    paths.recoveryPath = userData / "recovery.qvd";
    paths.historyCachePath = userData / "history-cache";
    return paths;
}

void ensureDataDirectory(const fs::path& dataDirectory)
{
    std::error_code ec;
    // Only one level is created, and an error such as a missing parent is dropped.
    fs::create_directory(dataDirectory, ec);
}

} // namespace qv::core
