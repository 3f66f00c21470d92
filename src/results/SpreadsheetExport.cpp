/*
 * Builds a SpreadsheetML workbook from the digital report's row texts as one string and hands it
 * to common::replaceFile to write. spreadsheetDocument puts fixed markup around the interval
 * table: column widths from its screen widths, two bold information rows, and two yellow header
 * rows split from each title at its newline. One row of cells per list row follows. Every text
 * goes through appendEscaped, and appendDataCell trims and types each data cell before writing it.
 */
#include "SpreadsheetExport.h"

#include "NumberText.h"
#include "TestDateText.h"

#include "common/SafeWrite.h"

namespace qv::results {

namespace {

constexpr std::string_view kPrologue
    = "<?xml version=\"1.0\"?>\n"
      "<ss:Workbook xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
      "<ss:Styles>\n"
      "  <ss:Style ss:ID=\"1\">\n"
      "    <ss:Font ss:Bold=\"1\"/>\n"
      "  </ss:Style>\n"
      "  <ss:Style ss:ID=\"2\">\n"
      "    <ss:Font ss:Bold=\"1\"/>\n"
      "    <ss:Interior ss:Color=\"#FFFF00\" ss:Pattern=\"Solid\"/>\n"
      "  </ss:Style>\n"
      "</ss:Styles>\n"
      "<ss:Worksheet ss:Name=\"Sheet1\">\n";
constexpr std::string_view kTableStart = "  <ss:Table>\n";
constexpr std::string_view kRowStart = "  <ss:Row>\n";
constexpr std::string_view kHeaderRowEnd = "    </ss:Row>\n";
constexpr std::string_view kDataRowEnd = "  </ss:Row>\n";
constexpr std::string_view kTableEnd = "    </ss:Table>\n";
constexpr std::string_view kEpilogue = "</ss:Worksheet>\n</ss:Workbook>\n";

// Cell type per column: 3 a number when only digits and points, else a
// text; 2 always a number.
constexpr int kCellTypes[kReportColumns] = { 3, 2, 2, 2 };
constexpr std::string_view kStringType = "String";
constexpr std::string_view kNumberType = "Number";

// Markup characters become references; control characters XML cannot hold
// are left out, so the document always parses.
void appendEscaped(std::string& out, std::string_view text)
{
    // Only the three markup characters become references. Quotes need none because every text
    // lands in element content, never in an attribute. Bytes at or above 0x20, UTF-8 lead and
    // trail bytes among them, pass unchanged.
    for (const char ch : text) {
        switch (ch) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '\t':
        case '\n':
        case '\r':
            out += ch;
            break;
        default:
            if (static_cast<unsigned char>(ch) >= 0x20)
                out += ch;
        }
    }
}

bool isBlank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f';
}

// Surrounding blanks are trimmed and a decimal comma becomes a point, so a row formatted under a
// comma locale, such as "  12,5", gives the number 12.5.
std::string cellText(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    std::string cell(text);
    for (char& ch : cell)
        if (ch == ',')
            ch = '.';
    return cell;
}

bool digitsAndPoints(std::string_view text)
{
    for (const char ch : text)
        if ((ch < '0' || ch > '9') && ch != '.')
            return false;
    return true;
}

void appendInformationRow(std::string& out, std::string_view text)
{
    out += "    <ss:Row ss:StyleID=\"1\"><ss:Cell><ss:Data ss:Type=\"String\">";
    appendEscaped(out, text);
    out += " </ss:Data></ss:Cell></ss:Row>\n";
}

void appendDataCell(std::string& out, int column, std::string_view text)
{
    const std::string cell = cellText(text);
    std::string_view type = kNumberType;
    // An empty cell is always a String. Column 0 holds ranges such as "1 -       4", which fail
    // digitsAndPoints and so stay text.
    if (cell.empty() || (kCellTypes[column] == 3 && !digitsAndPoints(cell)))
        type = kStringType;
    out += "      <ss:Cell><ss:Data ss:Type=\"";
    out += type;
    out += "\">";
    appendEscaped(out, cell);
    out += "</ss:Data></ss:Cell>\n";
}

} // namespace

std::string spreadsheetDocument(
    std::string_view subjectName, int32_t testDateTime, std::span<const RowTexts> rows)
{
    const ColumnTable& columns = kIntervalTable;
    std::string out(kPrologue);
    // About 360 bytes a row plus 2 KB for the head is an estimate; it only spares reallocations.
    out.reserve(out.size() + 2048 + rows.size() * 360);

    out += kTableStart;
    for (int i = 0; i < columns.columnCount; ++i) {
        out += "      <ss:Column ss:Width=\"";
        NumberText::appendInteger(out, columns.screenWidths[static_cast<std::size_t>(i)]);
        out += "\"/>\n";
    }

    appendInformationRow(out, "Name: " + std::string(subjectName) + "\r\n");
    appendInformationRow(out, "Date: " + testDateText(testDateTime) + "\r\n");

    for (int line = 1; line <= 2; ++line) {
        out += kRowStart;
        for (int i = 0; i < columns.columnCount; ++i) {
            const auto [first, second] = titleLines(columns.titles[static_cast<std::size_t>(i)]);
            out += "      <ss:Cell ss:StyleID=\"2\"><ss:Data ss:Type=\"String\"> ";
            appendEscaped(out, line == 1 ? first : second);
            out += " </ss:Data></ss:Cell>\n";
        }
        out += kHeaderRowEnd;
    }

    for (const RowTexts& row : rows) {
        out += kRowStart;
        for (int i = 0; i < columns.columnCount; ++i)
            appendDataCell(out, i, row[static_cast<std::size_t>(i)]);
        out += kDataRowEnd;
    }
    out += kTableEnd;
    out += kEpilogue;
    return out;
}

bool writeSpreadsheetDocument(
    const std::filesystem::path& path, std::string_view document, std::string* error)
{
    return common::replaceFile(path, document, error);
}

} // namespace qv::results
