#pragma once

#include "AttemptPushes.h"
#include "PushDetectionSettings.h"
#include "Targets.h"

#include "results/ReportTables.h"

#include <string>
#include <vector>

// The pushes as the window's reports and their printed pages show them.
namespace qv::analysis {

// The Pushes report: one row per push of one attempt, the push table's
// columns a page holds: push, leg, cut, the edges, the times, the net peak
// force, impulse, the rises, cycle and work; each title on one line is its
// CSV header name.
extern const results::ColumnTable kPushReportTable;

// The report's rows of an attempt's pushes, texts as pushRow gives them.
std::vector<results::RowTexts> pushReportRows(const AttemptPushes& attempt);

// The attempt's figures above the rows: whole pushes, stroke rate, median
// cycle and the net peak force's trend; left against right, flagged from
// 10 %; the mean and coefficient of variation of the coach's figures, three
// to a line (five lines in all, which the pages of 28
// pushes leave room for).
std::vector<std::string> attemptFigureLines(const AttemptFigures& figures);

// The lines above the Pushes report's rows: the attempt's figures and, when
// the coach has set targets, a line of them with the pushes within target.
std::vector<std::string> pushReportLines(const AttemptPushes& attempt, const Targets& targets);

// The summary with its pushes: the attempt table's four columns, then the
// attempt's push cells and leg cells (see attemptPushCells, attemptLegCells).
extern const results::ColumnTable kSummaryPushTable;

// The attempt table's rows (see results::attemptTableRows; the caller
// recomputes the results first) with each attempt's push cells after them.
std::vector<results::RowTexts> summaryRows(
    const core::Workspace& measurement, const PushDetectionSettings& settings);

} // namespace qv::analysis
