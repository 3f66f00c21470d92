/*
 * Turns measurement results into rows of column texts for the interval and attempt tables, and
 * into plain-text copies with CRLF line ends. Each table gets one NumberText, so the locale is
 * read once per table. cellText keeps values that round to zero free of a minus. copyTitleTable
 * picks which titles head a copy.
 */
#include "ReportTables.h"

#include "NumberText.h"

#include "core/CalibrationCheck.h"

#include <algorithm>

namespace qv::results {

// Each table gives its column count, widths on screen and in print, and two-line titles split at
// '\n'.
const ColumnTable kIntervalTable { kReportColumns, { 120, 150, 150, 150 }, { 420, 380, 380, 380 },
    { "Time interval\n(ms)", "Force \n(N)", "Speed\n(km/h)", "Power\n(W)" } };

// The attempt table runs speed, power, force; attemptRowTexts maps result[1], result[2] and
// result[0] into that order.
const ColumnTable kAttemptTable { kReportColumns, { 80, 150, 150, 150 }, { 220, 420, 420, 420 },
    { "Attempt\n(#) ", "Speed\n(km/h)", "Power\n(W)", "Force\n(N)" } };

// Titles only; a power-test copy is laid out by the list, which shows the
// interval table's columns.
const ColumnTable kPowerTitleTable { kReportColumns, kIntervalTable.screenWidths,
    kIntervalTable.printWidths,
    { "Time interval\n(ms)", "Force\n(N)", "Speed\n(km/h)", "Power\n(W)" } };

std::pair<std::string_view, std::string_view> titleLines(std::string_view title)
{
    const std::size_t cut = title.find('\n');
    // A title without '\n' gives an empty second line.
    if (cut == std::string_view::npos)
        return { title, {} };
    return { title.substr(0, cut), title.substr(cut + 1) };
}

namespace {

// A mean that rounds to zero prints as 0.0: "-0.0" reads as a value below
// zero on paper and in a spreadsheet.
std::string cellText(const NumberText& f, double value, int width, int precision)
{
    // Formatted text with a '-' and a '0' but no nonzero digit is a negative zero. "-0.0" becomes
    // "0.0", and a leading space puts back the width the minus took.
    std::string text = f.fixed(value, width, precision);
    const std::size_t minus = text.find('-');
    if (minus == std::string::npos || text.find('0') == std::string::npos
        || text.find_first_of("123456789") != std::string::npos)
        return text;
    text.erase(minus, 1);
    if (text.size() < static_cast<std::size_t>(width))
        text.insert(0, 1, ' ');
    return text;
}

// The texts moved in: a braced list would copy each one.
RowTexts rowOf(std::string a, std::string b, std::string c, std::string d)
{
    RowTexts row;
    row.reserve(kReportColumns);
    row.push_back(std::move(a));
    row.push_back(std::move(b));
    row.push_back(std::move(c));
    row.push_back(std::move(d));
    return row;
}

RowTexts intervalRowTexts(const IntervalRow& row, const NumberText& f)
{
    // Two right-aligned, 8-wide sample numbers around " -", 18 characters in all, e.g. "       1 -
    // 500".
    std::string label;
    label.reserve(18);
    NumberText::appendInteger(label, row.firstSample, 8);
    label += " -";
    NumberText::appendInteger(label, row.lastSample, 8);
    // Force and power get one decimal, speed none, each 6 wide.
    return rowOf(std::move(label), cellText(f, row.force, 6, 1), cellText(f, row.speed, 6, 0),
        cellText(f, row.power, 6, 1));
}

} // namespace

RowTexts intervalRowTexts(const IntervalRow& row)
{
    return intervalRowTexts(row, NumberText());
}

RowTexts attemptRowTexts(int attempt, const core::AttemptResult& result)
{
    const NumberText f;
    // attempt is zero-based and shown from 1. Speed has no decimals; power and force have two.
    return rowOf(NumberText::integer(attempt + 1, 8), cellText(f, result[1], 6, 0),
        cellText(f, result[2], 6, 2), cellText(f, result[0], 6, 2));
}

std::vector<RowTexts> intervalRowTexts(std::span<const IntervalRow> means)
{
    const NumberText format;
    std::vector<RowTexts> rows;
    rows.reserve(means.size());
    for (const IntervalRow& row : means)
        rows.push_back(intervalRowTexts(row, format));
    return rows;
}

std::vector<RowTexts> intervalTableRows(
    const core::MeasurementRecord& record, int32_t attempt, int32_t intervalLength)
{
    return intervalRowTexts(computeIntervalMeans(record, attempt, intervalLength));
}

std::vector<RowTexts> attemptTableRows(const core::MeasurementRecord& record)
{
    std::vector<RowTexts> rows;
    // A calibration fault empties the whole table, the same fault that damagedCalibrationMessage
    // reports.
    if (!core::calibrationFault(record.testCalibration).empty())
        return rows;
    // Capped at kMaxAttempts so attemptResults is never indexed past its end; a negative count
    // gives no rows.
    const int count = std::min(record.attemptCount.load(), core::kMaxAttempts);
    for (int a = 0; a < count; ++a)
        rows.push_back(attemptRowTexts(a, record.attemptResults[static_cast<std::size_t>(a)]));
    return rows;
}

std::string damagedCalibrationMessage(const core::MeasurementRecord& record)
{
    const std::string fault = core::calibrationFault(record.testCalibration);
    if (fault.empty())
        return fault;
    return "The calibration stored with the measurement cannot be right (" + fault
        + "): its values cannot be shown.";
}

const ColumnTable& copyTitleTable(int32_t powerTest)
{
    // Any nonzero powerTest selects the power titles; both tables share the same widths.
    return powerTest != 0 ? kPowerTitleTable : kIntervalTable;
}

std::string copyHeader(const ColumnTable& titles)
{
    std::string first;
    std::string second;
    for (int i = 0; i < titles.columnCount; ++i) {
        const auto [line1, line2] = titleLines(titles.titles[static_cast<std::size_t>(i)]);
        // Each title line is followed by two spaces; nothing pads it to the column width.
        first.append(line1).append("  ");
        second.append(line2).append("  ");
    }
    return first + "\r\n" + second + "\r\n";
}

void appendCopyRow(std::string& text, const RowTexts& row)
{
    text += row[0];
    // a value that fills its field would run into the one before it
    for (std::size_t i = 1; i < row.size(); ++i) {
        // A space goes in only when the cell does not already start with one; an empty cell adds
        // nothing.
        if (!row[i].empty() && row[i].front() != ' ')
            text += ' ';
        text += row[i];
    }
    text += "\r\n";
}

std::string copyText(const ColumnTable& titles, std::span<const RowTexts> rows)
{
    std::string text = copyHeader(titles);
    // About 40 characters a row, near an interval row's 18-character label plus three 6-wide
    // cells, separators and CRLF.
    text.reserve(text.size() + rows.size() * 40);
    for (const RowTexts& row : rows)
        appendCopyRow(text, row);
    return text;
}

} // namespace qv::results
