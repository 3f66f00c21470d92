#pragma once

#include "Surface.h"

#include "core/GraphSettings.h"
#include "core/MeasurementRecord.h"
#include "results/ReportTables.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace qv::render {

// Paper rectangle of the diagnose graph on its report page.
inline constexpr Rect kPaperDiagnoseRect { 120, -550, 1700, -1050 };
// Table tops: below the heading, or below the diagnose graph.
inline constexpr int kPaperTableTop = -400;
inline constexpr int kPaperTableTopBelowGraph = -1300;

// The table of a report page at `top`: a header box 14 mm high with the
// two-line column titles, then a body box with one 8 mm row per row text,
// columns as wide as the table's print widths. Rows below the device's
// printable area are left out.
void drawReportTable(Surface& paper, int top, const results::ColumnTable& columns,
    std::span<const results::RowTexts> rows);

// The page heading of every report, by what it shows.
struct PageHeading {
    std::string subjectName;
    int32_t testDateTime = 0;
};

// The texts of row `row` of a table, asked for only when its page is drawn.
using RowSource = std::function<results::RowTexts(std::size_t row)>;

// Page `page` (from 0) of the digital report of `rowCount` rows: "Xurel
// Force - Digital report" with "page k of n", the interval table's header
// and the rows that fall on the page, as many as fit above the bottom of
// the paper. Returns the number of pages: as many as the rows need, at
// least one.
int drawDigitalReportPage(Surface& paper, const PageHeading& heading, std::size_t rowCount,
    const RowSource& row, int page);

// "Xurel Summary - Digital report": heading and the attempt table.
void drawSummaryReportPage(
    Surface& paper, const PageHeading& heading, std::span<const results::RowTexts> rows);

// "Xurel Summary - Graph report": heading, diagnose graph, attempt table.
void drawDiagnoseGraphPage(Surface& paper, const PageHeading& heading,
    const core::GraphSettings& settings, std::span<const core::AttemptResult> attemptResults,
    std::span<const results::RowTexts> rows);

} // namespace qv::render
