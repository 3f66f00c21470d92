#pragma once

#include "support/CliProcess.h"
#include "support/MeasurementShapes.h"

#include "core/CalibrationFile.h"
#include "core/CollectingReporter.h"
#include "results/MeasurementFile.h"

#include <filesystem>
#include <memory>
#include <string>

// A measurement file of `attempts` attempts written the program's way,
// after `change` had its say on the workspace.
template <typename Change>
std::filesystem::path writeMeasurement(
    const std::filesystem::path& path, int attempts, Change change)
{
    auto ws = std::make_unique<qv::core::Workspace>();
    formulaMeasurement(attempts, 1500, 1).fill(*ws);
    change(*ws);
    CollectingReporter reporter;
    qv::results::writeMeasurementFile(path, *ws, reporter);
    return path;
}

inline std::filesystem::path writeMeasurement(const std::filesystem::path& path, int attempts = 2)
{
    return writeMeasurement(path, attempts, [](qv::core::Workspace&) {});
}

// The program folder CliProcess points the companion at, with a
// calibration file holding `calibration`; its path.
inline std::filesystem::path writeProgramCalibration(
    const TempDir& dir, const qv::core::CalibrationSet& calibration)
{
    std::filesystem::create_directories(dir / "home");
    qv::core::Settings settings;
    settings.currentCalibration = calibration;
    const auto path = dir / "home" / "quorvalenta.cfg";
    qv::core::WriteCalibrationFile(path, settings);
    return path;
}
