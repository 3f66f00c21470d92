/*
 * Checks the export command's CSV and workbook output against the rows the digital report builds
 * in-process. The fixture writes a measurement to m.qvd with a name holding a comma and double
 * quotes. digital() rebuilds the reference rows for one attempt under a chosen numeric locale, and
 * expectDigitalNumbers compares the exported cells with them, reading numbers on both sides
 * through number(). The workbook and paste tests convert files with LibreOffice's soffice or unzip
 * and skip when the tool is missing. The locale-decimal test skips when the comma locale is not
 * installed.
 */
#include "support/CliProcess.h"

#include "results/CsvRows.h"
#include "results/NumericLocale.h"
#include "support/MeasurementShapes.h"

#include "core/CollectingReporter.h"
#include "results/CsvExport.h"
#include "results/MeasurementFile.h"
#include "results/ReportTables.h"

#include "analysis/AttemptPushes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using namespace qv::results;

namespace {

using Table = std::vector<std::vector<std::string>>;

// Every comma becomes a dot before strtod, so "12,5" and "12.5" both give 12.5. Text with no
// leading number gives 0, and "1.234,5" would give 1.234 because strtod stops at the second dot.
double number(std::string text)
{
    for (char& ch : text)
        if (ch == ',')
            ch = '.';
    return std::strtod(text.c_str(), nullptr);
}

// Each data row of an export (after `skip` rows) holds the numbers of the
// digital report's row.
void expectDigitalNumbers(
    const Table& exported, std::size_t skip, const std::vector<RowTexts>& digital)
{
    // The row count must be exact: `skip` header rows plus one row for each digital row.
    ASSERT_EQ(exported.size(), skip + digital.size());
    for (std::size_t r = 0; r < digital.size(); ++r) {
        const auto& row = exported[skip + r];
        ASSERT_EQ(row.size(), 4u) << "row " << r;
        // The first cell is the interval label and is compared as text. The other three are
        // compared as numbers, so the decimal mark and any leading padding do not matter.
        EXPECT_EQ(row[0], tableCellText(digital[r][0]));
        for (std::size_t c = 1; c < 4; ++c)
            EXPECT_DOUBLE_EQ(number(row[c]), number(digital[r][c])) << "row " << r;
    }
}

class ExportFormats : public ::testing::Test {
protected:
    void SetUp() override
    {
        formulaMeasurement(3, 2500, 4).fill(*ws);
        // A comma and double quotes in the name force CSV quoting wherever the name is written.
        // The name is set before writing, so the file carries it.
        ws->subjectDetails.name = "Ján, \"the\" skater";
        CollectingReporter reporter;
        // A failed write aborts the test from SetUp, before any export runs.
        ASSERT_TRUE(qv::results::writeMeasurementFile(file, *ws, reporter));
    }

    // The rows `digital --attempt N --interval 300` prints in `locale`.
    std::vector<RowTexts> digital(int attempt, const char* locale = "C")
    {
        // The rows are built while `numbers` is alive, so their texts carry that locale's
        // formatting.
        const NumericLocale numbers(locale);
        // `attempt` counts from 1, while the record's attempts are indexed from 0.
        return intervalTableRows(ws->record, attempt - 1, 300);
    }

    // Each test gets a fresh workspace and temporary folder, with the measurement written to m.qvd
    // inside it.
    std::unique_ptr<qv::core::Workspace> ws = std::make_unique<qv::core::Workspace>();
    TempDir dir;
    std::filesystem::path file = dir / "m.qvd";
};

} // namespace

TEST_F(ExportFormats, CsvHoldsTheDigitalReportsNumbersWithADot)
{
    const auto out = dir / "m.csv";
    // A decimal-comma environment still gets dots unless it asks.
    const CliResult r = runCli(dir,
        { "export", file.string(), out.string(), "--attempt", "2", "--interval", "300" },
        { { "LC_ALL", kCommaLocale } });
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string text = slurp(out);
    // The file must start with this exact header line, which ends in CR LF.
    EXPECT_EQ(text.rfind("Time interval (ms),Force (N),Speed (km/h),Power (W)\r\n", 0), 0u) << text;
    // With dot decimals nothing needs quoting, so no field opens with a quote after a comma.
    EXPECT_EQ(text.find(",\""), std::string::npos) << "no field needs quotes";
    // One header row is skipped, and attempt 2 matches the --attempt 2 passed above.
    expectDigitalNumbers(parseCsv(text), 1, digital(2));
}

