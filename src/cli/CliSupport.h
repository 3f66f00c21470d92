#pragma once

#include "core/CalibrationFile.h"
#include "core/ProgramPaths.h"
#include "core/Reporter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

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

// `text` as a terminal may show it: control characters (C0, DEL and C1)
// escaped as \xHH or \u00HH, so a name from a file cannot move the cursor,
// clear the screen or hide what follows. Files keep the bytes.
inline std::string printable(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    char escape[8];
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0u;
        if (byte < 0x20 || byte == 0x7F) {
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            shown += escape;
        } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
            std::snprintf(escape, sizeof escape, "\\u00%02X", next);
            shown += escape;
            ++i;
        } else {
            shown += static_cast<char>(byte);
        }
    }
    return shown;
}

// "quorvalenta-cli COMMAND: PATH: " before a message about a file.
inline std::string aboutFile(const std::string& command, const std::filesystem::path& path)
{
    return "quorvalenta-cli " + command + ": " + printable(path.string()) + ": ";
}

// The program's calibration file into `settings`. A missing file leaves
// the defaults (said on stderr when `sayWhenMissing`); a file that is there
// but cannot be used (unreadable, foreign, or a calibration that cannot be
// right) stops the command: false, with the file and the reason on stderr.
inline bool readProgramCalibration(
    const std::string& command, core::Settings& settings, bool sayWhenMissing)
{
    const std::filesystem::path path = programPaths().calibrationPath;
    const core::CalibrationFileRead found = core::loadCalibrationFile(path, settings);
    const std::string about = aboutFile(command, path);
    switch (found.state) {
    case core::CalibrationFileRead::Read:
    case core::CalibrationFileRead::Short:
        return true;
    case core::CalibrationFileRead::Missing:
        if (found.error != ENOENT) {
            std::cerr << about << std::strerror(found.error) << '\n';
            return false;
        }
        if (sayWhenMissing)
            std::cerr << about
                      << "missing; the default calibration is used until the program "
                         "makes a new one\n";
        return true;
    case core::CalibrationFileRead::Foreign:
        std::cerr << about << "not a calibration file; make a new calibration in the program\n";
        return false;
    case core::CalibrationFileRead::Damaged:
        std::cerr << about << "damaged calibration (" << found.fault
                  << "); make a new calibration in the program\n";
        return false;
    }
    return false;
}

} // namespace qv::cli
