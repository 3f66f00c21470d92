/*
 * Drives the record command end to end in child processes and reads each result back with
 * readMeasurementFile. Most tests use the simulated unit through simulatorRecord: two attempts of
 * the given time, zero start force, at twenty times real time. One test feeds frames through a
 * pseudo-terminal instead. The cases cover plain and power recordings, the terminal progress bar,
 * and outputs refused before the test starts. They also cover a file that appears during
 * recording, Ctrl-C, and frame-for-frame storage.
 */
#include "CliFixture.h"

#include "core/CollectingReporter.h"
#include "core/Workspace.h"
#include "link/FrameFormat.h"
#include "results/MeasurementFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <stdlib.h>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Returns null when the file cannot be read, so ASSERT_TRUE on the result also checks that the
// file is whole.
std::unique_ptr<qv::core::Workspace> readBack(const std::filesystem::path& path)
{
    auto workspace = std::make_unique<qv::core::Workspace>();
    CollectingReporter reporter;
    if (!qv::results::readMeasurementFile(path, *workspace, reporter))
        return nullptr;
    return workspace;
}

// The simulated unit at twenty times real time.
std::vector<std::string> simulatorRecord(const std::filesystem::path& out, const std::string& time)
{
    // The count after --attempts sits at index 3, which one test overwrites to record a single
    // attempt.
    return { "record", "--unit=simulator", "--attempts", "2", "--time", time, "--start-force", "0",
        "--time-scale", "20", "--out", out.string() };
}

} // namespace

TEST(RecordCommand, SimulatedUnitRecordsAFileThatInfoReads)
{
    TempDir dir;
    const auto out = dir / "season.qvd";
    const CliResult r = runCli(dir, simulatorRecord(out, "1"));
    ASSERT_EQ(r.status, 0) << r.err;
    // Progress goes to stderr, and stdout stays empty.
    EXPECT_EQ(r.out, "");
    // Each attempt holds 1000 samples per unit of --time: 1 gives 1000 here, and 20 gives 20000
    // further down.
    EXPECT_NE(r.err.find("Attempt 2: 1000 samples\n"), std::string::npos) << r.err;

    const auto workspace = readBack(out);
    ASSERT_TRUE(workspace);
    EXPECT_EQ(workspace->record.attemptCount.load(), 2);
    EXPECT_EQ(workspace->record.sampleCount[0], 1000);
    EXPECT_EQ(workspace->record.sampleCount[1], 1000);
    // The stored test calibration carries --time and --start-force as given.
    EXPECT_EQ(workspace->record.testCalibration.testTime, 1);
    EXPECT_EQ(workspace->record.testCalibration.startForce, 0);

    const CliResult info = runCli(dir, { "info", out.string() });
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("Attempts: 2\nAttempt 1: sampleCount 1000\n"), std::string::npos)
        << info.out;
}

TEST(RecordCommand, PowerTestWeighsThenRecordsEveryAttemptFromItsStart)
{
    TempDir dir;
    const auto out = dir / "power.cv2";
    auto arguments = simulatorRecord(out, "1");
    arguments.push_back("--power");
    const CliResult r = runCli(dir, arguments);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("Weighing: stand still on the plate\nBody weight: "), std::string::npos)
        << r.err;

    const auto workspace = readBack(out);
    ASSERT_TRUE(workspace);
    EXPECT_EQ(workspace->record.attemptCount.load(), 2);
    EXPECT_EQ(workspace->record.sampleCount[0], 1000);
    EXPECT_EQ(workspace->record.sampleCount[1], 1000);
    // The simulated skater's strokes on top of nothing: a few kg on average.
    EXPECT_GT(workspace->record.bodyWeight, 1.0f);
}

