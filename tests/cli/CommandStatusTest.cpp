/*
 * Runs the command-line companion as a child process in a temporary folder and checks its exit
 * status and output streams. One table pairs argument lists with the status each must give. Every
 * command is also run with --help. Finally, each output command runs with stdout sent to a device
 * that cannot be written.
 */
#include "CliFixture.h"

#include <gtest/gtest.h>

// What a script can rely on: 0 done, 1 a refused file, 2 a usage error with
// the usage on stderr; --help on every command.
TEST(CommandStatus, UsageErrorsRefusedFilesAndHelp)
{
    TempDir dir;
    const std::string good = writeMeasurement(dir / "good.qvd").string();
    const std::string bad = (dir / "bad.qvd").string();
    // These few bytes are not a measurement file, and they serve the cases that expect status 1.
    std::ofstream(bad, std::ios::binary) << "\x0bquorvalenta";
    const std::string out = (dir / "out").string();

    struct Case {
        std::vector<std::string> arguments;
        int status;
    };
    // Status 2 cases are malformed calls. Status 1 cases are well formed but meet a refused or
    // missing file, an attempt 3 in a two-attempt file, or a folder that cannot be made under a
    // regular file.
    const Case cases[] = {
        { {}, 2 },
        { { "frobnicate" }, 2 },
        { { "export", good }, 2 },
        { { "export", good, out, "--format", "pdf" }, 2 },
        { { "export", good, out + ".csv", "--attempt", "all" }, 2 },
        { { "export", good, out, "--attempt", "0" }, 2 },
        { { "summary" }, 2 },
        { { "summary", good, "--format", "html" }, 2 },
        { { "summary", good, "--colour" }, 2 },
        { { "record", "--attempts", "2" }, 2 },
        { { "record", "--out", out, "--attempts", "11" }, 2 },
        { { "record", "--out", out, "--unit=serial" }, 2 },
        { { "record", "--out", out, "--time", "0" }, 2 },
        { { "info", good, good }, 2 },
        { { "demo", "--time-scale", "0" }, 2 },
        { { "demo", "--out", out }, 2 },
        { { "demo", "--folder", (dir / "good.qvd" / "day").string() }, 1 },
        { { "summary", bad }, 1 },
        { { "summary", good, bad }, 1 },
        { { "export", bad, out + ".xlsx" }, 1 },
        { { "export", good, out + ".csv", "--attempt", "3" }, 1 },
        { { "export", good, (dir / "no" / "x.xlsx").string() }, 1 },
        { { "info", (dir / "none.qvd").string() }, 1 },
        { { "record", "--out", good, "--unit=simulator" }, 1 },
    };
    for (const Case& c : cases) {
        std::string line;
        // The trace line joins the arguments with spaces so that a failure names its case.
        for (const std::string& a : c.arguments)
            line += a + ' ';
        SCOPED_TRACE(line);
        const CliResult r = runCli(dir, c.arguments);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_FALSE(r.err.empty());
        if (c.status == 2) {
            EXPECT_NE(r.err.find("usage: quorvalenta-cli "), std::string::npos) << r.err;
        }
        // summary may still print the files it could read, as with good beside bad, so only the
        // other commands must leave stdout empty.
        if (c.arguments.empty() || c.arguments[0] != "summary") {
            EXPECT_EQ(r.out, "");
        }
    }

    for (const char* command :
        { "demo", "digital", "export", "info", "monitor", "record", "summary" }) {
        SCOPED_TRACE(command);
        const CliResult r = runCli(dir, { command, "--help" });
        EXPECT_EQ(r.status, 0);
        // rfind at position 0 tests that stdout starts with the usage line for that command. More
        // than two newlines shows that its options are described.
        EXPECT_EQ(r.out.rfind(std::string("usage: quorvalenta-cli ") + command, 0), 0u) << r.out;
        EXPECT_GT(std::count(r.out.begin(), r.out.end(), '\n'), 2) << "describes its options";
        EXPECT_EQ(r.err, "");
    }
    const CliResult r = runCli(dir, { "--help" });
    EXPECT_EQ(r.status, 0);
    // The top-level help lists each command with its arguments, and this checks record's entry.
    EXPECT_NE(r.out.find("  record --out FILE"), std::string::npos) << r.out;
}

// Output that does not reach its place (a full disk) is never taken for
// done: every command says why on stderr and exits with 1 at least.
TEST(CommandStatus, LostOutputIsSaidAndFails)
{
    TempDir dir;
    const std::string good = writeMeasurement(dir / "good.qvd").string();
    std::filesystem::create_directories(dir / "subject" / "QUORVALENTA" / "2026_09_01");
    std::filesystem::copy_file(good, dir / "subject" / "QUORVALENTA" / "2026_09_01" / "a.qvd");
    const std::string subject = (dir / "subject").string();
    const std::string root = (dir / "register").string();
    std::filesystem::create_directories(root);

    const std::vector<std::string> commands[] = {
        { "info", good },
        { "digital", good },
        { "pushes", good },
        { "pushes", good, "--format", "csv" },
        { "summary", good },
        { "summary", good, "--format", "csv" },
        { "history", subject },
        { "register", "--root", root, "list" },
        { "summary", "--help" },
        { "--help" },
    };
    for (const auto& arguments : commands) {
        SCOPED_TRACE(commandLine(arguments));
        // stdout goes to /dev/full, where every write fails with no space left on the device.
        // XDG_DATA_HOME keeps the register's data inside the temporary folder.
        const CliResult r = CliProcess(
            dir, arguments, { { "XDG_DATA_HOME", (dir / "xdg").string() } }, "/dev/full")
                                .wait();
        EXPECT_EQ(r.status, 1);
        const std::string said = ": the output could not be written: No space left on device\n";
        EXPECT_TRUE(r.err.ends_with(said)) << r.err;
        // A bare --help has no command name, so the prefix is just quorvalenta-cli followed by a
        // colon.
        const std::string command = arguments[0] == "--help" ? "" : " " + arguments[0];
        EXPECT_EQ(r.err.rfind("quorvalenta-cli" + command + ": ", 0), 0u) << r.err;
    }
}
