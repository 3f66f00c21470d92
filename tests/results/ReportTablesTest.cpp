/*
 * Checks the report layer: the column tables' titles and widths, the text of interval and attempt
 * rows in a point and a comma locale, the copied text of rows and headers, and the empty result
 * and message for an impossible calibration. It also checks the save and open file-type rules.
 * Rows are compared with snprintf through printfWithoutMinusZero, so negative values that round to
 * zero show no minus sign. Every formatting test opens a NumericLocale first, because the decimal
 * mark follows the locale in force on this thread.
 */
#include "NumericLocale.h"

#include "results/FileTypes.h"
#include "results/ReportTables.h"

#include "core/Workspace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <span>
#include <sstream>
#include <vector>

using namespace qv::results;

namespace {

// The fields are the first and last sample of the interval, then force, speed and power. This row
// is the first line of the copied example below.
const IntervalRow kWorkedRow { 1, 1, 123.4f, 12.0f, 411.3f };

// printf's text, but a value that rounds to zero keeps no minus sign.
std::string printfWithoutMinusZero(const char* format, float value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, double(value));
    std::string s(text);
    const std::size_t minus = s.find('-');
    // This is true only for text such as "  -0.0" or "    -0": the minus sign is removed and a
    // leading blank keeps the field width. "-nan" has no '0', so it keeps its sign.
    if (minus != std::string::npos && s.find('0') != std::string::npos
        && s.find_first_of("123456789") == std::string::npos)
        s = " " + s.erase(minus, 1);
    return s;
}

} // namespace

TEST(ReportTables, ColumnTables)
{
    EXPECT_EQ(kIntervalTable.titles[1], "Force \n(N)");
    EXPECT_EQ(
        kIntervalTable.screenWidths, (std::array<int, kMaxReportColumns> { 120, 150, 150, 150 }));
    EXPECT_EQ(
        kIntervalTable.printWidths, (std::array<int, kMaxReportColumns> { 420, 380, 380, 380 }));
    EXPECT_EQ(kAttemptTable.titles[0], "Attempt\n(#) ");
    EXPECT_EQ(
        kAttemptTable.screenWidths, (std::array<int, kMaxReportColumns> { 80, 150, 150, 150 }));
    EXPECT_EQ(
        kAttemptTable.printWidths, (std::array<int, kMaxReportColumns> { 220, 420, 420, 420 }));
    EXPECT_EQ(kPowerTitleTable.titles[1], "Force\n(N)");
    // Addresses are compared, so index 0 and index 1 must return the shared tables themselves.
    EXPECT_EQ(&copyTitleTable(0), &kIntervalTable);
    EXPECT_EQ(&copyTitleTable(1), &kPowerTitleTable);
    // Only the first columnCount titles are checked. Each one is split at its single newline into
    // the two header lines of the copied text.
    for (const ColumnTable* table : { &kIntervalTable, &kAttemptTable, &kPowerTitleTable })
        for (std::string_view title :
            std::span(table->titles).first(std::size_t(table->columnCount)))
            EXPECT_EQ(std::count(title.begin(), title.end(), '\n'), 1) << title;
}

TEST(ReportTables, RowTextsInThePointLocale)
{
    const NumericLocale c("C");
    EXPECT_EQ(intervalRowTexts(kWorkedRow),
        (RowTexts { "       1 -       1", " 123.4", "    12", " 411.3" }));
    // -3.25f and 0.5f are exact ties and round to even, giving -3.2 and 0. 12345678.0 overflows
    // its 6-wide field rather than being cut.
    EXPECT_EQ(intervalRowTexts({ 1001, 61000, -3.25f, 0.5f, 12345678.0f }),
        (RowTexts { "    1001 -   61000", "  -3.2", "     0", "12345678.0" }));
    // The input is force, speed, power, but the text is ordered attempt, speed, power, force.
    // Attempt index 0 shows as 1, and the tie 95.125 rounds to 95.12.
    EXPECT_EQ(attemptRowTexts(0, { 95.125f, 14.0f, 371.006f }),
        (RowTexts { "       1", "    14", "371.01", " 95.12" }));
}

TEST(ReportTables, RowTextsInACommaLocale)
{
    const NumericLocale comma(kCommaLocale);
    if (!comma.active())
        GTEST_SKIP() << kCommaLocale << " is not installed (scripts/test generates it)";
    EXPECT_EQ(intervalRowTexts(kWorkedRow),
        (RowTexts { "       1 -       1", " 123,4", "    12", " 411,3" }));
    EXPECT_EQ(attemptRowTexts(9, { 95.125f, 14.0f, 371.006f }),
        (RowTexts { "      10", "    14", "371,01", " 95,12" }));
}