TEST(RecordCommand, OnATerminalTheProgressIsOneBarRedrawnInPlace)
{
    // std::system returns nonzero when script is absent, so the test is skipped rather than
    // failed.
    if (std::system("command -v script >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "script (util-linux) is not installed";
    TempDir dir;
    // The variable assignments at the front of the shell line apply only to the command that
    // script runs, with the home folder set to a fresh directory.
    std::string line = "QUORVALENTA_HOME=" + (dir / "home").string() + " LC_ALL=C " + QV_CLI_PATH;
    for (const std::string& a : simulatorRecord(dir / "bar.qvd", "1"))
        line += " " + a;
    // script gives the command a terminal and copies what it wrote there.
    const std::string command
        = "script -qec '" + line + "' /dev/null >" + (dir / "terminal").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string shown = slurp(dir / "terminal");
    std::size_t bars = 0;
    // Each redraw begins with a carriage return, so counting "\rAttempt 1 [" counts the redraws of
    // the first attempt's bar.
    for (std::size_t at = shown.find("\rAttempt 1 ["); at != std::string::npos;
         at = shown.find("\rAttempt 1 [", at + 1))
        ++bars;
    EXPECT_GE(bars, 3u) << shown;
    EXPECT_NE(shown.find("\rAttempt 2: 1000 samples"), std::string::npos) << shown;
    // "Attempt 1: 0." would begin a plain progress line, which the terminal form must not print.
    EXPECT_EQ(shown.find("Attempt 1: 0."), std::string::npos) << "no plain lines on a terminal";
}

TEST(RecordCommand, AnExistingFileIsKeptUnlessForced)
{
    TempDir dir;
    const auto out = dir / "kept.qvd";
    std::ofstream(out) << "older";
    // Without --force the existing file blocks the recording: status 1, the exact stderr line, and
    // unchanged content.
    CliResult r = runCli(dir, simulatorRecord(out, "1"));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(
        r.err, "quorvalenta-cli record: " + out.string() + ": exists; --force overwrites it\n");
    EXPECT_EQ(slurp(out), "older");

    auto forced = simulatorRecord(out, "1");
    forced.push_back("--force");
    r = runCli(dir, forced);
    EXPECT_EQ(r.status, 0) << r.err;
    // readBack shows that the forced run replaced "older" with a readable measurement.
    EXPECT_TRUE(readBack(out));
}

// Where the file cannot go, nothing is recorded: the skater is not asked
// for a test that would be lost.
TEST(RecordCommand, TheFileIsCheckedBeforeTheTest)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "folder");
    const auto cfg = writeProgramCalibration(dir, { 151.0f, 0.981f, 10, 50, 360.0f });
    const std::string calibration = slurp(cfg);
    // Each case pairs an output with the reason expected after "record: OUT: ".
    const struct {
        std::filesystem::path out;
        std::string reason;
    } cases[] = {
        { dir / "no" / "m.qvd",
            "the folder " + (dir / "no").string() + ": No such file or directory" },
        { dir / "folder", "Is a directory" },
        { "/dev/full", "not a regular file" },
        { cfg, "is the file " + cfg.string() + " that the command reads; choose another file" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        auto arguments = simulatorRecord(c.out, "1");
        // --force is added so that only these causes, and not an existing file, can lead to a
        // refusal.
        arguments.push_back("--force");
        const CliResult r = runCli(dir, arguments);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "quorvalenta-cli record: " + c.out.string() + ": " + c.reason + "\n");
    }
    // cfg is the calibration the command reads, and it must stay byte for byte after being named
    // as the output.
    EXPECT_EQ(slurp(cfg), calibration);
}

// A file that appears while the skater runs is someone else's: it stays,
// and the recording goes to the program's recovery file, or beside it when
// that holds an earlier one, and stderr says where.
TEST(RecordCommand, AFileThatAppearsDuringTheTestIsKeptAndSoIsTheRecording)
{
    TempDir dir;
    const auto out = dir / "same.qvd";
    // The recovery file lies under XDG_DATA_HOME, which the test points into its own folder.
    const auto recovery = dir / "xdg" / "Quorvalenta" / "recovery.qvd";
    const std::map<std::string, std::string> xdg { { "XDG_DATA_HOME", (dir / "xdg").string() } };
    std::string first;
    // Run 0 finds no recovery file and writes there. Run 1 finds run 0's file and must write a new
    // recovery- file beside it.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        auto arguments = simulatorRecord(out, "20");
        // Index 3 is the value after --attempts.
        arguments[3] = "1"; // one attempt
        CliProcess cli(dir, arguments, xdg);
        ASSERT_TRUE(cli.started());
        // Waits for progress on stderr, so the output appears during recording, after the check
        // made before the test.
        EXPECT_TRUE(cli.waitForError("Attempt 1: 1.", 20s));
        std::ofstream(out) << "theirs";
        const CliResult r = cli.wait();
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(slurp(out), "theirs");
        // Removed so that the next run's early check does not refuse an existing file.
        std::filesystem::remove(out);
        EXPECT_NE(r.err.find("quorvalenta-cli record: cannot write " + out.string()
                      + ": appeared meanwhile; --force overwrites it\n"),
            std::string::npos)
            << r.err;

        const std::string said = "quorvalenta-cli record: the recording is kept in ";
        const auto at = r.err.find(said);
        ASSERT_NE(at, std::string::npos) << r.err;
        // The kept path runs from the end of the message up to the next ';'.
        const std::string kept
            = r.err.substr(at + said.size(), r.err.find(';', at) - at - said.size());
        if (run == 0) {
            EXPECT_EQ(kept, recovery.string());
            first = slurp(recovery);
        } else {
            EXPECT_EQ(std::filesystem::path(kept).parent_path(), recovery.parent_path());
            EXPECT_EQ(std::filesystem::path(kept).filename().string().rfind("recovery-", 0), 0u);
            EXPECT_EQ(slurp(recovery), first) << "the earlier recording stays";
        }
        const auto workspace = readBack(kept);
        ASSERT_TRUE(workspace);
        EXPECT_EQ(workspace->record.attemptCount.load(), 1);
        // --time 20 gives 20000 samples, so the whole attempt was saved even though OUT was
        // refused.
        EXPECT_EQ(workspace->record.sampleCount[0], 20000);
    }
}

