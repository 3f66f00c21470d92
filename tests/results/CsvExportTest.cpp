/*
 * Checks the CSV and tab-separated writers. appendCsvRecord quotes a field only when it holds a
 * comma, quote or line break, doubles inner quotes and ends each record with CRLF. intervalCsv
 * adds a heading and drops the table's padding. tabSeparatedText turns heading line breaks into
 * spaces and pads short rows.
 */
#include "CsvRows.h"

#include "results/CsvExport.h"

#include <gtest/gtest.h>

using namespace qv::results;

TEST(CsvExport, FieldsAreQuotedOnlyWhenTheyMustBe)
{
    struct Case {
        std::vector<std::string> fields;
        std::string record;
    };
    const Case cases[] = {
        { { "1 - 500", "343.5", "" }, "1 - 500,343.5,\r\n" },
        { { "343,5", "Ján" }, "\"343,5\",Ján\r\n" },
        { { "say \"hi\"" }, "\"say \"\"hi\"\"\"\r\n" },
        { { "two\r\nlines", "x\ny" }, "\"two\r\nlines\",\"x\ny\"\r\n" },
    };
    for (const Case& c : cases) {
        std::string out;
        appendCsvRecord(out, c.fields);
        EXPECT_EQ(out, c.record);
        // Each record parsing back to its own field count shows commas and line breaks stayed
        // inside their quoted fields.
        EXPECT_EQ(parseCsv(out).at(0).size(), c.fields.size());
    }
}

TEST(CsvExport, IntervalRowsWithoutTheirPadding)
{
    const std::vector<RowTexts> rows { { "       1 -     500", " 343.5", "    18", "   0.3" } };
    EXPECT_EQ(intervalCsv(rows),
        "Time interval (ms),Force (N),Speed (km/h),Power (W)\r\n1 - 500,343.5,18,0.3\r\n");
}

TEST(CsvExport, TabSeparatedRowsPasteAsColumns)
{
    // A title's trailing line break is dropped and an inner one becomes a space, as the expected
    // headings show.
    const ColumnTable columns { 3, {}, {}, { "Push\n", "Onset\n(ms)", "Mean\npower (W)" } };
    struct Case {
        std::vector<RowTexts> rows;
        std::string text;
    };
    // With no rows the heading line is still written; the last case pads the one-cell row to three
    // columns.
    const Case cases[] = {
        { {}, "Push\tOnset (ms)\tMean power (W)\r\n" },
        { { { "1", "  120", "" }, { "2", "720", "514.9" } },
            "Push\tOnset (ms)\tMean power (W)\r\n1\t120\t\r\n2\t720\t514.9\r\n" },
        // a short row keeps its columns
        { { { "3" } }, "Push\tOnset (ms)\tMean power (W)\r\n3\t\t\r\n" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(tabSeparatedText(columns, c.rows), c.text);
}
