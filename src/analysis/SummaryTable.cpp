/*
 * Builds the summary CSV's titles and its per-attempt rows from three sources, each placed in a
 * fixed range of columns. The file, subject and date come first, then the attempt table's columns
 * from index 3, then the push columns at kSummaryFirstPushColumn, then the leg columns right after
 * them. Titles and rows use the same offsets, so each header cell sits over its column's cells.
 */
#include "SummaryTable.h"

#include "AttemptPushes.h"

#include "results/CsvExport.h"
#include "results/ReportTables.h"
#include "results/SignalConversion.h"

#include <algorithm>

namespace qv::analysis {

namespace {

// The leg columns start right after the last push column.
constexpr std::size_t kFirstLegColumn = kSummaryFirstPushColumn + kAttemptPushColumns.size();

} // namespace

SummaryCells summaryTitles()
{
    SummaryCells titles { "File", "Subject", "Date" };
    // Each attempt-table title is made one line and placed after the three leading cells, at
    // column 3 onward.
    for (std::size_t i = 0; i < std::size_t(results::kAttemptTable.columnCount); ++i)
        titles[3 + i] = results::oneLineTitle(results::kAttemptTable.titles[i]);
    std::copy(kAttemptPushColumns.begin(), kAttemptPushColumns.end(),
        titles.begin() + kSummaryFirstPushColumn);
    std::copy(
        kAttemptLegColumns.begin(), kAttemptLegColumns.end(), titles.begin() + kFirstLegColumn);
    return titles;
}

std::vector<SummaryCells> summaryRows(core::Workspace& measurement, const std::string& file,
    const std::string& subject, const std::string& date, const PushDetectionSettings& settings)
{
    core::MeasurementRecord& record = measurement.record;
    // Results are recomputed into the record before its rows are turned into text, so the cells
    // show the current computation.
    results::computeAttemptResults(record);
    const auto pushes = analyseMeasurement(measurement, settings);
    const auto texts = results::attemptTableRows(record);
    std::vector<SummaryCells> rows;
    rows.reserve(texts.size());
    for (std::size_t a = 0; a < texts.size(); ++a) {
        SummaryCells row { file, subject, date };
        for (std::size_t i = 0; i < texts[a].size(); ++i)
            row[3 + i] = results::tableCellText(texts[a][i]);
        // pushes[a] is taken for the a-th table row, so both lists must hold one entry per
        // attempt, in the same order.
        const auto cells = attemptPushCells(pushes[a].figures);
        std::copy(cells.begin(), cells.end(), row.begin() + kSummaryFirstPushColumn);
        const auto legs = attemptLegCells(pushes[a].figures);
        std::copy(legs.begin(), legs.end(), row.begin() + kFirstLegColumn);
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace qv::analysis
