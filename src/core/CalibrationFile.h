#pragma once

#include "Reporter.h"
#include "Workspace.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace qv::core {

inline constexpr std::string_view kCalibrationFileName = "quorvalenta.cfg";
inline constexpr std::string_view kCalibrationHeader = "Quorvalenta_cfg";
inline constexpr std::size_t kCalibrationFileSize = 83;

using CalibrationImage = std::array<unsigned char, kCalibrationFileSize>;

// The 83 bytes of the calibration file for the given settings.
CalibrationImage encodeCalibrationFile(const Settings& settings);

// What reading the calibration file found.
struct CalibrationFileRead {
    enum State {
        Read, // a whole file with a sound calibration
        Short, // a correct header, then fewer than 83 bytes: what was read is kept
        Missing, // the file cannot be opened (errno in `error`)
        Foreign, // the header differs: nothing was taken
        Damaged, // a calibration that cannot be right (`fault` says why): nothing was taken
    } state
        = Read;
    int error = 0;
    std::string fault;
};

// Reads the calibration file into `settings`, silently. A foreign file, or
// one whose calibration cannot be right, leaves `settings` as they were.
CalibrationFileRead loadCalibrationFile(const std::filesystem::path& path, Settings& settings);

// Reads the calibration file into `settings`, reporting problems as the
// operator must see them: a damaged calibration is treated as a foreign
// file, with the warning to make a new one. Returns false for a missing,
// short or damaged file.
bool ReadCalibrationFile(const std::filesystem::path& path, Settings& settings, Reporter& reporter);

// Writes `settings` to the calibration file (silently; returns false on failure).
bool WriteCalibrationFile(const std::filesystem::path& path, const Settings& settings);

} // namespace qv::core
