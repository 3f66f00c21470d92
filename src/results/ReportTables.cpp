#include "ReportTables.h"

#include <algorithm>
#include <cstdio>

namespace qv::results {

const ColumnTable kIntervalTable{
    kReportColumns,
    {120, 150, 150, 150},
    {420, 380, 380, 380},
    {"Time interval\n(ms)", "Force \n(N)", "Speed\n(km/h)", "Power\n(W)"}};

const ColumnTable kAttemptTable{
    kReportColumns,
    {80, 150, 150, 150},
    {220, 420, 420, 420},
    {"Attempt\n(#) ", "Speed\n(km/h)", "Power\n(W)", "Force\n(N)"}};

// Titles only; a power-test copy is laid out by the list, which shows the
// interval table's columns.
const ColumnTable kPowerTitleTable{
    kReportColumns,
    kIntervalTable.screenWidths,
    kIntervalTable.printWidths,
    {"Time interval\n(ms)", "Force\n(N)", "Speed\n(km/h)", "Power\n(W)"}};

std::pair<std::string_view, std::string_view> titleLines(std::string_view title)
{
    const std::size_t cut = title.find('\n');
    if (cut == std::string_view::npos)
        return {title, {}};
    return {title.substr(0, cut), title.substr(cut + 1)};
}

namespace {

template <typename... Args>
std::string format(const char* pattern, Args... args)
{
    char text[64];
    const int n = std::snprintf(text, sizeof text, pattern, args...);
    if (n < 0)
        return {};
    if (static_cast<std::size_t>(n) < sizeof text)
        return std::string(text, static_cast<std::size_t>(n));
    // Only absurd magnitudes need more room than the fixed widths.
    std::string big(static_cast<std::size_t>(n), '\0');
    std::snprintf(big.data(), big.size() + 1, pattern, args...);
    return big;
}

} // namespace

RowTexts intervalRowTexts(const IntervalRow& row)
{
    return {format("%8d%s%8d", row.firstSample, " -", row.lastSample),
            format("%6.1f", double(row.force)), format("%6.0f", double(row.speed)),
            format("%6.1f", double(row.power))};
}

RowTexts attemptRowTexts(int attempt, const core::AttemptResult& result)
{
    return {format("%8d", attempt + 1), format("%6.0f", double(result[1])),
            format("%6.2f", double(result[2])), format("%6.2f", double(result[0]))};
}

std::vector<RowTexts> intervalTableRows(const core::MeasurementRecord& record, int32_t attempt,
                                        int32_t intervalLength)
{
    const std::vector<IntervalRow> means = computeIntervalMeans(record, attempt, intervalLength);
    std::vector<RowTexts> rows;
    rows.reserve(means.size());
    for (const IntervalRow& row : means)
        rows.push_back(intervalRowTexts(row));
    return rows;
}

std::vector<RowTexts> attemptTableRows(const core::MeasurementRecord& record)
{
    const int count = std::min(record.attemptCount.load(), core::kMaxAttempts);
    std::vector<RowTexts> rows;
    for (int a = 0; a < count; ++a)
        rows.push_back(attemptRowTexts(a, record.attemptResults[static_cast<std::size_t>(a)]));
    return rows;
}

const ColumnTable& copyTitleTable(int32_t powerTest)
{
    return powerTest != 0 ? kPowerTitleTable : kIntervalTable;
}

std::string copyHeader(const ColumnTable& titles)
{
    std::string first;
    std::string second;
    for (int i = 0; i < titles.columnCount; ++i) {
        const auto [line1, line2] = titleLines(titles.titles[static_cast<std::size_t>(i)]);
        first.append(line1).append("  ");
        second.append(line2).append("  ");
    }
    return first + "\r\n" + second + "\r\n";
}

void appendCopyRow(std::string& text, const RowTexts& row)
{
    for (const std::string& cell : row)
        text += cell;
    text += "\r\n";
}

std::string copyText(const ColumnTable& titles, std::span<const RowTexts> rows)
{
    std::string text = copyHeader(titles);
    text.reserve(text.size() + rows.size() * 40);
    for (const RowTexts& row : rows)
        appendCopyRow(text, row);
    return text;
}

} // namespace qv::results