TEST_F(ExportFormats, LocaleDecimalCsvQuotesTheCommaNumbers)
{
    const NumericLocale probe(kCommaLocale);
    if (!probe.active())
        GTEST_SKIP() << kCommaLocale << " is not installed (scripts/test generates it)";
    const auto out = dir / "m.txt";
    const std::map<std::string, std::string> comma { { "LC_ALL", kCommaLocale } };
    // No --attempt is given, and the result is compared with attempt 1. The interval uses the
    // --interval=300 spelling.
    const CliResult r = runCli(dir,
        { "export", file.string(), out.string(), "--format", "csv", "--interval=300",
            "--locale-decimal" },
        comma);
    ASSERT_EQ(r.status, 0) << r.err;
    const Table rows = parseCsv(slurp(out));
    expectDigitalNumbers(rows, 1, digital(1, kCommaLocale));
    // The first data row's force, such as 12,5, must appear quoted between separators, as ,"12,5",
    // because its decimal comma would otherwise split the field.
    EXPECT_NE(slurp(out).find(",\"" + rows[1][1] + "\","), std::string::npos);
}

TEST_F(ExportFormats, WorkbookCommentsStateTheVersionAndTheDetectionLevels)
{
    // Skips when unzip is missing.
    if (std::system("command -v unzip >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "unzip is not installed";
    const auto book = dir / "book.xlsx";
    // With --enter-level 55, the workbook's document properties must carry the detection stamp for
    // that level.
    const CliResult r = runCli(
        dir, { "export", file.string(), book.string(), "--attempt", "all", "--enter-level", "55" });
    ASSERT_EQ(r.status, 0) << r.err;
    const auto core = dir / "core.xml";
    // unzip -p writes the one archive member to stdout, which is redirected into core.xml.
    const std::string command
        = "unzip -p '" + book.string() + "' docProps/core.xml >'" + core.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // Every other setting stays at its default, so the stamp matches only if the export also used
    // the defaults for the rest.
    qv::analysis::PushDetectionSettings levels;
    levels.enterLevel = 55.0;
    EXPECT_NE(slurp(core).find(qv::analysis::detectionStamp(levels)), std::string::npos)
        << slurp(core);
}

TEST_F(ExportFormats, LibreOfficeReadsTheWorkbookSheetsAndTheCsv)
{
    if (std::system("command -v soffice >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "soffice (libreoffice-calc-nogui) is not installed; the spreadsheet check "
                        "is skipped";
    const auto book = dir / "book.xlsx";
    const auto csv = dir / "plain.csv";
    CliResult r = runCli(
        dir, { "export", file.string(), book.string(), "--attempt", "all", "--interval", "300" });
    ASSERT_EQ(r.status, 0) << r.err;
    r = runCli(
        dir, { "export", file.string(), csv.string(), "--attempt", "3", "--interval", "300" });
    ASSERT_EQ(r.status, 0) << r.err;

    // Every sheet of the workbook to a CSV file of its own (the last filter
    // token -1), comma-separated, UTF-8.
    const auto converted = dir / "converted";
    // A private profile under the temporary folder keeps the conversion apart from any user
    // profile or running instance. timeout bounds the run at 180 seconds, and all output goes to
    // soffice.log.
    const std::string command = "cd '" + dir.path().string()
        + "' && timeout 180 soffice -env:UserInstallation=file://" + (dir / "profile").string()
        + " --headless --convert-to 'csv:Text - txt - csv "
          "(StarCalc):44,34,76,1,,0,false,true,false,"
          "false,false,-1' --outdir '"
        + converted.string() + "' '" + book.string() + "' '" + csv.string() + "' >soffice.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "soffice failed, see its log";

    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        // Each converted sheet is named after the workbook's stem, a dash and the sheet name.
        const auto sheet = converted / ("book-Attempt " + std::to_string(attempt) + ".csv");
        ASSERT_TRUE(std::filesystem::exists(sheet)) << sheet;
        const Table rows = parseCsv(slurp(sheet));
        // Four header rows come first: name, date, column titles and units.
        ASSERT_GE(rows.size(), 4u);
        EXPECT_EQ(rows[0][0], "Name: Ján, \"the\" skater");
        // The fixture's stored date, written with two spaces on each side of "at".
        EXPECT_EQ(rows[1][0], "Date: 07.03.2011  at  14:05:13");
        EXPECT_EQ(rows[2][0], "Time interval");
        EXPECT_EQ(rows[3][3], "(W)");
        expectDigitalNumbers(rows, 4, digital(attempt));
    }
    // The pushes of all three attempts, numbers as numbers under the stamp.
    const Table pushes = parseCsv(slurp(converted / "book-Pushes.csv"));
    ASSERT_GE(pushes.size(), 2u);
    EXPECT_EQ(pushes[0][0].rfind("Quorvalenta ", 0), 0u) << pushes[0][0];
    EXPECT_EQ(pushes[1][0], "Attempt");
    std::size_t pushCount = 0;
    // Pushes are recomputed with default settings. pushCount walks the sheet rows that follow its
    // two header rows, in the same order.
    for (const auto& attempt : qv::analysis::analyseMeasurement(*ws, {})) {
        for (const auto& push : attempt.pushes) {
            // at() throws when the sheet has fewer rows than there are pushes, failing the test
            // instead of reading past the end.
            const auto& row = pushes.at(2 + pushCount++);
            // Column 3 holds the onset, column 7 the peak force (within 0.05) and column 20 the
            // leg text.
            EXPECT_EQ(std::stoi(row.at(3)), push.span.onset);
            EXPECT_NEAR(number(row.at(7)), *push[qv::analysis::PushFigure::PeakForce], 0.05);
            EXPECT_EQ(row.at(20), qv::analysis::legText(push.span.leg));
        }
    }
    // The sheet may hold no rows beyond one per push.
    EXPECT_EQ(pushes.size(), 2 + pushCount);
    // LibreOffice names the sheet of a CSV after the file.
    const Table plain = parseCsv(slurp(converted / "plain-plain.csv"));
    // plain.csv comes back as plain-plain.csv and must hold attempt 3's rows after one header row.
    expectDigitalNumbers(plain, 1, digital(3));
}

TEST_F(ExportFormats, LibreOfficeReadsThePastedDigitalTextAsNumbers)
{
    if (std::system("command -v soffice >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "soffice (libreoffice-calc-nogui) is not installed; the paste check is "
                        "skipped";
    // what Copy All puts on the clipboard, read as a paste split at blanks
    const CliResult r = runCli(dir, { "digital", file.string(), "--interval", "300" });
    ASSERT_EQ(r.status, 0) << r.err;
    const auto pasted = dir / "pasted.txt";
    {
        std::ofstream out(pasted, std::ios::binary);
        // Binary mode writes the bytes unchanged, line ends included.
        out << r.out;
    }
    const auto converted = dir / "converted";
    // The import splits at spaces (32), and MRG merges runs of them, so padded columns do not
    // yield a cell for each extra blank. The export then writes comma-separated UTF-8.
    const std::string command = "cd '" + dir.path().string()
        + "' && timeout 180 soffice -env:UserInstallation=file://" + (dir / "profile").string()
        + " --headless --infilter='Text - txt - csv (StarCalc):32/MRG,34,76,1' --convert-to "
          "'csv:Text - txt - csv (StarCalc):44,34,76,1' --outdir '"
        + converted.string() + "' '" + pasted.string() + "' >soffice.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "soffice failed, see its log";

    const std::vector<RowTexts> digital = this->digital(1);
    const Table sheet = parseCsv(slurp(converted / "pasted.csv"));
    // Two leading rows precede the data rows.
    ASSERT_EQ(sheet.size(), 2 + digital.size());
    int full = 0;
    for (std::size_t row = 0; row < digital.size(); ++row) {
        // the label's three cells (a blank first one before them), then
        // force, speed and power, each a number of its own
        std::vector<std::string> cells;
        // Empty cells are dropped, so only the label's three parts and the three numbers remain.
        for (const std::string& cell : sheet[2 + row])
            if (!cell.empty())
                cells.push_back(cell);
        ASSERT_EQ(cells.size(), 6u) << "row " << row;
        for (std::size_t c = 1; c < 4; ++c)
            EXPECT_DOUBLE_EQ(number(cells[2 + c]), number(digital[row][c])) << "row " << row;
        // A row counts when its force or power text has no leading space, meaning the number fills
        // its field. The check below makes sure the split was tested on at least one such row.
        full += digital[row][1].front() != ' ' || digital[row][3].front() != ' ';
    }
    EXPECT_GT(full, 0) << "no force or power filled its field";
}
