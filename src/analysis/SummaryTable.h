#pragma once

#include "PushDetectionSettings.h"
#include "PushTable.h"

#include "core/Workspace.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace qv::analysis {

// The summary's columns: the file, the subject, the date, the Summary
// table's four, then the attempt's pushes and legs as a summary of pushes
// lists them.
inline constexpr std::size_t kSummaryFirstPushColumn = 7;
inline constexpr std::size_t kSummaryColumnCount
    = kSummaryFirstPushColumn + kAttemptPushColumns.size() + kAttemptLegColumns.size();
using SummaryCells = std::array<std::string, kSummaryColumnCount>;

// The titles, as the summary's CSV header names them.
SummaryCells summaryTitles();

// One row per attempt of the measurement: `file`, `subject` and `date` as
// given, then the attempt's results recomputed as the Summary table computes
// them and its pushes found with `settings`, numbers in the current
// LC_NUMERIC locale's decimal mark without padding. No rows for a
// calibration that cannot be right.
std::vector<SummaryCells> summaryRows(core::Workspace& measurement, const std::string& file,
    const std::string& subject, const std::string& date, const PushDetectionSettings& settings);

} // namespace qv::analysis