TEST(ReportTables, RowTextsMatchPrintfAcrossValues)
{
    const NumericLocale c("C");
    std::vector<float> values { -0.0f, 0.05f, -0.05f, 2.5f, 0.125f, 1e-30f, 3.4e38f, -3.4e38f,
        INFINITY, -INFINITY, NAN, -NAN, 123456789.0f };
    // The k % 7 term moves most values a little off the exact 0.0125 grid; it is negative for
    // negative k.
    for (int k = -20000; k <= 20000; ++k)
        values.push_back(static_cast<float>(k) * 0.0125f + static_cast<float>(k % 7) * 1e-4f);
    for (const float v : values) {
        const RowTexts texts = intervalRowTexts({ 1, 1, v, v, v });
        ASSERT_EQ(texts[1], printfWithoutMinusZero("%6.1f", v)) << v;
        ASSERT_EQ(texts[2], printfWithoutMinusZero("%6.0f", v)) << v;
        ASSERT_EQ(attemptRowTexts(0, { v, v, v })[2], printfWithoutMinusZero("%6.2f", v)) << v;
    }
}

TEST(ReportTables, ZeroHasNoMinusSign)
{
    const NumericLocale c("C");
    // -0.04 at one decimal and -0.4 at none print as zeros, so they lose the sign the same way
    // -0.0 does.
    EXPECT_EQ(intervalRowTexts({ 1, 1, -0.04f, -0.4f, -0.0f }),
        (RowTexts { "       1 -       1", "   0.0", "     0", "   0.0" }));
    EXPECT_EQ(attemptRowTexts(0, { -0.004f, -0.0f, -0.001f }),
        (RowTexts { "       1", "     0", "  0.00", "  0.00" }));
    // a value below zero that does not round to zero keeps its sign
    EXPECT_EQ(intervalRowTexts({ 1, 1, -0.05f, -0.5f, -0.06f })[1], "  -0.1");
}

TEST(ReportTables, CopyRowsKeepFullFieldsApart)
{
    const NumericLocale c("C");
    const struct {
        IntervalRow row;
        const char* copied;
    } cases[] = {
        // values that fit: as ever, the fixed widths alone
        { { 1, 1, 123.4f, 12.0f, 411.3f }, "       1 -       1 123.4    12 411.3\r\n" },
        // a power of 1000 W or more fills its field
        { { 7, 7, 350.0f, 18.0f, 1535.9f }, "       7 -       7 350.0    18 1535.9\r\n" },
        // force and power both fill theirs, and a full negative force
        { { 8, 8, 1234.5f, 20.0f, 6858.1f }, "       8 -       8 1234.5    20 6858.1\r\n" },
        { { 9, 9, -123.4f, 20.0f, -685.6f }, "       9 -       9 -123.4    20 -685.6\r\n" },
        // a value wider than its field
        { { 10, 10, 12345.6f, 100000.0f, 12345678.0f },
            "      10 -      10 12345.6 100000 12345678.0\r\n" },
    };
    for (const auto& one : cases) {
        std::string text;
        // The expected rows show how fields are joined: a field starting with a blank follows
        // directly, and a full one such as "1535.9" gets one blank before it. Each row ends in
        // "\r\n".
        appendCopyRow(text, intervalRowTexts(one.row));
        EXPECT_EQ(text, one.copied);
        // read as blank-separated fields: the label's three, then the three values
        std::istringstream fields(text);
        std::string first, dash, last;
        double force = 0, speed = 0, power = 0;
        // The text is read back as six blank-separated tokens, so a full field that ran into its
        // neighbour would fail here.
        fields >> first >> dash >> last >> force >> speed >> power;
        EXPECT_TRUE(fields) << one.copied;
        // Force and power show one decimal, so they may be off by up to 0.05. Speed shows none, so
        // its tolerance is 0.5.
        EXPECT_NEAR(force, one.row.force, 0.051) << one.copied;
        EXPECT_NEAR(speed, one.row.speed, 0.5) << one.copied;
        EXPECT_NEAR(power, one.row.power, 0.051) << one.copied;
    }
}

