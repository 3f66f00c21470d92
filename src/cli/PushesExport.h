#pragma once

#include "XlsxWorkbook.h"

#include "analysis/PushDetectionSettings.h"
#include "core/Workspace.h"

#include <filesystem>
#include <string>

// What the export writes of the exported attempts' pushes beside the
// digital report.
namespace qv::cli {

// NAME-pushes.csv beside OUT (NAME.csv).
std::filesystem::path pushesCsvPath(const std::filesystem::path& out);

// A record stating the program's version and the detection's levels, then
// the push table's CSV (see analysis::pushesCsv) of attempts first .. last,
// counted from 1.
std::string pushesExportCsv(const core::Workspace& measurement,
    const analysis::PushDetectionSettings& settings, int first, int last);

// The workbook's "Pushes" worksheet of attempts first .. last.
PushesSheet pushesSheet(const core::Workspace& measurement,
    const analysis::PushDetectionSettings& settings, int first, int last);

} // namespace qv::cli
