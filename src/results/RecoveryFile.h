#pragma once

#include "core/Workspace.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace qv::results {

inline constexpr const char* kRecoveryFileName = "recovery.qvd";

// The attempts a test holds so far: the finished ones, and the one in
// the slot `attemptCount` when it holds samples.
int32_t attemptsHeld(const core::MeasurementRecord& record);

// Keeps the held measurement with its first `attempts` attempts aside in
// the measurement file format, through a temporary file, so a crash or a
// pulled plug cannot lose an unsaved recording. Silent: false on failure.
bool writeRecoveryFile(
    const std::filesystem::path& path, const core::Workspace& workspace, int32_t attempts);

// "The measurement of <date> <time>, <subject>, <n> attempts, was not saved
// when the program last ended. Restore it?"
std::string recoveryQuestion(const core::Workspace& restored);

} // namespace qv::results
