/*
 * Compares the pushes command's output with the analysis library's own results on a two-attempt
 * synthetic measurement. The fixture builds the workspace, writes it to a measurement file and
 * runs analyseMeasurement on it once. Each test then runs the CLI on that file and checks every
 * CSV row against the matching AttemptPushes, figure by figure, to within half a unit of the
 * printed decimals. Further tests cover the text summary, the detection options and their stamp,
 * the pushes file that export writes beside its report, and the decimal mark under another locale.
 */
#include "support/CliProcess.h"

#include "support/MeasurementShapes.h"

#include "core/CollectingReporter.h"
#include "results/CsvRows.h"
#include "results/MeasurementFile.h"
#include "results/NumericLocale.h"

#include "analysis/AttemptPushes.h"
#include "analysis/PushTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using qv::analysis::AttemptPushes;
using qv::analysis::PushFigure;

namespace {

using Table = std::vector<std::vector<std::string>>;

// The columns of earlier versions stay first and in their order, so a
// reader of older tables finds them where they were; new ones follow.
constexpr const char* kHeader
    = "Attempt,Push,Cut,Onset (ms),End (ms),Push time (ms),Time to peak (ms),Peak force (N),"
      "Mean force (N),Impulse (N s),RFD (N/s),Peak RFD (N/s),Cycle (ms),Mean power (W),"
      "Net peak force (N),Net peak (body weights),Work (J),Cycle power (W),"
      "RFD 0-50 ms (N/s),RFD 0-100 ms (N/s),Leg\r\n";

// Two attempts of a skater: pushes cut by the second one's start and by
// both attempts' ends.
class PushesCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        SyntheticAttempt first;
        first.regular(200, 750, 450, 550);
        SyntheticAttempt second;
        second.samples = 8000;
        second.regular(-200, 800, 500, 500);
        ws = syntheticWorkspace({ first, second });
        CollectingReporter reporter;
        // The file must exist before any test runs the CLI, and an ASSERT in SetUp ends the test
        // if writing fails.
        ASSERT_TRUE(qv::results::writeMeasurementFile(file, *ws, reporter));
        // The file and these reference results come from the same workspace, so the CLI and the
        // library should agree push for push.
        analysed = qv::analysis::analyseMeasurement(*ws, {});
    }

    // The CSV rows of attempt `attempt` (from 1), starting at `rows[from]`,
    // against the library's figures, to the decimals the table prints.
    void expectAttempt(const Table& rows, std::size_t from, int attempt)
    {
        // Attempts count from 1, as in the CSV's Attempt column, hence the minus one.
        const AttemptPushes& a = analysed[std::size_t(attempt - 1)];
        ASSERT_GE(rows.size(), from + a.pushes.size());
        for (std::size_t p = 0; p < a.pushes.size(); ++p) {
            SCOPED_TRACE("attempt " + std::to_string(attempt) + " push " + std::to_string(p + 1));
            const auto& row = rows[from + p];
            const auto& push = a.pushes[p];
            // Twenty-one columns, as in kHeader: Attempt, Push, Cut, Onset and End, then the
            // figures from column 5 onward, and Leg last at column 20.
            ASSERT_EQ(row.size(), 21u);
            EXPECT_EQ(row[0], std::to_string(attempt));
            EXPECT_EQ(row[1], std::to_string(p + 1));
            EXPECT_EQ(row[2], push.span.cut() ? "1" : "0");
            EXPECT_EQ(std::stoi(row[3]), push.span.onset);
            EXPECT_EQ(std::stoi(row[4]), push.span.end);
            EXPECT_EQ(row[20], push.span.leg == qv::analysis::Leg::Left ? "left" : "right");
            for (std::size_t f = 0; f < qv::analysis::kPushFigureCount; ++f) {
                const auto& value = push.figures[f];
                const std::string& field = row[5 + f];
                // A figure the library has no value for must print as an empty field, not as zero.
                if (!value) {
                    EXPECT_EQ(field, "") << "column " << 5 + f;
                    continue;
                }
                ASSERT_NE(field, "") << "column " << 5 + f;
                // A comma inside a field would mean a locale's decimal mark reached the CSV.
                EXPECT_EQ(field.find(','), std::string::npos);
                // Worked example: a figure printed with 1 decimal gives half = 0.05, so 123.45
                // printed as "123.4" or "123.5" passes. The 1.0001 factor absorbs binary rounding
                // at exactly half.
                const double half
                    = 0.5 * std::pow(10.0, -qv::analysis::figureDecimals(PushFigure(f)));
                EXPECT_NEAR(std::strtod(field.c_str(), nullptr), *value, half * 1.0001)
                    << "column " << 5 + f;
            }
        }
    }

    std::unique_ptr<qv::core::Workspace> ws;
    std::vector<AttemptPushes> analysed;
    TempDir dir;
    std::filesystem::path file = dir / "skater.qvd";
};

} // namespace

