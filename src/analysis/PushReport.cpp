/*
 * Builds the texts of the Pushes report and of the summary with pushes. The report's rows are
 * thirteen of pushRow's twenty-one texts, chosen by title at compile time, so they follow
 * kPushColumns wherever a title sits. The attempt's figures become lines of words. Each summary
 * row is an attempt-table row extended with the push and leg cells of that attempt's analysis.
 */
#include "PushReport.h"

#include "PushTable.h"

#include "results/NumberText.h"

#include <algorithm>

namespace qv::analysis {

// The thirteen titles are in the same order as kReportColumns, so title k heads the text taken
// from column kReportColumns[k].
const results::ColumnTable kPushReportTable { 13,
    { 38, 38, 30, 50, 50, 62, 64, 66, 54, 70, 58, 44, 50 },
    { 110, 110, 80, 140, 140, 150, 150, 160, 140, 180, 160, 140, 130 },
    { "Push\n", "Leg\n", "Cut\n", "Onset\n(ms)", "End\n(ms)", "Push\ntime (ms)",
        "Time to\npeak (ms)", "Net peak\nforce (N)", "Impulse\n(N s)", "RFD 0-100\nms (N/s)",
        "Peak RFD\n(N/s)", "Cycle\n(ms)", "Work\n(J)" } };

// Narrower on paper than the attempt table, so eleven columns fit a page.
const results::ColumnTable kSummaryPushTable { 11,
    { 68, 88, 88, 88, 68, 100, 100, 100, 100, 100, 100 },
    { 150, 150, 170, 170, 140, 170, 180, 190, 180, 190, 200 },
    { "Attempt\n(#) ", "Speed\n(km/h)", "Power\n(W)", "Force\n(N)", "Pushes\n",
        "Stroke rate\n(1/min)", "Mean peak\nforce (N)", "Mean\nimpulse (N s)",
        "Net peak\nforce (N)", "Left-right\npeak (%)", "Left-right\nimpulse (%)" } };

namespace {

// One figure of the Mean lines, with the name and unit written after it.
struct FigureName {
    PushFigure figure;
    const char* name;
    const char* unit;
};

// The order in which the Mean lines name the figures. There are nine entries, so the lines hold 3,
// 3, 3, or 3, 3, 2 when there is no body weight.
constexpr FigureName kFigureNames[] {
    { PushFigure::PushTime, "push time", "ms" },
    { PushFigure::TimeToPeak, "time to peak", "ms" },
    { PushFigure::NetPeak, "net peak force", "N" },
    { PushFigure::NetPeakPerWeight, "net peak", "body weights" },
    { PushFigure::Impulse, "impulse", "N s" },
    { PushFigure::Work, "work", "J" },
    { PushFigure::Rfd100, "RFD 0-100 ms", "N/s" },
    { PushFigure::PeakRfd, "peak RFD", "N/s" },
    { PushFigure::CyclePower, "cycle power", "W" },
};

// Where the report's columns are in the push table: the figures a coach
// reads per push, as many as a page holds.
constexpr std::size_t pushColumn(std::string_view title)
{
    // std::find gives the end when no title matches, so a missing title yields kPushColumnCount
    // (21), one past the last column; "Leg" gives 20.
    return std::size_t(
        std::find(kPushColumns.begin(), kPushColumns.end(), title) - kPushColumns.begin());
}
constexpr std::array<std::size_t, 13> kReportColumns { pushColumn("Push"), pushColumn("Leg"),
    pushColumn("Cut"), pushColumn("Onset (ms)"), pushColumn("End (ms)"),
    pushColumn("Push time (ms)"), pushColumn("Time to peak (ms)"), pushColumn("Net peak force (N)"),
    pushColumn("Impulse (N s)"), pushColumn("RFD 0-100 ms (N/s)"), pushColumn("Peak RFD (N/s)"),
    pushColumn("Cycle (ms)"), pushColumn("Work (J)") };
// A misspelt title would give 21 and index past a row's end, so it stops the build instead.
static_assert(std::find(kReportColumns.begin(), kReportColumns.end(), kPushColumnCount)
    == kReportColumns.end());

// Gives "-" for a figure that does not exist; otherwise the number to `decimals` places, a space
// and the unit.
std::string figureText(const results::NumberText& text, const std::optional<double>& value,
    int decimals, const char* unit)
{
    return value ? text.fixed(*value, 0, decimals) + ' ' + unit : std::string("-");
}

// Empty when the leading leg is unknown, so the line then reads just "Left against right:".
std::string firstLegText(const AttemptFigures& figures)
{
    return figures.firstLeg ? " (" + legText(*figures.firstLeg) + " leg leads)" : std::string();
}

} // namespace

// The attempt number passed to pushRow lands only in the Attempt column, which the report leaves
// out. Push numbers count from 1.
std::vector<results::RowTexts> pushReportRows(const AttemptPushes& attempt)
{
    std::vector<results::RowTexts> rows;
    rows.reserve(attempt.pushes.size());
    for (std::size_t i = 0; i < attempt.pushes.size(); ++i) {
        const PushRowTexts texts = pushRow(1, int(i + 1), attempt.pushes[i]);
        results::RowTexts& row = rows.emplace_back();
        for (const std::size_t column : kReportColumns)
            row.push_back(texts[column]);
    }
    return rows;
}

std::vector<std::string> attemptFigureLines(const AttemptFigures& figures)
{
    const results::NumberText text;
    std::vector<std::string> lines {
        wholePushesText(figures.wholePushes) + ", stroke rate "
            + figureText(text, figures.strokeRate, 1, "/min") + ", median cycle "
            + figureText(text, figures.medianCycle, 0, "ms") + ", net peak force trend "
            + figureText(text, figures.peakTrend, 1, "% per 10 pushes") + ", "
            + figureText(text, figures.peakTrendPer10s, 1, "% per 10 s"),
        "Left against right" + firstLegText(figures) + ": net peak force "
            + balanceText(figures.peakBalance) + ", impulse " + balanceText(figures.impulseBalance),
    };
    // `i` counts only the items written, so skipping the body-weight figure leaves no gap. Each
    // third item starts a new line, and only the first gets "Mean: ".
    constexpr std::size_t kPerLine = 3;
    std::size_t i = 0;
    for (const FigureName& f : kFigureNames) {
        const auto index = std::size_t(f.figure);
        // without a body weight there is no such figure to name
        if (f.figure == PushFigure::NetPeakPerWeight && !figures.mean[index])
            continue;
        std::string item = f.name;
        item += ' ' + figureText(text, figures.mean[index], figureDecimals(f.figure), f.unit)
            + " (CV " + figureText(text, figures.variation[index], 1, "%") + ')';
        if (i % kPerLine == 0)
            lines.push_back((i == 0 ? "Mean: " : "") + item);
        else
            lines.back() += ", " + item;
        ++i;
    }
    return lines;
}

// The targets line comes only when some target is set, after the figure lines.
std::vector<std::string> pushReportLines(const AttemptPushes& attempt, const Targets& targets)
{
    std::vector<std::string> lines = attemptFigureLines(attempt.figures);
    if (targets.any())
        lines.push_back(targetsLine(targets, attempt.pushes));
    return lines;
}

// Appends 4 push cells and then 3 leg cells to each attempt-table row, giving the attempt table's
// four plus seven, the eleven columns of kSummaryPushTable. Each attempt is analysed afresh by its
// index.
std::vector<results::RowTexts> summaryRows(
    const core::Workspace& measurement, const PushDetectionSettings& settings)
{
    std::vector<results::RowTexts> rows = results::attemptTableRows(measurement.record);
    for (std::size_t a = 0; a < rows.size(); ++a) {
        const AttemptFigures figures = analyseAttempt(measurement, int32_t(a), settings).figures;
        const auto cells = attemptPushCells(figures);
        const auto legs = attemptLegCells(figures);
        rows[a].insert(rows[a].end(), cells.begin(), cells.end());
        rows[a].insert(rows[a].end(), legs.begin(), legs.end());
    }
    return rows;
}

} // namespace qv::analysis
