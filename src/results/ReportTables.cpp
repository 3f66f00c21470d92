#include "ReportTables.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>

namespace qv::results {

const ColumnTable kIntervalTable { kReportColumns, { 120, 150, 150, 150 }, { 420, 380, 380, 380 },
    { "Time interval\n(ms)", "Force \n(N)", "Speed\n(km/h)", "Power\n(W)" } };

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
    if (cut == std::string_view::npos)
        return { title, {} };
    return { title.substr(0, cut), title.substr(cut + 1) };
}

namespace {

// printf's "%*d" and "%*.*f" with the locale's decimal mark, without the
// cost of printf: a 61000-row report formats a quarter of a million numbers.
// std::to_chars rounds exactly as glibc's printf does.
class NumberFormat {
public:
    NumberFormat()
        : point_(std::localeconv()->decimal_point)
    {
    }

    std::string integer(int32_t value, int width) const
    {
        std::string out;
        appendInteger(out, value, width);
        return out;
    }

    static void appendInteger(std::string& out, int32_t value, int width)
    {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        const auto size = static_cast<std::size_t>(end - digits);
        if (size < static_cast<std::size_t>(width))
            out.append(static_cast<std::size_t>(width) - size, ' ');
        out.append(digits, size);
    }

    std::string fixed(double value, int width, int precision) const
    {
        if (isShortFloat(value) && precision >= 0 && precision <= 2)
            return shortFixed(value, width, precision);
        char digits[400]; // the longest double in fixed notation, with decimals
        const auto [end, ec] = std::to_chars(
            digits, digits + sizeof digits, value, std::chars_format::fixed, precision);
        std::string_view text(
            digits, ec == std::errc() ? static_cast<std::size_t>(end - digits) : 0);
        const std::size_t dot = text.find('.');
        if (dot == std::string_view::npos || point_ == ".")
            return padded(text, width);
        std::string localized(text.substr(0, dot));
        localized += point_;
        localized += text.substr(dot + 1);
        return padded(localized, width);
    }

private:
    // The report's values are floats of modest size: scaled by 10 or 100
    // they stay exact in a double, so rounding the product to a whole number
    // (ties to even, as printf rounds an exact tie) gives printf's digits.
    static bool isShortFloat(double value)
    {
        return std::isfinite(value) && std::fabs(value) < 1e9
            && static_cast<double>(static_cast<float>(value)) == value;
    }

    std::string shortFixed(double value, int width, int precision) const
    {
        static constexpr double kScale[] = { 1.0, 10.0, 100.0 };
        auto units = static_cast<uint64_t>(std::fabs(std::nearbyint(value * kScale[precision])));
        char text[32];
        char* p = text + sizeof text;
        for (int i = 0; i < precision; ++i, units /= 10)
            *--p = static_cast<char>('0' + units % 10);
        if (precision > 0) {
            p -= point_.size();
            std::memcpy(p, point_.data(), point_.size());
        }
        do {
            *--p = static_cast<char>('0' + units % 10);
            units /= 10;
        } while (units != 0);
        if (std::signbit(value))
            *--p = '-';
        return padded({ p, static_cast<std::size_t>(text + sizeof text - p) }, width);
    }

    static std::string padded(std::string_view text, int width)
    {
        const std::size_t w = static_cast<std::size_t>(width);
        std::string out;
        out.reserve(std::max(w, text.size()));
        if (text.size() < w)
            out.append(w - text.size(), ' ');
        out += text;
        return out;
    }

    std::string point_;
};

RowTexts intervalRowTexts(const IntervalRow& row, const NumberFormat& f)
{
    std::string label;
    label.reserve(18);
    NumberFormat::appendInteger(label, row.firstSample, 8);
    label += " -";
    NumberFormat::appendInteger(label, row.lastSample, 8);
    return { std::move(label), f.fixed(row.force, 6, 1), f.fixed(row.speed, 6, 0),
        f.fixed(row.power, 6, 1) };
}

} // namespace

RowTexts intervalRowTexts(const IntervalRow& row)
{
    return intervalRowTexts(row, NumberFormat());
}

RowTexts attemptRowTexts(int attempt, const core::AttemptResult& result)
{
    const NumberFormat f;
    return { f.integer(attempt + 1, 8), f.fixed(result[1], 6, 0), f.fixed(result[2], 6, 2),
        f.fixed(result[0], 6, 2) };
}

std::vector<RowTexts> intervalRowTexts(std::span<const IntervalRow> means)
{
    const NumberFormat format;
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