TEST_F(PushesCommand, CsvHeaderThenOneRowPerPushOfTheLibrary)
{
    const CliResult r = runCli(dir, { "pushes", file.string(), "--format", "csv" });
    ASSERT_EQ(r.status, 0) << r.err;
    // The header must match byte for byte, including its CRLF ending.
    ASSERT_EQ(r.out.rfind(kHeader, 0), 0u) << r.out.substr(0, 200);
    const Table rows = parseCsv(r.out);
    // One header row, plus one row per push of both attempts.
    ASSERT_EQ(rows.size(), 1 + analysed[0].pushes.size() + analysed[1].pushes.size());
    expectAttempt(rows, 1, 1);
    // The second attempt's rows start right after the first attempt's.
    expectAttempt(rows, 1 + analysed[0].pushes.size(), 2);
    // Cut pushes at the second attempt's start and end, no cycle after the last.
    EXPECT_EQ(rows[1 + analysed[0].pushes.size()][2], "1");
    EXPECT_EQ(rows.back()[2], "1");
    // Column 12 is Cycle (ms) in kHeader.
    EXPECT_EQ(rows.back()[12], "");
}

TEST_F(PushesCommand, OneAttemptAndItsFiguresAsText)
{
    CliResult r = runCli(dir, { "pushes", file.string(), "--attempt", "2", "--format", "csv" });
    ASSERT_EQ(r.status, 0) << r.err;
    const Table rows = parseCsv(r.out);
    ASSERT_EQ(rows.size(), 1 + analysed[1].pushes.size());
    expectAttempt(rows, 1, 2);

    r = runCli(dir, { "pushes", file.string(), "--attempt", "1" });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("Quorvalenta ", 0), 0u);
    // The expected count comes from the library's summary rather than a fixed number, so it
    // follows the detection.
    const std::string whole = std::to_string(analysed[0].figures.wholePushes);
    EXPECT_NE(r.out.find("Attempt 1: " + whole + " whole pushes, stroke rate 80.0 /min"),
        std::string::npos)
        << r.out;

    // The file has two attempts, so attempt 3 is a failure (1). A leave level of 50, above the
    // default enter level of 40 N that the stamp shows, is a usage error (2).
    r = runCli(dir, { "pushes", file.string(), "--attempt", "3" });
    EXPECT_EQ(r.status, 1);
    r = runCli(dir, { "pushes", file.string(), "--leave-level", "50" });
    EXPECT_EQ(r.status, 2) << "leave above enter";
}

