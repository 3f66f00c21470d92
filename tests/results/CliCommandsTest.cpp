/*
 * Runs the command-line program as a child process against a measurement file saved in SetUp, and
 * compares its standard output with texts built in this process from the same workspace by the
 * library's table, copy and export functions. The fixture fills three attempts and gives the
 * subject a non-ASCII name with angle brackets. run passes the arguments with LC_ALL set to the
 * chosen locale. The digital, summary, info and export commands are checked for exact output. A
 * table of broken files and bad arguments checks exit status 1 or 2, empty standard output and the
 * error text.
 */
#include "NumericLocale.h"

#include "support/CliProcess.h"
#include "support/MeasurementShapes.h"

#include "core/CollectingReporter.h"
#include "core/TempDir.h"

#include "results/CsvExport.h"
#include "results/MeasurementFile.h"
#include "results/ReportTables.h"
#include "results/SignalConversion.h"
#include "results/SpreadsheetExport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

using namespace qv::core;
using namespace qv::results;

namespace {

class CliCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Three attempts are filled by formula; every expected text below is derived from this
        // same workspace, so the tests never depend on the formula's values.
        formulaMeasurement(3, 2500, 4).fill(*ws);
        ws->subjectDetails.name = "Ján <Kováč>";
        // Sex 0 is the value the info test expects to print as "female".
        ws->subjectDetails.sex = 0;
        CollectingReporter reporter;
        // A fatal failure here stops the test before its body runs, so every command reads a
        // complete file.
        ASSERT_TRUE(writeMeasurementFile(file, *ws, reporter));
    }

    // LC_ALL is always set, by default to C, so decimal marks in the child's output do not depend
    // on the environment running the tests.
    CliResult run(const std::vector<std::string>& arguments, const std::string& locale = "C")
    {
        return runCli(dir, arguments, { { "LC_ALL", locale } });
    }

    // dir must stay declared before file, because file is built from dir during member
    // initialisation.
    TempDir dir;
    std::filesystem::path file = dir / "m.qvd";
    std::unique_ptr<Workspace> ws = std::make_unique<Workspace>();
};

} // namespace

TEST_F(CliCommands, DigitalIsTheCopyAllText)
{
    // Putting this process in the C numeric locale makes copyText format numbers as the child does
    // under LC_ALL=C.
    const NumericLocale c("C");
    CliResult r = run({ "digital", file.string() });
    EXPECT_EQ(r.status, 0) << r.err;
    // Index 0 with a 1 ms interval: with no options, the command must behave as the first attempt
    // at interval 1.
    EXPECT_EQ(r.out, copyText(kIntervalTable, intervalTableRows(ws->record, 0, 1)));
    // every row reads as the label's three fields and its three numbers, also
    // where a force or a power of 1000 or more fills its field
    std::istringstream lines(r.out);
    std::string line;
    int full = 0;
    for (int k = 0; std::getline(lines, line); ++k) {
        // The first two lines are the table's heading, so parsing starts at the third.
        if (k < 2)
            continue;
        std::istringstream fields(line);
        std::string first, dash, last;
        double force = 0, speed = 0, power = 0;
        // Each row must split on whitespace into exactly six words: first, dash, last, then three
        // numbers; a wide value running into its neighbour would change that count.
        ASSERT_TRUE(fields >> first >> dash >> last >> force >> speed >> power) << line;
        std::string rest;
        EXPECT_FALSE(fields >> rest) << line;
        full += force >= 1000 || power >= 1000;
    }
    // Shows the formula really produced a value of four digits, otherwise the width check above
    // proved nothing.
    EXPECT_GT(full, 0);

    // --attempt counts from 1, so attempt 2 is index 1; an option's value may also be joined to it
    // with '='.
    r = run({ "digital", file.string(), "--attempt", "2", "--interval=1000" });
    EXPECT_EQ(r.out, copyText(kIntervalTable, intervalTableRows(ws->record, 1, 1000)));
    // The last, shorter interval must still appear, padded to the same field widths.
    EXPECT_NE(r.out.find("    2001 -    2499"), std::string::npos) << r.out;

    r = run({ "digital", file.string(), "--power", "--interval", "5000" });
    // --power changes only the heading, to kPowerTitleTable; the rows are the same interval rows.
    EXPECT_EQ(r.out, copyText(kPowerTitleTable, intervalTableRows(ws->record, 0, 5000)));
}

TEST_F(CliCommands, DigitalAdoptsTheLocalesDecimalMark)
{
    const NumericLocale comma(kCommaLocale);
    // Without the comma locale, a localised mark could not be told from the C one, so the test is
    // skipped rather than passed.
    if (!comma.active())
        GTEST_SKIP() << kCommaLocale << " is not installed (scripts/test generates it)";
    const CliResult r = run({ "digital", file.string(), "--interval", "100" }, kCommaLocale);
    EXPECT_EQ(r.out, copyText(kIntervalTable, intervalTableRows(ws->record, 0, 100)));
    // Equality alone would also hold if both sides used a point, so a comma must actually appear.
    EXPECT_NE(r.out.find(','), std::string::npos);
}

