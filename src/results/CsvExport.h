#pragma once

#include "ReportTables.h"

#include <span>
#include <string>
#include <string_view>

namespace qv::results {

// Appends one CSV record (RFC 4180): fields separated by commas, ended by
// CR LF; a field holding a comma, a quote, CR or LF is quoted with its
// quotes doubled.
void appendCsvRecord(std::string& out, std::span<const std::string> fields);

// A cell of a results table without its padding: blanks at either end
// dropped, runs of blanks inside made one ("       1 -     500" becomes
// "1 - 500").
std::string tableCellText(std::string_view text);

// A title of a results table on one line: "Time interval\n(ms)" becomes
// "Time interval (ms)".
std::string oneLineTitle(std::string_view title);

// The digital report's rows as CSV: one header record of the interval
// table's titles, then one record per row, numbers as formatted.
std::string intervalCsv(std::span<const RowTexts> rows);

// Rows that paste into a spreadsheet as columns: the titles on one line,
// then one line per row, cells without their padding, separated by tabs,
// each line ended by CR LF.
std::string tabSeparatedText(const ColumnTable& columns, std::span<const RowTexts> rows);

} // namespace qv::results