// The detection's rules are the companion's options as they are the dialog's
// settings, and the stamp names every one.
TEST_F(PushesCommand, DetectionOptionsReachTheDetectionAndTheStamp)
{
    CliResult r = runCli(dir,
        { "pushes", file.string(), "--attempt", "1", "--format", "csv", "--first-leg", "right",
            "--mains", "off", "--min-push", "120", "--min-gap", "250", "--ripple", "12" });
    ASSERT_EQ(r.status, 0) << r.err;
    const Table rows = parseCsv(r.out);
    ASSERT_GE(rows.size(), 3u);
    // With --first-leg right, the legs alternate starting from the right.
    EXPECT_EQ(rows[1][20], "right");
    EXPECT_EQ(rows[2][20], "left");

    // Only the given options change the stamp: the enter and leave levels keep their defaults, the
    // gap and mains hum are the given ones, and the left leg still leads.
    r = runCli(
        dir, { "pushes", file.string(), "--attempt", "1", "--mains", "60", "--min-gap", "250" });
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string stamp = r.out.substr(0, r.out.find('\n'));
    for (const char* named : { "enter 40.0 N", "leave 15.0 N", "10.0 %", "100 ms",
             "at least 250 ms apart", "mains hum 60 Hz", "left leg leads" })
        EXPECT_NE(stamp.find(named), std::string::npos) << named << " in " << stamp;

    struct Bad {
        const char* option;
        const char* value;
        const char* says;
    };
    // Each bad value must give usage status 2 and quote the option's rule on stderr. The value
    // 60001 shows that --min-gap has an upper bound.
    for (const Bad& bad : { Bad { "--mains", "55", "--mains takes 50, 60 or off" },
             Bad { "--first-leg", "both", "--first-leg takes left or right" },
             Bad { "--min-push", "-5", "--min-push takes a whole number" },
             Bad { "--min-gap", "60001", "--min-gap takes a whole number" },
             Bad { "--ripple", "x", "--ripple takes a number from 0" } }) {
        r = runCli(dir, { "pushes", file.string(), bad.option, bad.value });
        EXPECT_EQ(r.status, 2) << bad.option;
        EXPECT_NE(r.err.find(bad.says), std::string::npos) << r.err;
    }
}

TEST_F(PushesCommand, CsvExportWritesThePushesBesideTheReport)
{
    const auto out = dir / "report.csv";
    const CliResult r = runCli(dir, { "export", file.string(), out.string(), "--attempt", "2" });
    ASSERT_EQ(r.status, 0) << r.err;
    // Export names the pushes file by inserting -pushes before OUT's extension: report.csv gives
    // report-pushes.csv.
    const Table rows = parseCsv(slurp(dir / "report-pushes.csv"));
    ASSERT_GE(rows.size(), 2u);
    // The first row is a single-field stamp line, the header follows, and push rows start at row
    // 2.
    ASSERT_EQ(rows[0].size(), 1u);
    EXPECT_EQ(rows[0][0].rfind("Quorvalenta ", 0), 0u);
    EXPECT_NE(rows[0][0].find("enter 40.0 N, leave 15.0 N"), std::string::npos) << rows[0][0];
    EXPECT_EQ(rows[1][0], "Attempt");
    ASSERT_EQ(rows.size(), 2 + analysed[1].pushes.size());
    expectAttempt(rows, 2, 2);

    // The pushes' file is kept like OUT: a report of another name stops at it.
    const auto other = dir / "other.csv";
    // Only the pushes file exists beforehand. The export still refuses and leaves other.csv
    // unwritten, so the check comes before any writing.
    std::ofstream(dir / "other-pushes.csv") << "kept";
    EXPECT_EQ(runCli(dir, { "export", file.string(), other.string() }).status, 1);
    EXPECT_FALSE(std::filesystem::exists(other));
    EXPECT_EQ(slurp(dir / "other-pushes.csv"), "kept");
    EXPECT_EQ(runCli(dir, { "export", file.string(), other.string(), "--force" }).status, 0);
    EXPECT_EQ(parseCsv(slurp(dir / "other-pushes.csv")).size(), 2 + analysed[0].pushes.size());
}

TEST_F(PushesCommand, TextTakesTheLocalesDecimalMarkAndCsvADot)
{
    // The test only proves something where the comma locale can actually be set, so it skips
    // otherwise.
    if (!NumericLocale(kCommaLocale).active())
        GTEST_SKIP() << kCommaLocale << " is not installed (scripts/test generates it)";
    // LC_ALL overrides every other locale variable for the child process.
    const std::map<std::string, std::string> comma { { "LC_ALL", kCommaLocale } };
    CliResult r = runCli(dir, { "pushes", file.string(), "--attempt", "1" }, comma);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("stroke rate 80,0 /min"), std::string::npos) << r.out;
    r = runCli(dir, { "pushes", file.string(), "--format", "csv" }, comma);
    ASSERT_EQ(r.status, 0) << r.err;
    // Under the same locale the CSV must still use a dot, which expectAttempt checks by refusing
    // commas inside fields.
    expectAttempt(parseCsv(r.out), 1, 1);
}
