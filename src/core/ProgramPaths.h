#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace qv::core {

// The paths the program builds once at start from its program directory.
struct ProgramPaths {
    std::filesystem::path programDirectory;
    std::filesystem::path calibrationPath; // program directory / "quorvalenta.cfg"
    std::filesystem::path dataDirectory; // program directory / "DATA"
    std::filesystem::path registerRoot; // parent of the program directory / "DATA"
    // An unsaved recording kept against a crash: per user, not per program
    // folder. Set by programPathsFor.
    std::filesystem::path recoveryPath;
    // A folder of results of measurement files already read for a subject's
    // history: per user too, and never inside the register. Set by
    // programPathsFor.
    std::filesystem::path historyCachePath;
};

ProgramPaths makeProgramPaths(const std::filesystem::path& programDirectory);

// Whether the executable lies in the bin folder of an installation (its
// desktop entry beside it in share/applications).
bool isInstalledProgram(const std::filesystem::path& executableDirectory);

// Where the program keeps its files: `home` (QUORVALENTA_HOME) when set and
// not empty, else the executable's directory; when that is not writable or
// belongs to an installation (writable for root, but the system's), the
// per-user data directory instead.
std::filesystem::path chooseProgramDirectory(const std::filesystem::path& executableDirectory,
    const std::optional<std::string>& home, const std::filesystem::path& userDataDirectory);

// The per-user data directory: $XDG_DATA_HOME/Quorvalenta, or
// $HOME/.local/share/Quorvalenta.
std::filesystem::path userDataDirectory(
    const std::optional<std::string>& xdgDataHome, const std::optional<std::string>& home);

// The program's paths for an executable in `executableDirectory`, with
// QUORVALENTA_HOME, XDG_DATA_HOME and HOME taken from the environment.
ProgramPaths programPathsFor(const std::filesystem::path& executableDirectory);

// Creates the data directory (one level) when it is missing; a failure is
// left for the first save to report.
void ensureDataDirectory(const std::filesystem::path& dataDirectory);

} // namespace qv::core
