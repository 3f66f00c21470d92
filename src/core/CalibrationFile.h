#pragma once

#include "Reporter.h"
#include "Workspace.h"

#include <array>
#include <filesystem>
#include <string_view>

namespace qv::core {

inline constexpr std::string_view kCalibrationFileName = "quorvalenta.cfg";
inline constexpr std::string_view kCalibrationHeader = "Quorvalenta_cfg";
inline constexpr std::size_t kCalibrationFileSize = 83;

using CalibrationImage = std::array<unsigned char, kCalibrationFileSize>;

// The 83 bytes of the calibration file for the given settings.
CalibrationImage encodeCalibrationFile(const Settings& settings);

// Reads the calibration file into `settings`, reporting problems as the
// operator must see them. Returns false for a missing or short file.
bool ReadCalibrationFile(const std::filesystem::path& path, Settings& settings, Reporter& reporter);

// Writes `settings` to the calibration file (silently; returns false on failure).
bool WriteCalibrationFile(const std::filesystem::path& path, const Settings& settings);

} // namespace qv::core
