#pragma once

#include "results/ReportTables.h"

#include <QString>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace qv::app {

// The settings key naming the program that opens the export; when empty
// the desktop's program for the file type opens it.
inline constexpr const char* kSpreadsheetProgramKey = "spreadsheetProgram";

// Writes the list's rows as "noname.xml" in `dataDirectory` and opens it in
// the spreadsheet program. Returns what went wrong, with the path, or an
// empty text. A file that could not be written is not opened: the program
// would show an older export as this one.
QString exportToSpreadsheet(std::span<const results::RowTexts> rows, const std::string& subjectName,
    int32_t testDateTime, const std::filesystem::path& dataDirectory);

} // namespace qv::app
