/*
 * Checks the exact first stderr line for refused files and bad options. Also checks how control
 * characters in a subject's name and comment appear in text output, while the measurement file and
 * the export keep the raw bytes. Measurements come from writeMeasurement, and every command runs
 * through runCli in a temporary folder. A usage error (status 2) must also print the usage, a
 * refused file (status 1) must not, and no case may write to stdout.
 */
#include "CliFixture.h"

#include "results/NumericLocale.h"

#include "results/ReportTables.h"
#include "results/SpreadsheetExport.h"

#include <gtest/gtest.h>

// Every refusal names the file or the option and the reason: a usage
// error (status 2) with the usage after it, a refused file with status 1.
TEST(Messages, NameTheFileOrOptionAndTheReason)
{
    TempDir dir;
    const std::string m = writeMeasurement(dir / "m.qvd").string();
    // Passing 0 gives a measurement whose attempt 1 holds no samples, so it has no curve to print.
    const std::string empty = writeMeasurement(dir / "empty.qvd", 0).string();
    const std::string none = (dir / "none.qvd").string();
    const std::string bad = (dir / "bad.qvd").string();
    // A short byte string that the reader rejects as incompatible data.
    std::ofstream(bad, std::ios::binary) << "\x0bquorvalenta";
    const std::string pdf = (dir / "p.pdf").string();

    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string err; // the first line of stderr
    };
    // The --to 1501 case lies one past attempt 1's 1500 samples. The two --code-page spellings,
    // separate and with "=", must give the same message.
    const Case cases[] = {
        { { "info", none }, 1,
            "quorvalenta-cli info: " + none + ": Error opening file: No such file or directory" },
        { { "digital", dir.path().string() }, 1,
            "quorvalenta-cli digital: " + dir.path().string()
                + ": Error opening file: Is a directory" },
        { { "summary", bad }, 1,
            "quorvalenta-cli summary: " + bad
                + ": Incompatible data: not a measurement file, or a damaged one" },
        { { "export", bad, (dir / "x.csv").string() }, 1,
            "quorvalenta-cli export: " + bad
                + ": Incompatible data: not a measurement file, or a damaged one" },
        { { "print", empty, "--report", "curve", "--pdf", pdf }, 1,
            "quorvalenta-cli print: " + empty
                + ": attempt 1 holds no samples, so it has no curve" },
        { { "print", m, "--report", "curve", "--from", "5", "--to", "1501", "--pdf", pdf }, 2,
            "quorvalenta-cli print: --from A --to B need 0 <= A < B <= 1500, the samples of "
            "attempt 1" },
        { { "record", "--attempts", "0", "--out", (dir / "r.qvd").string() }, 2,
            "quorvalenta-cli record: --attempts takes a whole number from 1 to 10" },
        { { "record", "--out", (dir / "r.qvd").string(), "--start-force", "6001" }, 2,
            "quorvalenta-cli record: --start-force takes a whole number from 0 to 6000" },
        { { "record", "--attempts", "2" }, 2, "quorvalenta-cli record: --out FILE is needed" },
        { { "info", m, "--code-page", "bogus" }, 2,
            "quorvalenta-cli info: --code-page bogus: no such code page" },
        { { "summary", m, "--code-page=bogus" }, 2,
            "quorvalenta-cli summary: --code-page bogus: no such code page" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(commandLine(c.arguments));
        const CliResult r = runCli(dir, c.arguments);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, "");
        // Only stderr's first line is compared; any usage text follows it.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.err);
        EXPECT_EQ(r.err.find("\nusage: quorvalenta-cli ") != std::string::npos, c.status == 2)
            << r.err;
    }
    // Neither curve print created the PDF, since both were refused before writing.
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

// A name or comment with control characters cannot drive the terminal:
// the text output shows them escaped, files and exports keep the bytes.
TEST(Messages, NamesArePrintedSafely)
{
    TempDir dir;
    // A name holding ESC, BEL, CR, DEL, a two-byte C1 control and a printable UTF-8 letter.
    const std::string name = "Ann\x1b]0;owned\x07\rBob\x7f \xc2\x9b"
                             "2J \xc3\xa1";
    // The explicit length of 8 keeps the embedded NUL that a C string would cut off.
    const std::string comment("one\0two\n", 8);
    const std::string m = writeMeasurement(dir / "m.qvd", 1, [&](qv::core::Workspace& ws) {
        ws.subjectDetails.name = name;
        ws.subjectDetails.comment1 = comment;
    }).string();
    const std::string shown = "Ann\\x1B]0;owned\\x07\\x0DBob\\x7F \\u009B2J \xc3\xa1";

    const CliResult info = runCli(dir, { "info", m });
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("Name: " + shown + "\n"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Comment 1: one\\x00two\\x0A\n"), std::string::npos) << info.out;

    for (const char* format : { "text", "csv" }) {
        const CliResult summary = runCli(dir, { "summary", m, "--format", format });
        EXPECT_EQ(summary.status, 0) << summary.err;
        EXPECT_NE(summary.out.find(shown), std::string::npos) << summary.out;
        // Neither format may let a raw ESC byte through.
        EXPECT_EQ(summary.out.find('\x1b'), std::string::npos) << format;
    }

    const auto exported = dir / "m.xml";
    const CliResult r = runCli(dir, { "export", m, exported.string() });
    EXPECT_EQ(r.status, 0) << r.err;
    auto ws = std::make_unique<qv::core::Workspace>();
    CollectingReporter reporter;
    // Reading the file back must yield the name byte for byte, unescaped.
    ASSERT_TRUE(qv::results::readMeasurementFile(m, *ws, reporter));
    EXPECT_EQ(ws->subjectDetails.name, name);
    // The expected document is built in the C locale from attempt index 0 with interval 1, and the
    // export must match it exactly.
    const NumericLocale c("C");
    EXPECT_EQ(slurp(exported),
        qv::results::spreadsheetDocument(
            name, ws->record.testDateTime, qv::results::intervalTableRows(ws->record, 0, 1)));
}
