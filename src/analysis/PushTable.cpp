/*
 * Turns pushes and attempt figures into text. Each push becomes 21 texts: attempt, push, cut,
 * onset and end, then the 15 figures in PushFigure's order, then the leg. These rows are written
 * as CSV or as right-aligned text, where each attempt is followed by its statistic rows and a line
 * of its figures. It also gives the cells that summaries and histories append. Every table takes
 * its decimals from figureDecimals, so a figure reads alike everywhere.
 */
#include "PushTable.h"

#include "results/CsvExport.h"
#include "results/NumberText.h"

#include <algorithm>

namespace qv::analysis {

namespace {

// Figures start after the five columns attempt, push, cut, onset and end. The leg goes at 5 + 15 =
// 20, the last of the 21.
constexpr std::size_t kFirstFigureColumn = 5;
constexpr std::size_t kLegColumn = kFirstFigureColumn + kPushFigureCount;

// An empty text rather than "-", so a CSV cell of a figure that does not exist stays empty.
std::string number(
    const results::NumberText& text, const std::optional<double>& value, int decimals)
{
    return value ? text.fixed(*value, 0, decimals) : std::string();
}

// Figure f goes to column 5 + f, which holds only while PushFigure's order matches kPushColumns.
// For example, PushTime (0) goes to "Push time (ms)" at 5 and Rfd100 (14) to "RFD 0-100 ms (N/s)"
// at 19.
PushRowTexts rowTexts(
    const results::NumberText& text, int attemptNumber, int pushNumber, const Push& push)
{
    PushRowTexts row;
    row[0] = std::to_string(attemptNumber);
    row[1] = std::to_string(pushNumber);
    row[2] = push.span.cut() ? "1" : "0";
    row[3] = std::to_string(push.span.onset);
    row[4] = std::to_string(push.span.end);
    for (std::size_t f = 0; f < kPushFigureCount; ++f)
        row[kFirstFigureColumn + f] = number(text, push.figures[f], figureDecimals(PushFigure(f)));
    row[kLegColumn] = legText(push.span.leg);
    return row;
}

std::vector<PushRowTexts> attemptRows(
    const results::NumberText& text, const AttemptPushes& attempt, int attemptNumber)
{
    std::vector<PushRowTexts> rows;
    for (std::size_t i = 0; i < attempt.pushes.size(); ++i)
        rows.push_back(rowTexts(text, attemptNumber, int(i + 1), attempt.pushes[i]));
    return rows;
}

// The mean and variation rows under an attempt's pushes: the figures'
// columns only.
PushRowTexts statisticsRow(const results::NumberText& text, std::string title,
    const std::array<std::optional<double>, kPushFigureCount>& values, bool percent)
{
    PushRowTexts row;
    row[0] = std::move(title);
    // CV rows show every figure to 1 decimal place, and the Mean row uses each figure's own
    // decimals. The identity and leg columns stay empty, apart from the title in column 0.
    for (std::size_t f = 0; f < kPushFigureCount; ++f)
        row[kFirstFigureColumn + f]
            = number(text, values[f], percent ? 1 : figureDecimals(PushFigure(f)));
    return row;
}

// Every figure here has one decimal, and the line ends in a newline. pushesText adds another, so
// an empty line follows it.
std::string attemptLine(const results::NumberText& text, int attemptNumber, const AttemptFigures& f)
{
    auto figure = [&text](const std::optional<double>& value, const char* unit) {
        return value ? text.fixed(*value, 0, 1) + unit : std::string("-");
    };
    return "Attempt " + std::to_string(attemptNumber) + ": " + wholePushesText(f.wholePushes)
        + ", stroke rate " + figure(f.strokeRate, " /min") + ", median cycle "
        + figure(f.medianCycle, " ms") + ", net peak force trend "
        + figure(f.peakTrend, " % per 10 pushes") + ", " + figure(f.peakTrendPer10s, " % per 10 s")
        + "; left against right: net peak force " + balanceText(f.peakBalance) + ", impulse "
        + balanceText(f.impulseBalance) + '\n';
}

// Numbers to the right, so the decimal marks line up.
std::vector<std::string> alignedLines(std::span<const PushRowTexts> rows)
{
    // The widest text of each column over all rows, header included, so every row pads to the same
    // width.
    std::array<std::size_t, kPushColumnCount> widths {};
    for (const PushRowTexts& row : rows)
        for (std::size_t i = 0; i < kPushColumnCount; ++i)
            widths[i] = std::max(widths[i], row[i].size());
    std::vector<std::string> lines;
    for (const PushRowTexts& row : rows) {
        std::string line;
        for (std::size_t i = 0; i < kPushColumnCount; ++i) {
            if (i > 0)
                line += "  ";
            // Pads on the left, so numbers end at the column's right edge.
            line.append(widths[i] - row[i].size(), ' ');
            line += row[i];
        }
        // Drops the padding left by empty columns at the end, such as the Leg column of statistic
        // rows. A line of only spaces becomes empty, since npos + 1 is 0.
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace

// The switch names every figure; the return after it only covers a value outside the enum.
int figureDecimals(PushFigure figure)
{
    switch (figure) {
    case PushFigure::PeakForce:
    case PushFigure::MeanForce:
    case PushFigure::MeanPower:
    case PushFigure::NetPeak:
    case PushFigure::Work:
    case PushFigure::CyclePower:
        return 1;
    case PushFigure::Impulse:
    case PushFigure::NetPeakPerWeight:
        return 2;
    case PushFigure::Rfd50:
    case PushFigure::Rfd100:
    case PushFigure::PushTime:
    case PushFigure::TimeToPeak:
    case PushFigure::Rfd:
    case PushFigure::PeakRfd:
    case PushFigure::Cycle:
        return 0;
    }
    return 0;
}

// asymmetryBand decides whether the number gets a flag; Even gets none.
std::string balanceText(const std::optional<double>& percent)
{
    if (!percent)
        return "-";
    std::string out = results::NumberText().fixed(*percent, 0, 1) + " %";
    switch (asymmetryBand(*percent)) {
    case AsymmetryBand::Uneven:
        return out + " (15 % or more)";
    case AsymmetryBand::Watch:
        return out + " (10 % or more)";
    case AsymmetryBand::Even:
        break;
    }
    return out;
}

PushRowTexts pushRow(int attemptNumber, int pushNumber, const Push& push)
{
    return rowTexts(results::NumberText(), attemptNumber, pushNumber, push);
}

// Attempt a is numbered firstAttemptNumber + a; the CSV holds no statistic or attempt lines.
std::string pushesCsv(std::span<const AttemptPushes> attempts, int firstAttemptNumber)
{
    const results::NumberText text;
    std::string out;
    PushRowTexts header;
    std::copy(kPushColumns.begin(), kPushColumns.end(), header.begin());
    results::appendCsvRecord(out, header);
    for (std::size_t a = 0; a < attempts.size(); ++a)
        for (const PushRowTexts& row : attemptRows(text, attempts[a], firstAttemptNumber + int(a)))
            results::appendCsvRecord(out, row);
    return out;
}

std::string pushesText(std::span<const AttemptPushes> attempts, int firstAttemptNumber)
{
    const results::NumberText text;
    // The header is row 0, so each attemptEnds entry counts it. For instance, with three pushes,
    // the first attempt ends at 1 + 3 + 4 = 8 rows.
    std::vector<PushRowTexts> rows(1);
    std::copy(kPushColumns.begin(), kPushColumns.end(), rows[0].begin());
    std::vector<std::size_t> attemptEnds;
    for (std::size_t a = 0; a < attempts.size(); ++a) {
        for (PushRowTexts& row : attemptRows(text, attempts[a], firstAttemptNumber + int(a)))
            rows.push_back(std::move(row));
        rows.push_back(statisticsRow(text, "Mean", attempts[a].figures.mean, false));
        rows.push_back(statisticsRow(text, "CV (%)", attempts[a].figures.variation, true));
        rows.push_back(statisticsRow(text, "CV left (%)", attempts[a].figures.variationLeft, true));
        rows.push_back(
            statisticsRow(text, "CV right (%)", attempts[a].figures.variationRight, true));
        attemptEnds.push_back(rows.size());
    }
    // Aligned as one table, so the columns of all attempts line up.
    const std::vector<std::string> lines = alignedLines(rows);
    std::string out;
    std::size_t a = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += lines[i];
        out += '\n';
        if (a < attemptEnds.size() && i + 1 == attemptEnds[a]) {
            out += attemptLine(text, firstAttemptNumber + int(a), attempts[a].figures) + '\n';
            ++a;
        }
    }
    return out;
}

// The peak force to 1 decimal place and the impulse to 2, as figureDecimals gives them.
std::array<std::string, 4> attemptPushCells(const AttemptFigures& figures)
{
    const results::NumberText text;
    return { std::to_string(figures.wholePushes), number(text, figures.strokeRate, 1),
        number(text, figures.meanOf(PushFigure::PeakForce), 1),
        number(text, figures.meanOf(PushFigure::Impulse), 2) };
}

std::array<std::string, 3> attemptLegCells(const AttemptFigures& figures)
{
    const results::NumberText text;
    return { number(text, figures.meanOf(PushFigure::NetPeak), 1),
        number(text, figures.peakBalance, 1), number(text, figures.impulseBalance, 1) };
}

// The means take each figure's own decimals; the median cycle has none and the trend one.
std::array<std::string, 6> attemptCoachCells(const AttemptFigures& figures)
{
    const results::NumberText text;
    const auto mean
        = [&](PushFigure f) { return number(text, figures.meanOf(f), figureDecimals(f)); };
    return { mean(PushFigure::NetPeakPerWeight), mean(PushFigure::Work),
        mean(PushFigure::CyclePower), mean(PushFigure::Rfd100),
        number(text, figures.medianCycle, 0), number(text, figures.peakTrendPer10s, 1) };
}

} // namespace qv::analysis
