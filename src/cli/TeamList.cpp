/*
 * Reads a team list exported from a spreadsheet. The bytes are decoded to text, the separator is
 * taken from the header row, and the text is split into records that remember their starting line.
 * The header titles are then checked against kTeamColumns, and each later row's cells are mapped
 * by lower-case column name. The first problem found is written to `error` and reading stops
 * there, so `rows` stays empty.
 */
#include "TeamList.h"

#include "results/TextDecoding.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <span>

namespace qv::cli {

namespace {

// A UTF-8 byte-order mark is just cut off. Text with a UTF-16LE mark is converted after its mark.
// All other bytes go to decodeLegacyText with `codePage`.
std::string decoded(std::string_view bytes, const std::string& codePage)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return std::string(bytes.substr(3));
    if (bytes.starts_with("\xFF\xFE")) {
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        return results::decodeUtf16le(std::span(data + 2, bytes.size() - 2));
    }
    return results::decodeLegacyText(bytes, codePage);
}

// Only spaces, tabs, CR and LF are blanks. This also drops the CR that a CRLF line end leaves in a
// row's last field.
std::string trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

// The separator the header row uses most, counted outside quoted titles:
// the row ends at the first line break outside quotes.
char separatorOf(std::string_view text)
{
    // Quoted text is not counted. For example, the header "Family;Given,Year;Sex" counts one comma
    // and two semicolons, so ';' wins. A tie goes to the earlier candidate: comma, then semicolon,
    // then tab. A blank first line counts nothing and gives a comma.
    constexpr char candidates[] = { ',', ';', '\t' };
    long counts[std::size(candidates)] = {};
    bool quoted = false;
    for (const char c : text) {
        if (c == '"')
            quoted = !quoted; // a doubled quote inside turns it off and on again
        else if (!quoted && c == '\n')
            break;
        for (std::size_t i = 0; !quoted && i < std::size(candidates); ++i)
            counts[i] += c == candidates[i] ? 1 : 0;
    }
    // The first of the most used; a comma when there is none.
    return candidates[std::max_element(std::begin(counts), std::end(counts)) - std::begin(counts)];
}

// The line a record starts on, so a row can be named by its line in the file.
struct Record {
    int line = 0;
    std::vector<std::string> fields;
};

// RFC 4180 records: a quoted field may hold separators, line breaks and
// doubled quotes. A quote never closed is an error at the line it opens,
// not a cell swallowing the rest of the list.
std::vector<Record> records(std::string_view text, char separator, std::string& error)
{
    // The line of the most recent opening quote, used for the unclosed-quote error.
    int quoteLine = 0;
    std::vector<Record> all;
    Record record { 1, {} };
    std::string field;
    bool quoted = false;
    int line = 1;
    const auto endRecord = [&] {
        record.fields.push_back(trimmed(field));
        field.clear();
        const bool empty = std::all_of(record.fields.begin(), record.fields.end(),
            [](const std::string& f) { return f.empty(); });
        if (!empty)
            all.push_back(std::move(record));
        record = { line, {} };
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Breaks inside quotes are counted too, so the lines of later records stay right.
        if (c == '\n')
            ++line;
        if (quoted) {
            // Inside quotes, a doubled quote adds one quote and a single quote closes. Text after
            // the closing quote and before the next separator joins the same field.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += text[++i];
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"') {
            // A quote in the middle of a field also opens quoting; the text before it is kept.
            quoted = true;
            quoteLine = line;
        } else if (c == separator) {
            record.fields.push_back(trimmed(field));
            field.clear();
        } else if (c == '\n') {
            endRecord();
        } else {
            field += c;
        }
    }
    // The records are still returned, but readTeamList checks `error` before using them.
    if (quoted)
        error = "line " + std::to_string(quoteLine) + ": a quote (\") is opened and never closed";
    // The last record ends at the end of the text, with or without a final break. A trailing break
    // leaves an empty record, which is dropped.
    endRecord();
    return all;
}

// A cell an export marked as text (a quote before =, +, - or @) is read as
// the text it stands for.
std::string unmarked(std::string cell)
{
    // "'=SUM" becomes "=SUM". A text like "'abc" keeps its quote.
    if (cell.size() >= 2 && cell.front() == '\''
        && std::string_view("=+-@").find(cell[1]) != std::string_view::npos)
        cell.erase(0, 1);
    return cell;
}

// The cast to unsigned char keeps bytes above 127 out of the negative values that tolower cannot
// take.
std::string lowerAscii(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

TeamList readTeamList(std::string_view bytes, const std::string& codePage)
{
    const std::string text = decoded(bytes, codePage);
    TeamList list;
    // separatorOf stops at the first unquoted break, so only the header row decides the separator
    // for every row.
    const std::vector<Record> all = records(text, separatorOf(text), list.error);
    if (!list.error.empty())
        return list;
    if (all.empty()) {
        list.error = "no header row (" + std::string(kTeamColumns) + ")";
        return list;
    }
    // Commas around the list and around each title make only whole titles match. For example,
    // "fam" looks for ",fam," and is not found.
    const std::string known = lowerAscii(std::string(",") + kTeamColumns + ",");
    std::vector<std::string> columns;
    for (const std::string& title : all.front().fields) {
        const std::string column = lowerAscii(title);
        if (column.empty() || known.find("," + column + ",") == std::string::npos) {
            list.error
                = "unknown column \"" + title + "\"; a team list has the columns " + kTeamColumns;
            return list;
        }
        // Titles are compared in lower case, so "Year" and "YEAR" count as the same column twice.
        if (std::find(columns.begin(), columns.end(), column) != columns.end()) {
            list.error = "the column " + title + " twice";
            return list;
        }
        columns.push_back(column);
    }
    // Sex, Height, Weight, Club and Comment may be missing; these three may not.
    for (const char* required : { "family", "given", "year" }) {
        if (std::find(columns.begin(), columns.end(), required) == columns.end()) {
            list.error = std::string("no column ") + required + "; a team list has the columns "
                + kTeamColumns;
            return list;
        }
    }
    // Every row after the header gets a cell for each column. Cells missing at a row's end become
    // empty, and cells beyond the header's columns are ignored.
    for (std::size_t r = 1; r < all.size(); ++r) {
        TeamRow row { all[r].line, {} };
        for (std::size_t c = 0; c < columns.size(); ++c)
            row.cells[columns[c]]
                = c < all[r].fields.size() ? unmarked(all[r].fields[c]) : std::string();
        list.rows.push_back(std::move(row));
    }
    return list;
}

} // namespace qv::cli
