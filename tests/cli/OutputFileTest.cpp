/*
 * Runs export and print with outputs that must be refused: the input itself, a hard link or
 * symlink to it, the calibration the program reads, an existing file, a device, a folder, and a
 * path in a missing folder. Each case must exit 1 with empty stdout, and stderr must start with
 * the command, the output path and the reason. After every case the measurement, the calibration
 * and old.csv must be unchanged. A final forced export shows that --force does overwrite a plain
 * file the command did not read.
 */
#include "CliFixture.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

// export and print write only a file they neither read nor find in place:
// an input under any name is refused even with --force, another file only
// with --force, and nothing that is no regular file in an existing folder.
TEST(OutputFile, ExportAndPrintNeverWriteOverWhatTheyReadOrDidNotMake)
{
    TempDir dir;
    const std::string m = writeMeasurement(dir / "m.qvd").string();
    // The hard link has a different name but is the same file, so refusing it shows that inputs
    // are compared as files, not by path text.
    fs::create_hard_link(m, dir / "m-link.qvd");
    fs::create_symlink(m, dir / "m-sym.qvd");
    const std::string cfg = writeProgramCalibration(dir, { 151.0f, 0.981f, 10, 50, 360.0f });
    const std::string link = (dir / "m-link.qvd").string();
    const std::string sym = (dir / "m-sym.qvd").string();
    const std::string old = (dir / "old.csv").string();
    std::ofstream(old) << "older";
    fs::create_directory(dir / "folder");
    const std::string folder = (dir / "folder").string();
    const std::string missing = (dir / "no" / "x.csv").string();
    const std::string measurement = slurp(m);
    const std::string calibration = slurp(cfg);

    const std::string reads = ": is the file ";
    struct Case {
        std::vector<std::string> arguments;
        std::string err; // what stderr holds after "quorvalenta-cli COMMAND: OUT"
    };
    const Case cases[] = {
        { { "export", m, m },
            ": is the file " + m + " that the command reads; choose another file" },
        { { "export", m, link, "--force" }, reads + m },
        { { "export", sym, m, "--format", "csv", "--force" }, reads + sym },
        { { "print", m, "--report", "summary", "--pdf", sym, "--force" }, reads + m },
        { { "print", m, "--report", "summary", "--pdf", cfg, "--force" }, reads + cfg },
        { { "export", m, old }, ": exists; --force overwrites it" },
        { { "print", m, "--report", "digital", "--pdf", old }, ": exists; --force overwrites it" },
        { { "export", m, "/dev/full", "--force" }, ": not a regular file" },
        { { "export", m, folder, "--format", "csv", "--force" }, ": Is a directory" },
        { { "export", m, missing },
            ": the folder " + (dir / "no").string() + ": No such file or directory" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(commandLine(c.arguments));
        const CliResult r = runCli(dir, c.arguments);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        // The output path is export's second operand, while for print it follows --pdf at index 5.
        const std::string& out = c.arguments[0] == "export" ? c.arguments[2] : c.arguments[5];
        // rfind at 0 is a starts-with test, so the message may carry more detail after the
        // expected prefix.
        EXPECT_EQ(r.err.rfind("quorvalenta-cli " + c.arguments[0] + ": " + out + c.err, 0), 0u)
            << r.err;
        EXPECT_EQ(slurp(m), measurement);
        EXPECT_EQ(slurp(cfg), calibration);
        EXPECT_EQ(slurp(old), "older");
    }
    // The path lies in a folder that never existed, so this shows no refusal created the folder or
    // the file.
    EXPECT_FALSE(fs::exists(missing));

    const CliResult forced = runCli(dir, { "export", m, old, "--force" });
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(slurp(old).rfind("Time interval (ms),", 0), 0u);
}
