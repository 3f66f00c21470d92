#pragma once

#include "PaperPage.h"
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

// Row height of the report tables: 8 mm, the pushes' 7 mm.
inline constexpr int kPaperRowHeight = 80;
inline constexpr int kPaperPushRowHeight = 70;
// Pushes on one page of the Pushes report, where the paper holds them.
inline constexpr std::size_t kPushRowsPerPage = 28;

// The table of a report page at `top`: a header box 14 mm high with the
// two-line column titles, then a body box with one row of `rowHeight` per
// row text, columns as wide as the table's print widths. Rows below the
// device's printable area are left out.
void drawReportTable(Surface& paper, int top, const results::ColumnTable& columns,
    std::span<const results::RowTexts> rows, int rowHeight = kPaperRowHeight);

// The texts of row `row` of a table, asked for only when its page is drawn.
using RowSource = std::function<results::RowTexts(std::size_t row)>;

// Page `page` (from 0) of the digital report of `rowCount` rows: "Xurel
// Force - Digital report" with "page k of n", the interval table's header
// and the rows that fall on the page, as many as fit above the bottom of
// the paper. Returns the number of pages: as many as the rows need, at
// least one.
int drawDigitalReportPage(Surface& paper, const PageHeading& heading, std::size_t rowCount,
    const RowSource& row, int page);

// "Xurel Summary - Digital report": heading and the attempt table, or the
// table given in its place.
void drawSummaryReportPage(Surface& paper, const PageHeading& heading,
    std::span<const results::RowTexts> rows,
    const results::ColumnTable& columns = results::kAttemptTable);

// Page `page` (from 0) of the Pushes report of attempt `attemptNumber`
// (from 1): "Xurel Pushes - Attempt N" with "page k of n", the attempt's
// figure lines, then 28 rows of the table a page (fewer when the paper is
// shorter). Returns the number of pages, at least one.
int drawPushesReportPage(Surface& paper, const PageHeading& heading, int attemptNumber,
    std::span<const std::string> figureLines, const results::ColumnTable& columns,
    std::span<const results::RowTexts> rows, int page);

// "Xurel Summary - Graph report": heading, diagnose graph, attempt table.
void drawDiagnoseGraphPage(Surface& paper, const PageHeading& heading,
    const core::GraphSettings& settings, std::span<const core::AttemptResult> attemptResults,
    std::span<const results::RowTexts> rows);

} // namespace qv::render
