#pragma once

#include "SignalConversion.h"

#include "core/MeasurementRecord.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv::results {

// Columns of the interval and attempt tables.
inline constexpr int kReportColumns = 4;
// The widest table the results list shows: a push's figures.
inline constexpr int kMaxReportColumns = 13;

// Column description of a results table. Every title has exactly one "\n"
// between its two header lines.
struct ColumnTable {
    int columnCount;
    std::array<int, kMaxReportColumns> screenWidths; // pixels
    std::array<int, kMaxReportColumns> printWidths; // for the printed reports
    std::array<std::string_view, kMaxReportColumns> titles;
};

// Digital report: "Time interval\n(ms)", "Force \n(N)", "Speed\n(km/h)", "Power\n(W)".
extern const ColumnTable kIntervalTable;
// Summary and diagnose graph: "Attempt\n(#) ", "Speed\n(km/h)", "Power\n(W)", "Force\n(N)".
extern const ColumnTable kAttemptTable;
// Header titles of a copy of power-test data (no widths of its own).
extern const ColumnTable kPowerTitleTable;

// The two header lines of a title: before and after its first "\n".
std::pair<std::string_view, std::string_view> titleLines(std::string_view title);

// The texts of one list row, one per column of its table.
using RowTexts = std::vector<std::string>;

// Row texts, printf-formatted with the decimal mark of the current
// LC_NUMERIC locale: "%8d -%8d", "%6.1f", "%6.0f", "%6.1f". A value that
// rounds to zero has no minus sign.
RowTexts intervalRowTexts(const IntervalRow& row);

// Attempt `attempt` (0-based, shown counted from 1): "%8d", then speed
// "%6.0f", power "%6.2f", force "%6.2f"; no minus sign on a zero.
RowTexts attemptRowTexts(int attempt, const core::AttemptResult& result);

// Row texts of interval means, one formatting set-up for all of them.
std::vector<RowTexts> intervalRowTexts(std::span<const IntervalRow> rows);

// The digital report's rows: interval means of `attempt` in runs of
// `intervalLength` samples, as row texts.
std::vector<RowTexts> intervalTableRows(
    const core::MeasurementRecord& record, int32_t attempt, int32_t intervalLength);

// The attempt table's rows from `attemptResults` of attempts 0 .. attemptCount - 1
// (the caller recomputes them first); none for a calibration that cannot be
// right.
std::vector<RowTexts> attemptTableRows(const core::MeasurementRecord& record);

// What every report shows instead of its values when the calibration held
// with the measurement cannot be right (a damaged file): "The calibration
// stored with the measurement cannot be right (<fault>): its values cannot
// be shown." Empty when it can be right.
std::string damagedCalibrationMessage(const core::MeasurementRecord& record);

// The title table of Copy and Copy All: power titles for power-test data.
const ColumnTable& copyTitleTable(int32_t powerTest);

// Header lines of a copy: each title's first line plus two blanks, CR LF,
// each second line plus two blanks, CR LF.
std::string copyHeader(const ColumnTable& titles);

// Appends one row: its column texts one after the other, a blank before a
// text that fills its field (so columns never run together), then CR LF.
void appendCopyRow(std::string& text, const RowTexts& row);

// Copy / Copy All text: header lines, then the given rows. Only the list's
// four columns are copied, also under the power titles.
std::string copyText(const ColumnTable& titles, std::span<const RowTexts> rows);

} // namespace qv::results