TEST_F(CliCommands, SummaryIsTheAttemptTable)
{
    const NumericLocale c("C");
    const CliResult r = run({ "summary", file.string() });
    EXPECT_EQ(r.status, 0) << r.err;
    // attemptTableRows reads the results that computeAttemptResults fills in, so they are computed
    // here before the expected rows are built.
    computeAttemptResults(ws->record);
    // The program and its push detection, a blank line, a title line, then
    // per attempt the file, the subject, the date and the Summary table's texts.
    std::istringstream lines(r.out);
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line.rfind("Quorvalenta ", 0), 0u) << line;
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line, "");
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line.rfind("File", 0), 0u) << line;
    for (const RowTexts& row : attemptTableRows(ws->record)) {
        ASSERT_TRUE(std::getline(lines, line));
        // Name, date and time come from the filled workspace; the two spaces around "at" belong to
        // the format.
        const std::string start = file.string() + "  Ján <Kováč>  07.03.2011  at  14:05:13";
        EXPECT_EQ(line.rfind(start, 0), 0u) << line;
        // The attempt's columns follow the date; its pushes' columns come after.
        std::istringstream words(line.substr(std::min(start.size(), line.size())));
        std::vector<std::string> columns(std::istream_iterator<std::string>(words), {});
        ASSERT_GE(columns.size(), 4u) << line;
        // Only the first four words are compared, which holds while each of those cells prints as
        // a single word.
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(columns[i], tableCellText(row[i])) << line;
    }
    // Nothing may follow the last attempt's line.
    EXPECT_FALSE(std::getline(lines, line));
}

TEST_F(CliCommands, InfoShowsTheFile)
{
    const CliResult r = run({ "info", file.string() });
    EXPECT_EQ(r.status, 0) << r.err;
    // Substring checks let info add or reorder lines; each needle ends in its newline, so a longer
    // value on the same line fails.
    for (const char* line : { "Name: Ján <Kováč>\n", "Sex: female\n", "Height: 184 cm\n",
             "Comment 3: third\n", "Date: 07.03.2011  at  14:05:13\n", "Speed factor: 360\n",
             "Body weight: 74.5 kg\n", "Attempts: 3\n", "Attempt 3: sampleCount 2498\n" })
        EXPECT_NE(r.out.find(line), std::string::npos) << line << " in\n" << r.out;
}

TEST_F(CliCommands, ExportWritesTheDocument)
{
    const NumericLocale c("C");
    // --attempt 3 is index 2 in intervalTableRows, and the document must match byte for byte.
    const auto out = dir / "out.xml";
    const CliResult r
        = run({ "export", file.string(), out.string(), "--attempt", "3", "--interval", "500" });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(slurp(out),
        spreadsheetDocument(ws->subjectDetails.name, ws->record.testDateTime,
            intervalTableRows(ws->record, 2, 500)));
}

TEST_F(CliCommands, ErrorsAreTheProgramsMessages)
{
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string err;
    };
    // Damaged copies of the good file: its first 100 bytes, a lower-case tag, eight trailing zero
    // bytes, and a full copy grown below.
    const std::string text = slurp(file);
    std::ofstream(dir / "short.qvd", std::ios::binary) << text.substr(0, 100);
    std::ofstream(dir / "other.qvd", std::ios::binary) << "\x0Bquorvalenta";
    std::ofstream(dir / "padded.qvd", std::ios::binary) << text + std::string(8, '\0');
    std::ofstream(dir / "huge.qvd", std::ios::binary) << text;
    // 10 << 30 bytes is 10 GiB; resize_file extends the file without writing data, so it takes
    // little disk space.
    std::filesystem::resize_file(dir / "huge.qvd", std::uintmax_t { 10 } << 30);
    const std::string incompatible
        = ": Incompatible data: not a measurement file, or a damaged one\n";
    // Status 1 marks a file or data failure and 2 a bad command line; an empty expected err
    // accepts any non-empty message.
    const Case cases[] = {
        { { "info", (dir / "none.qvd").string() }, 1,
            "quorvalenta-cli info: " + (dir / "none.qvd").string()
                + ": Error opening file: No such file or directory\n" },
        { { "summary", (dir / "short.qvd").string() }, 1,
            "quorvalenta-cli summary: An attempt was made to access " + (dir / "short.qvd").string()
                + " past its end.\n" },
        { { "digital", (dir / "other.qvd").string() }, 1,
            "quorvalenta-cli digital: " + (dir / "other.qvd").string()
                + ": Incompatible data: not a measurement file, or a damaged one\n" },
        { { "pushes", (dir / "short.qvd").string() }, 1,
            "quorvalenta-cli pushes: An attempt was made to access " + (dir / "short.qvd").string()
                + " past its end.\n" },
        { { "summary", (dir / "padded.qvd").string() }, 1,
            "quorvalenta-cli summary: " + (dir / "padded.qvd").string() + incompatible },
        { { "info", (dir / "padded.qvd").string() }, 1,
            "quorvalenta-cli info: " + (dir / "padded.qvd").string() + incompatible },
        { { "pushes", (dir / "huge.qvd").string() }, 1,
            "quorvalenta-cli pushes: " + (dir / "huge.qvd").string() + incompatible },
        { { "digital", file.string(), "--attempt", "4" }, 1,
            "quorvalenta-cli digital: " + file.string() + " holds no attempt 4\n" },
        { { "export", file.string(), (dir / "no" / "x.xml").string() }, 1, "" },
        { { "digital", file.string(), "--interval", "0" }, 2, "" },
        { { "digital" }, 2, "" },
    };
    for (const Case& c : cases) {
        // The trace names the command line, so a failing case can be told from the others.
        SCOPED_TRACE(commandLine(c.arguments));
        const CliResult r = run(c.arguments);
        EXPECT_EQ(r.status, c.status);
        // No failure may leave partial output on standard output.
        EXPECT_TRUE(r.out.empty());
        if (!c.err.empty())
            EXPECT_EQ(r.err, c.err);
        else
            EXPECT_FALSE(r.err.empty());
    }
}