TEST(RecordCommand, CtrlCStopsTheAttemptAndSavesWhatWasRecorded)
{
    TempDir dir;
    const auto out = dir / "stopped.qvd";
    // A 60 s attempt at twenty times real time leaves Ctrl-C plenty of time to arrive before the
    // attempt ends.
    CliProcess cli(dir, simulatorRecord(out, "60"));
    ASSERT_TRUE(cli.started());
    // The plain progress lines say when the first attempt has samples.
    EXPECT_TRUE(cli.waitForError("Attempt 1: 2.", 20s));
    cli.signal(SIGINT);
    const CliResult r = cli.wait();
    // An interrupt is a clean stop with status 0, not a failure.
    ASSERT_EQ(r.status, 0) << r.err;

    const auto workspace = readBack(out);
    ASSERT_TRUE(workspace);
    // Only the interrupted attempt is saved; the second one never starts.
    EXPECT_EQ(workspace->record.attemptCount.load(), 1);
    EXPECT_GT(workspace->record.sampleCount[0], 2000);
    // More than 2000 samples, since progress had passed "2.", and fewer than the 60000 of a full
    // attempt.
    EXPECT_LT(workspace->record.sampleCount[0], 60000);
}

TEST(RecordCommand, PseudoTerminalPlayingFramesIsRecordedFrameForFrame)
{
    // O_NONBLOCK makes write return at once when the queue is full, instead of stalling the
    // feeding loop.
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    // The slave side's path is what --unit=tty: opens.
    const std::string slave = ptsname(master);

    TempDir dir;
    const auto out = dir / "tty.qvd";
    // There is no --time-scale here, so the pace comes only from the frames fed in.
    CliProcess cli(dir,
        { "record", "--unit=tty:" + slave, "--attempts", "2", "--time", "1", "--start-force", "0",
            "--out", out.string() });
    ASSERT_TRUE(cli.started());

    // The unit: frames counting up on channel 1 at about ten times their
    // real rate, until the recording has ended.
    int32_t frame = 0;
    // Frames are fed until the child exits, after it has recorded both attempts.
    while (cli.running()) {
        std::vector<uint8_t> burst;
        // The first value counts up modulo 4096, so successive samples differ by one even across
        // the wrap.
        for (int i = 0; i < 100; ++i, ++frame)
            for (uint8_t byte : qv::link::encodeFrame(frame % 4096, 100 + frame % 7))
                burst.push_back(byte);
        std::size_t sent = 0;
        while (sent < burst.size()) {
            const ssize_t n = ::write(master, burst.data() + sent, burst.size() - sent);
            if (n <= 0)
                break; // nobody reads yet, or the queue is full: frames are lost, as on a wire
            sent += std::size_t(n);
        }
        // 100 frames per 10 ms comes to at most about 10000 frames a second.
        std::this_thread::sleep_for(10ms);
    }
    ::close(master);
    const CliResult r = cli.wait();
    ASSERT_EQ(r.status, 0) << r.err;

    const auto workspace = readBack(out);
    ASSERT_TRUE(workspace);
    const auto& record = workspace->record;
    ASSERT_EQ(record.attemptCount.load(), 2);
    for (int a = 0; a < 2; ++a) {
        ASSERT_EQ(record.sampleCount[std::size_t(a)], 1000);
        // Stored as played: every next sample is the next frame (bursts that
        // did not fit whole are lost as whole frames and show as a gap).
        const int32_t* force = record.samples.force(a);
        int steps = 0;
        for (int i = 1; i < 1000; ++i)
            steps += (force[i] - force[i - 1] + 4096) % 4096 == 1;
        // Up to 8 of the 999 steps may be gaps left by lost bursts.
        EXPECT_GT(steps, 990) << "attempt " << a + 1;
    }
}
