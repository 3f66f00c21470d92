#pragma once

#include "Arguments.h"
#include "CliSupport.h"

#include "results/MeasurementFile.h"
#include "results/Messages.h"
#include "results/ReportTables.h"

#include "core/Reporter.h"
#include "core/Workspace.h"

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the measurement commands share: the file they read.
namespace qv::cli {

// The reader's messages for the operator, kept to name the file and why.
struct CollectedMessages : core::Reporter {
    std::vector<std::string> messages;
    void report(const std::string& message) override { messages.push_back(message); }
};

// What the measurement is read for: a report computes values from the
// calibration held with it, so a calibration that cannot be right refuses
// the file; info shows the file as it is.
enum class Use { Inspect, Report };

// Reads FILE into a fresh workspace; on failure says on stderr which file
// and why, and returns null (the command's exit status 1).
std::unique_ptr<core::Workspace> loadMeasurement(
    const std::string& command, const std::string& path, const Arguments& arguments, Use use);

} // namespace qv::cli
