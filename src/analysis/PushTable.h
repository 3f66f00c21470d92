#pragma once

#include "AttemptPushes.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace qv::analysis {

inline constexpr std::size_t kPushColumnCount = 21;
using PushRowTexts = std::array<std::string, kPushColumnCount>;

// The push table's titles, as the CSV header names them: the figures in
// their order, then the leg. Columns are only ever added at the end, so a
// reader of older tables finds its columns where they were.
inline constexpr std::array<std::string_view, kPushColumnCount> kPushColumns { "Attempt", "Push",
    "Cut", "Onset (ms)", "End (ms)", "Push time (ms)", "Time to peak (ms)", "Peak force (N)",
    "Mean force (N)", "Impulse (N s)", "RFD (N/s)", "Peak RFD (N/s)", "Cycle (ms)",
    "Mean power (W)", "Net peak force (N)", "Net peak (body weights)", "Work (J)",
    "Cycle power (W)", "RFD 0-50 ms (N/s)", "RFD 0-100 ms (N/s)", "Leg" };

// Decimals of each figure in every table of pushes.
int figureDecimals(PushFigure figure);

// One row of the table: attempt and push counted from 1, Cut 1 or 0, Leg
// "left" or "right",
// numbers in the current locale's decimal mark without padding, an empty
// text where a figure does not exist.
PushRowTexts pushRow(int attemptNumber, int pushNumber, const Push& push);

// A left against right asymmetry in %, flagged "(10 % or more)" or
// "(15 % or more)"; "-" when there is none.
std::string balanceText(const std::optional<double>& percent);

// The CSV of the pushes: the header record, then one record per push of each
// attempt in turn, the first numbered `firstAttemptNumber`; nothing else.
std::string pushesCsv(std::span<const AttemptPushes> attempts, int firstAttemptNumber);

// The same as aligned text: after each attempt's rows its mean and
// coefficient of variation per figure and a line of the attempt's figures.
std::string pushesText(std::span<const AttemptPushes> attempts, int firstAttemptNumber);

// The attempt's figures as a summary and a history list them after its own
// columns.
inline constexpr std::array<std::string_view, 4> kAttemptPushColumns { "Pushes",
    "Stroke rate (1/min)", "Mean peak force (N)", "Mean impulse (N s)" };
std::array<std::string, 4> attemptPushCells(const AttemptFigures& figures);

// What a summary lists after those: the mean net peak force and the left
// against right asymmetry of the net peak force and of the impulse, in %.
inline constexpr std::array<std::string_view, 3> kAttemptLegColumns { "Net peak force (N)",
    "Left-right peak (%)", "Left-right impulse (%)" };
std::array<std::string, 3> attemptLegCells(const AttemptFigures& figures);

// What a history lists after those: the means a coach follows over a season
// (net peak in body weights, work per push, power per cycle, the rise over
// the first 100 ms), the median cycle and the net peak's trend per 10 s.
inline constexpr std::array<std::string_view, 6> kAttemptCoachColumns { "Net peak (body weights)",
    "Work (J)", "Cycle power (W)", "RFD 0-100 ms (N/s)", "Median cycle (ms)",
    "Net peak trend (% per 10 s)" };
std::array<std::string, 6> attemptCoachCells(const AttemptFigures& figures);

} // namespace qv::analysis
