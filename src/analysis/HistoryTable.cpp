/*
 * Turns a history row into the text cells of the history table, and serves those cells as CSV, as
 * clipboard text and as named figures for trends. historyCells builds every cell. historyCsv and
 * historyCopyText differ in the decimal mark and the separators they use. figureName ties each
 * HistoryFigure to its column title by position, counting from column 4.
 */
#include "HistoryTable.h"

#include "results/CsvExport.h"
#include "results/ReportTables.h"
#include "results/TestDateText.h"

#include <clocale>
#include <string_view>

namespace qv::analysis {

namespace {

constexpr std::size_t kFirstNumberColumn = 3;
constexpr std::size_t kFirstFigureColumn = 4;

// Replaces the locale's decimal mark with "." in the columns from Attempt on; the date, file and
// kind cells keep theirs. Only the first mark in each cell is replaced.
void useDot(HistoryCells& cells)
{
    // localeconv reads the current LC_NUMERIC mark at each call, so the output follows a locale
    // changed while the program runs.
    const std::string_view point = std::localeconv()->decimal_point;
    if (point == ".")
        return;
    for (std::size_t i = kFirstNumberColumn; i < cells.size(); ++i) {
        std::string& cell = cells[i];
        if (const std::size_t at = cell.find(point); at != std::string::npos)
            cell.replace(at, point.size(), ".");
    }
}

} // namespace

HistoryCells historyCells(const HistoryRow& row, DecimalMark mark)
{
    HistoryCells cells;
    cells[0] = results::testDateText(row.testDateTime, "%Y-%m-%d %H:%M:%S");
    cells[1] = row.file.string();
    cells[2] = kindName(row.kind);
    // row.attempt counts from 1, while attemptRowTexts takes an index from 0: attempt 3 is passed
    // as 2.
    const results::RowTexts summary = results::attemptRowTexts(row.attempt - 1, row.figures.result);
    for (std::size_t i = 0; i < summary.size(); ++i)
        cells[kFirstNumberColumn + i] = results::tableCellText(summary[i]);
    const auto pushes = attemptPushCells(row.figures.pushes);
    const auto legs = attemptLegCells(row.figures.pushes);
    const auto coach = attemptCoachCells(row.figures.pushes);
    // The push, leg and coach cells follow the summary's cells in that order, matching the order
    // of kHistoryColumns.
    auto next = cells.begin() + kFirstNumberColumn + summary.size();
    next = std::copy(pushes.begin(), pushes.end(), next);
    next = std::copy(legs.begin(), legs.end(), next);
    std::copy(coach.begin(), coach.end(), next);
    if (mark == DecimalMark::Dot)
        useDot(cells);
    return cells;
}

std::string historyCsv(std::span<const HistoryRow> rows)
{
    std::string text;
    // The titles are copied into strings so that the header record reaches appendCsvRecord as the
    // same array type historyCells gives.
    const std::array<std::string, kHistoryColumnCount> titles = [] {
        std::array<std::string, kHistoryColumnCount> t;
        std::copy(kHistoryColumns.begin(), kHistoryColumns.end(), t.begin());
        return t;
    }();
    results::appendCsvRecord(text, titles);
    for (const HistoryRow& row : rows)
        results::appendCsvRecord(text, historyCells(row, DecimalMark::Dot));
    return text;
}

std::string historyCopyText(std::span<const HistoryRow> rows)
{
    std::string text;
    auto appendLine = [&text](const auto& cells) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i > 0)
                text += '\t';
            text += cells[i];
        }
        text += "\r\n";
    };
    appendLine(kHistoryColumns);
    for (const HistoryRow& row : rows)
        appendLine(historyCells(row));
    return text;
}

std::string_view figureName(HistoryFigure figure)
{
    // Figures start at column 4 (Speed), after Date, File, Kind and Attempt, and follow the enum's
    // order: Power is figure 1 and so column 5, "Power (W)".
    return kHistoryColumns[kFirstFigureColumn + std::size_t(figure)];
}

std::optional<HistoryFigure> figureNamed(std::string_view name)
{
    // An exact, case-sensitive match against each figure's title. The title of a column that is
    // not a figure, such as "Kind", gives none.
    for (std::size_t f = 0; f < kHistoryFigureCount; ++f)
        if (figureName(HistoryFigure(f)) == name)
            return HistoryFigure(f);
    return std::nullopt;
}

std::optional<double> figureValue(const HistoryRow& row, HistoryFigure figure)
{
    // The result array holds force, speed and power at indexes 0, 1 and 2, an order unlike the
    // columns', so each case names its own index.
    const core::AttemptResult& result = row.figures.result;
    const AttemptFigures& pushes = row.figures.pushes;
    switch (figure) {
    case HistoryFigure::Speed:
        return result[1];
    case HistoryFigure::Power:
        return result[2];
    case HistoryFigure::Force:
        return result[0];
    case HistoryFigure::Pushes:
        return pushes.wholePushes;
    case HistoryFigure::StrokeRate:
        return pushes.strokeRate;
    case HistoryFigure::MeanPeakForce:
        return pushes.meanOf(PushFigure::PeakForce);
    case HistoryFigure::MeanImpulse:
        return pushes.meanOf(PushFigure::Impulse);
    case HistoryFigure::NetPeakForce:
        return pushes.meanOf(PushFigure::NetPeak);
    case HistoryFigure::PeakBalance:
        return pushes.peakBalance;
    case HistoryFigure::ImpulseBalance:
        return pushes.impulseBalance;
    case HistoryFigure::NetPeakPerWeight:
        return pushes.meanOf(PushFigure::NetPeakPerWeight);
    case HistoryFigure::Work:
        return pushes.meanOf(PushFigure::Work);
    case HistoryFigure::CyclePower:
        return pushes.meanOf(PushFigure::CyclePower);
    case HistoryFigure::Rfd100:
        return pushes.meanOf(PushFigure::Rfd100);
    case HistoryFigure::MedianCycle:
        return pushes.medianCycle;
    case HistoryFigure::NetPeakTrend:
        return pushes.peakTrendPer10s;
    }
    // Reached only for a value outside the enum's named figures.
    return std::nullopt;
}

} // namespace qv::analysis
