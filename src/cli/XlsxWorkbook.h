#pragma once

#include "analysis/PushTable.h"
#include "results/ReportTables.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv::cli {

// One worksheet of the digital report: its tab name and the list's rows.
struct IntervalSheet {
    std::string name;
    std::vector<results::RowTexts> rows;
};

// The pushes of the exported attempts: the line that says how they were
// found, then the push table's rows.
struct PushesSheet {
    std::string stamp;
    std::vector<analysis::PushRowTexts> rows;
};

// Writes an .xlsx workbook with one worksheet per sheet, laid out as the
// spreadsheet document: a "Name: " and a "Date: " row, the two title rows,
// then one row per list row with the interval as text and force, speed
// and power as numbers; then a "Pushes" worksheet: the stamp, the push
// table's titles and its rows, numbers as numbers. The stamp is also the
// document's comments. The workbook's bytes in
// `bytes`; false (and `error` says why) when it cannot be made.
bool intervalWorkbook(std::string_view subjectName, int32_t testDateTime,
    std::span<const IntervalSheet> sheets, const PushesSheet& pushes, std::string& bytes,
    std::string& error);

} // namespace qv::cli
