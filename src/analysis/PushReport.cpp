#include "PushReport.h"

#include "PushTable.h"

#include "results/NumberText.h"

#include <cmath>

namespace qv::analysis {

const results::ColumnTable kPushReportTable { 13,
    { 38, 30, 50, 50, 62, 64, 62, 62, 54, 46, 58, 44, 62 },
    { 110, 80, 150, 150, 150, 150, 150, 150, 150, 150, 150, 150, 160 },
    { "Push\n", "Cut\n", "Onset\n(ms)", "End\n(ms)", "Push\ntime (ms)", "Time to\npeak (ms)",
        "Peak\nforce (N)", "Mean\nforce (N)", "Impulse\n(N s)", "RFD\n(N/s)", "Peak RFD\n(N/s)",
        "Cycle\n(ms)", "Mean\npower (W)" } };

// Narrower on paper than the attempt table, so eleven columns fit a page.
const results::ColumnTable kSummaryPushTable { 11,
    { 68, 88, 88, 88, 68, 100, 100, 100, 100, 100, 100 },
    { 150, 150, 170, 170, 140, 170, 180, 190, 180, 190, 200 },
    { "Attempt\n(#) ", "Speed\n(km/h)", "Power\n(W)", "Force\n(N)", "Pushes\n",
        "Stroke rate\n(1/min)", "Mean peak\nforce (N)", "Mean\nimpulse (N s)",
        "Net peak\nforce (N)", "Left-right\npeak (%)", "Left-right\nimpulse (%)" } };

namespace {

struct FigureName {
    PushFigure figure;
    const char* name;
    const char* unit;
};

constexpr FigureName kFigureNames[] {
    { PushFigure::PushTime, "push time", "ms" },
    { PushFigure::TimeToPeak, "time to peak", "ms" },
    { PushFigure::PeakForce, "peak force", "N" },
    { PushFigure::MeanForce, "mean force", "N" },
    { PushFigure::Impulse, "impulse", "N s" },
    { PushFigure::MeanPower, "mean power", "W" },
    { PushFigure::Rfd, "RFD", "N/s" },
    { PushFigure::PeakRfd, "peak RFD", "N/s" },
    { PushFigure::Cycle, "cycle", "ms" },
};

// A value that rounds to zero shows as 0: "-0.0 %" reads as a fall.
std::string figureText(const results::NumberText& text, const std::optional<double>& value,
    int decimals, const char* unit)
{
    if (!value)
        return "-";
    const double shown = std::abs(*value) < 0.5 * std::pow(10.0, -decimals) ? 0.0 : *value;
    return text.fixed(shown, 0, decimals) + ' ' + unit;
}

std::string firstLegText(const AttemptFigures& figures)
{
    return figures.firstLeg ? " (" + legText(*figures.firstLeg) + " leg leads)" : std::string();
}

} // namespace

std::vector<results::RowTexts> pushReportRows(const AttemptPushes& attempt)
{
    std::vector<results::RowTexts> rows;
    rows.reserve(attempt.pushes.size());
    for (std::size_t i = 0; i < attempt.pushes.size(); ++i) {
        const PushRowTexts texts = pushRow(1, int(i + 1), attempt.pushes[i]);
        rows.emplace_back(texts.begin() + 1, texts.begin() + 1 + kPushReportTable.columnCount);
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
    constexpr std::size_t kPerLine = 3;
    for (std::size_t i = 0; i < std::size(kFigureNames); ++i) {
        const FigureName& f = kFigureNames[i];
        const auto index = std::size_t(f.figure);
        std::string item = f.name;
        item += ' ' + figureText(text, figures.mean[index], figureDecimals(f.figure), f.unit)
            + " (CV " + figureText(text, figures.variation[index], 1, "%") + ')';
        if (i % kPerLine == 0)
            lines.push_back((i == 0 ? "Mean: " : "") + item);
        else
            lines.back() += ", " + item;
    }
    return lines;
}

std::vector<results::RowTexts> summaryRows(
    const core::MeasurementRecord& record, const PushDetectionSettings& settings)
{
    std::vector<results::RowTexts> rows = results::attemptTableRows(record);
    for (std::size_t a = 0; a < rows.size(); ++a) {
        const AttemptFigures figures = analyseAttempt(record, int32_t(a), settings).figures;
        const auto cells = attemptPushCells(figures);
        const auto legs = attemptLegCells(figures);
        rows[a].insert(rows[a].end(), cells.begin(), cells.end());
        rows[a].insert(rows[a].end(), legs.begin(), legs.end());
    }
    return rows;
}

} // namespace qv::analysis
