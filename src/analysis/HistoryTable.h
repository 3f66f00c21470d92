#pragma once

#include "PushTable.h"
#include "SubjectHistory.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qv::analysis {

inline constexpr std::size_t kHistoryColumnCount
    = 7 + kAttemptPushColumns.size() + kAttemptLegColumns.size() + kAttemptCoachColumns.size();

// The history's titles, as its CSV header names them. Columns are only ever
// added at the end, so a reader of older tables finds its columns where they
// were.
inline constexpr std::array<std::string_view, kHistoryColumnCount> kHistoryColumns { "Date", "File",
    "Kind", "Attempt", "Speed (km/h)", "Power (W)", "Force (N)", kAttemptPushColumns[0],
    kAttemptPushColumns[1], kAttemptPushColumns[2], kAttemptPushColumns[3], kAttemptLegColumns[0],
    kAttemptLegColumns[1], kAttemptLegColumns[2], kAttemptCoachColumns[0], kAttemptCoachColumns[1],
    kAttemptCoachColumns[2], kAttemptCoachColumns[3], kAttemptCoachColumns[4],
    kAttemptCoachColumns[5] };

using HistoryCells = std::array<std::string, kHistoryColumnCount>;

// How the numbers of a row are written: with the decimal mark of the current
// LC_NUMERIC locale (the screen, the clipboard, aligned text), or with a dot
// (CSV).
enum class DecimalMark { Locale, Dot };

// One row's cells: the test date as "YYYY-MM-DD HH:MM:SS" in local time, the
// file as found, "force" or "power", the attempt, speed, power and force as
// the Summary table writes them, then the push figures, the legs' and the
// coach's figures as the summary of pushes writes them (empty where a figure
// does not exist). No padding.
HistoryCells historyCells(const HistoryRow& row, DecimalMark mark = DecimalMark::Locale);

// The rows as CSV (RFC 4180): the header record, then one record per row,
// numbers with a dot.
std::string historyCsv(std::span<const HistoryRow> rows);

// The rows as Copy All puts them on the clipboard: the titles, then the
// rows, cells separated by tabs, lines ended by CR LF, numbers in the
// locale's decimal mark.
std::string historyCopyText(std::span<const HistoryRow> rows);

// The figures a trend can follow: the numeric columns after Attempt.
enum class HistoryFigure {
    Speed,
    Power,
    Force,
    Pushes,
    StrokeRate,
    MeanPeakForce,
    MeanImpulse,
    NetPeakForce,
    PeakBalance,
    ImpulseBalance,
    NetPeakPerWeight,
    Work,
    CyclePower,
    Rfd100,
    MedianCycle,
    NetPeakTrend,
};
inline constexpr std::size_t kHistoryFigureCount = kHistoryColumnCount - 4;

// The figure's column title, e.g. "Power (W)".
std::string_view figureName(HistoryFigure figure);

// The figure whose column title is `name`.
std::optional<HistoryFigure> figureNamed(std::string_view name);

// The figure's value in `row`; empty where the attempt has none.
std::optional<double> figureValue(const HistoryRow& row, HistoryFigure figure);

} // namespace qv::analysis
