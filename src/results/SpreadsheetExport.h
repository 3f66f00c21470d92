#pragma once

#include "ReportTables.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace qv::results {

// The file the export always writes, in the data directory.
inline constexpr std::string_view kExportFileName = "noname.xml";

// The SpreadsheetML document of the digital report: the interval table's
// columns, a "Name: " and a "Date: " row, the two header rows and one data
// row per list row (column 0 a number only when it is digits and points,
// the others numbers; "," read as "."). The name and cell texts are escaped
// for XML so the document always parses.
std::string spreadsheetDocument(
    std::string_view subjectName, int32_t testDateTime, std::span<const RowTexts> rows);

// Writes the document through a temporary file renamed over `path`;
// returns false (and `error` says why) when it cannot be written.
bool writeSpreadsheetDocument(
    const std::filesystem::path& path, std::string_view document, std::string* error = nullptr);

} // namespace qv::results