TEST(ReportTables, CopyTextOfTheWorkedExample)
{
    const NumericLocale c("C");
    const std::vector<RowTexts> rows { intervalRowTexts(kWorkedRow),
        intervalRowTexts({ 2, 2, 120.0f, 12.0f, 400.0f }) };
    // Each header line is the titles' parts before or after the newline, each followed by two
    // blanks. The trailing blank in "Force \n(N)" gives three blanks before "Speed".
    EXPECT_EQ(copyText(kIntervalTable, rows),
        "Time interval  Force   Speed  Power  \r\n"
        "(ms)  (N)  (km/h)  (W)  \r\n"
        "       1 -       1 123.4    12 411.3\r\n"
        "       2 -       2 120.0    12 400.0\r\n");
    // Copy All of an empty list: the two header lines only
    EXPECT_EQ(copyText(kIntervalTable, {}),
        "Time interval  Force   Speed  Power  \r\n(ms)  (N)  (km/h)  (W)  \r\n");
    // power data: the power titles over the list's four columns
    EXPECT_EQ(copyText(kPowerTitleTable, std::span(rows).first(1)),
        "Time interval  Force  Speed  Power  \r\n"
        "(ms)  (N)  (km/h)  (W)  \r\n"
        "       1 -       1 123.4    12 411.3\r\n");
    // "(#) " plus two blanks gives the three blanks before "(km/h)".
    EXPECT_EQ(copyHeader(kAttemptTable),
        "Attempt  Speed  Power  Force  \r\n(#)   (km/h)  (W)  (N)  \r\n");
}

// A calibration no file of the program can hold gives the reports no rows
// (no nan) but a message saying why.
TEST(ReportTables, ADamagedCalibrationGivesAMessageInsteadOfRows)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        qv::core::CalibrationSet calibration;
        const char* fault; // empty: sound
    } cases[] = {
        { { 148.0f, nan, 10, 50, 360.0f }, "force factor nan" },
        { { 148.0f, 2.5f, 10, 50, -std::numeric_limits<float>::infinity() }, "speed factor -inf" },
        { { 148.0f, 0.0f, 10, 50, 360.0f }, "force factor 0" },
        { { 148.0f, 2.5f, 10, 6001, 360.0f }, "start force 6001 N" },
        { { 148.0f, 2.5f, 10, 50, 360.0f }, "" },
    };
    const NumericLocale point("C");
    auto ws = std::make_unique<qv::core::Workspace>();
    qv::core::MeasurementRecord& record = ws->record;
    // With a sound calibration, 3000 samples give 3 means of 1000 samples, 3000 one-sample rows
    // and 2 attempt rows; a damaged one gives none of them.
    record.attemptCount = 2;
    record.sampleCount[0] = record.sampleCount[1] = 3000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        record.testCalibration = c.calibration;
        // Attempt results are recomputed for each calibration before the tables are read.
        computeAttemptResults(record);
        const bool sound = *c.fault == '\0';
        EXPECT_EQ(computeIntervalMeans(record, 1, 1000).size(), sound ? 3u : 0u);
        EXPECT_EQ(intervalTableRows(record, 0, 1).size(), sound ? 3000u : 0u);
        EXPECT_EQ(attemptTableRows(record).size(), sound ? 2u : 0u);
        EXPECT_EQ(damagedCalibrationMessage(record),
            sound ? std::string()
                  : "The calibration stored with the measurement cannot be right ("
                    + std::string(c.fault) + "): its values cannot be shown.");
    }
}

TEST(FileTypes, SaveAndOpenRules)
{
    // The filters are bar-separated and end with "||". nameFilter is the text before the first
    // bar.
    EXPECT_EQ(saveFileType(0).filter, "Quorvalenta Files (*.qvd)|*.qvd||");
    EXPECT_EQ(saveFileType(0).defaultExtension, ".qvd");
    EXPECT_EQ(saveFileType(1).filter, "Corvane Files (*.cv2)|*.cv2||");
    EXPECT_EQ(saveFileType(1).nameFilter, "Corvane Files (*.cv2)");
    EXPECT_EQ(saveFileType(1).defaultExtension, ".cv2");
    // Open and Open Power reuse the filters of the force and power file types.
    EXPECT_EQ(openFileType(OpenCommand::Open).filter, kForceFileType.filter);
    EXPECT_EQ(openFileType(OpenCommand::OpenPower).filter, kPowerFileType.filter);
    // Open reads any file as force data; Open Power keeps the flag set
    EXPECT_EQ(powerTestBeforeRead(OpenCommand::Open), 0);
    EXPECT_EQ(powerTestAfterRead(OpenCommand::Open), 0);
    EXPECT_EQ(powerTestBeforeRead(OpenCommand::OpenPower), 1);
    EXPECT_EQ(powerTestAfterRead(OpenCommand::OpenPower), 1);
}
