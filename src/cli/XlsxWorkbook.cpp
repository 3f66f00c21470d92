/*
 * Builds an .xlsx workbook with libxlsxwriter and returns its bytes. The library only writes named
 * files, so intervalWorkbook writes a temporary file, reads it back and removes it. The shared
 * formats are created first. Then one worksheet is written per IntervalSheet, and the Pushes
 * worksheet comes last. Both writers store a cell as a number when cellNumber can read it, and as
 * text otherwise.
 */
#include "XlsxWorkbook.h"

#include "results/CsvExport.h"
#include "results/TestDateText.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace qv::cli {

namespace {

// A number the list shows, read with either decimal mark.
bool cellNumber(std::string text, double& value)
{
    // Commas become dots, so "12,5" reads as 12.5 whatever the locale. Empty text, or text that
    // from_chars does not consume in full, is not a number.
    std::replace(text.begin(), text.end(), ',', '.');
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && stop == end;
}

void writeSheet(lxw_workbook* workbook, const IntervalSheet& sheet, const std::string& nameRow,
    const std::string& dateRow, lxw_format* bold, lxw_format* title)
{
    lxw_worksheet* worksheet = workbook_add_worksheet(workbook, sheet.name.c_str());
    const results::ColumnTable& columns = results::kIntervalTable;
    // The first column, the interval's, is 20 wide; the others are 12.
    for (int i = 0; i < columns.columnCount; ++i)
        worksheet_set_column(worksheet, lxw_col_t(i), lxw_col_t(i), i == 0 ? 20 : 12, nullptr);
    worksheet_write_string(worksheet, 0, 0, nameRow.c_str(), bold);
    worksheet_write_string(worksheet, 1, 0, dateRow.c_str(), bold);
    for (int i = 0; i < columns.columnCount; ++i) {
        // Each title is split over rows 2 and 3. The std::string copies give c_str a terminated
        // text.
        const auto [first, second] = results::titleLines(columns.titles[std::size_t(i)]);
        worksheet_write_string(worksheet, 2, lxw_col_t(i), std::string(first).c_str(), title);
        worksheet_write_string(worksheet, 3, lxw_col_t(i), std::string(second).c_str(), title);
    }
    // Data starts at row 4, after the name, the date and the two title rows.
    lxw_row_t row = 4;
    for (const results::RowTexts& texts : sheet.rows) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const std::string cell = results::tableCellText(texts[i]);
            double value = 0.0;
            // Column 0 is always written as text, so the interval stays text even when it reads as
            // a number.
            if (i > 0 && cellNumber(cell, value))
                worksheet_write_number(worksheet, row, lxw_col_t(i), value, nullptr);
            else
                worksheet_write_string(worksheet, row, lxw_col_t(i), cell.c_str(), nullptr);
        }
        ++row;
    }
}

void writePushesSheet(
    lxw_workbook* workbook, const PushesSheet& pushes, lxw_format* bold, lxw_format* title)
{
    lxw_worksheet* worksheet = workbook_add_worksheet(workbook, "Pushes");
    // Every push column is 14 wide.
    worksheet_set_column(worksheet, 0, lxw_col_t(analysis::kPushColumnCount - 1), 14, nullptr);
    worksheet_write_string(worksheet, 0, 0, pushes.stamp.c_str(), bold);
    for (std::size_t i = 0; i < analysis::kPushColumnCount; ++i)
        worksheet_write_string(
            worksheet, 1, lxw_col_t(i), std::string(analysis::kPushColumns[i]).c_str(), title);
    lxw_row_t row = 2;
    for (const analysis::PushRowTexts& texts : pushes.rows) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            double value = 0.0;
            // An empty cell that is not a number is left blank instead of holding an empty string.
            if (cellNumber(texts[i], value))
                worksheet_write_number(worksheet, row, lxw_col_t(i), value, nullptr);
            else if (!texts[i].empty()) // the leg
                worksheet_write_string(worksheet, row, lxw_col_t(i), texts[i].c_str(), nullptr);
        }
        ++row;
    }
}

} // namespace

bool intervalWorkbook(std::string_view subjectName, int32_t testDateTime,
    std::span<const IntervalSheet> sheets, const PushesSheet& pushes, std::string& bytes,
    std::string& error)
{
    // The library writes a named file: one in the temporary folder, read
    // back and removed.
    std::error_code ignored;
    // If the folder cannot be found, the path is empty and the scratch file is made in the current
    // folder.
    std::filesystem::path folder = std::filesystem::temp_directory_path(ignored);
    std::string scratch = (folder / "quorvalenta-XXXXXX").string();
    // mkstemp fills in the XXXXXX in `scratch` itself, so `scratch` then names the created file.
    // The descriptor is closed because the library opens the file again by name.
    const int fd = ::mkstemp(scratch.data());
    if (fd < 0) {
        error = "cannot create a temporary file";
        return false;
    }
    ::close(fd);

    // When the workbook cannot start, the empty scratch file is removed before returning.
    lxw_workbook* workbook = workbook_new(scratch.c_str());
    if (!workbook) {
        std::filesystem::remove(scratch, ignored);
        error = "cannot start the workbook";
        return false;
    }
    // the document's comments name how every sheet's figures were found
    std::string comments = pushes.stamp;
    lxw_doc_properties properties {};
    // The properties' comments field takes a non-const char pointer, hence the mutable copy of the
    // stamp.
    properties.comments = comments.data();
    workbook_set_properties(workbook, &properties);
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);
    // Title cells are bold on solid yellow. The name, date and stamp rows use the plain bold
    // format.
    lxw_format* title = workbook_add_format(workbook);
    format_set_bold(title);
    format_set_pattern(title, LXW_PATTERN_SOLID);
    format_set_bg_color(title, LXW_COLOR_YELLOW);
    const std::string nameRow = "Name: " + std::string(subjectName);
    const std::string dateRow = "Date: " + results::testDateText(testDateTime);
    for (const IntervalSheet& sheet : sheets)
        writeSheet(workbook, sheet, nameRow, dateRow, bold, title);
    writePushesSheet(workbook, pushes, bold, title);
    // workbook_close writes the file and frees the workbook, so `workbook` must not be used after
    // this call.
    const lxw_error closed = workbook_close(workbook);

    if (closed == LXW_NO_ERROR) {
        std::ifstream in(scratch, std::ios::binary);
        // The file is read back only when it was written in full.
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The scratch file is removed whether writing succeeded or not, before any failure is
    // reported.
    std::filesystem::remove(scratch, ignored);
    if (closed != LXW_NO_ERROR) {
        error = lxw_strerror(closed);
        return false;
    }
    return true;
}

} // namespace qv::cli
