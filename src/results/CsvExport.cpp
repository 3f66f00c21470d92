/*
 * Turns results-table texts into CSV records and tab-separated lines. Cells and titles first go
 * through tableCellText, and titles also through titleLines. Each record or line is then appended
 * to one output string, with the header first and a CR LF after every record. intervalCsv writes
 * the interval table's columns. tabSeparatedText writes any ColumnTable.
 */
#include "CsvExport.h"

namespace qv::results {

namespace {

void appendField(std::string& out, std::string_view field)
{
    // A field with no comma, quote, CR or LF is copied as it is, unquoted.
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    for (const char ch : field) {
        // Doubles each quote, so the field a"b is written as "a""b".
        if (ch == '"')
            out += '"';
        out += ch;
    }
    out += '"';
}

} // namespace

void appendCsvRecord(std::string& out, std::span<const std::string> fields)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += ',';
        appendField(out, fields[i]);
    }
    out += "\r\n";
}

std::string tableCellText(std::string_view text)
{
    std::string cell;
    bool blank = false;
    for (const char ch : text) {
        if (ch == ' ' || ch == '\t') {
            // A blank is only marked after some text, and a space is written only before a
            // following character. So "  a  b " becomes "a b".
            blank = !cell.empty();
            continue;
        }
        if (blank)
            cell += ' ';
        blank = false;
        cell += ch;
    }
    return cell;
}

std::string oneLineTitle(std::string_view title)
{
    const auto [first, second] = titleLines(title);
    // When the title has one line, the trailing space of the join is dropped by tableCellText.
    return tableCellText(std::string(first) + ' ' + std::string(second));
}

std::string intervalCsv(std::span<const RowTexts> rows)
{
    std::string out;
    // Each row is read at kReportColumns indexes, so every row must hold at least that many cells.
    RowTexts fields(kReportColumns);
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i] = oneLineTitle(kIntervalTable.titles[i]);
    appendCsvRecord(out, fields);
    for (const RowTexts& row : rows) {
        for (std::size_t i = 0; i < fields.size(); ++i)
            fields[i] = tableCellText(row[i]);
        appendCsvRecord(out, fields);
    }
    return out;
}

std::string tabSeparatedText(const ColumnTable& columns, std::span<const RowTexts> rows)
{
    const auto count = std::size_t(columns.columnCount);
    auto appendLine = [count](std::string& out, auto&& cell) {
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0)
                out += '\t';
            out += cell(i);
        }
        out += "\r\n";
    };
    std::string out;
    appendLine(out, [&columns](std::size_t i) { return oneLineTitle(columns.titles[i]); });
    for (const RowTexts& row : rows)
        appendLine(out, [&row](std::size_t i) {
            // A row shorter than the columns gets empty cells. Tabs inside a cell become spaces,
            // so no cell can split a column.
            return i < row.size() ? tableCellText(row[i]) : std::string();
        });
    return out;
}

} // namespace qv::results
