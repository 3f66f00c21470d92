/*
 * Checks that a damaged calibration stops the companion. In one group of cases the bad calibration
 * is the program's own file, and recording, printing and monitoring are run against it. In the
 * other it is stored inside a measurement, and every reporting command is run. Each case gets its
 * own temporary folder and must end with status 1 and exactly one message on stderr.
 */
#include "CliFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// NaN and infinity are values no calibration produces, and they go into the force and speed factor
// fields.
const float kNan = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

} // namespace

// A calibration file no calibration can have made stops every command that
// would measure or draw with it, naming the file and what is wrong, before
// any file is written.
TEST(DamagedCalibration, TheProgramsFileStopsTheCommands)
{
    // The fields are given by position. The fault texts show that the second is the force factor,
    // the fourth the start force in N and the fifth the speed factor. The first and third are the
    // same in every case.
    const struct {
        qv::core::CalibrationSet calibration;
        std::string fault;
    } cases[] = {
        { { 151.0f, kNan, 10, 50, 360.0f }, "force factor nan" },
        { { 151.0f, kInf, 10, 50, 360.0f }, "force factor inf" },
        { { 151.0f, -0.981f, 10, 50, 360.0f }, "force factor -0.981" },
        { { 151.0f, 0.981f, 10, 50, 0.0f }, "speed factor 0" },
        { { 151.0f, 0.981f, 10, 6001, 360.0f }, "start force 6001 N" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        TempDir dir;
        const auto cfg = writeProgramCalibration(dir, c.calibration);
        const std::string m = writeMeasurement(dir / "m.qvd").string();
        const auto out = dir / "out.qvd";
        const auto pdf = dir / "out.pdf";
        // Each of these commands would write or measure: record writes to out, print writes the
        // PDF, and monitor reads the simulator for 0.2 seconds.
        const std::vector<std::string> commands[] = {
            { "record", "--unit=simulator", "--attempts", "1", "--time", "1", "--start-force", "0",
                "--time-scale", "20", "--out", out.string() },
            { "print", m, "--report", "summary", "--pdf", pdf.string() },
            { "monitor", "--unit=simulator", "--seconds", "0.2" },
        };
        for (const auto& arguments : commands) {
            SCOPED_TRACE(arguments[0]);
            const CliResult r = runCli(dir, arguments);
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err,
                "quorvalenta-cli " + arguments[0] + ": " + cfg.string() + ": damaged calibration ("
                    + c.fault + "); make a new calibration in the program\n");
        }
        // This is checked once, after all three commands have run: none of them may leave a file
        // behind.
        EXPECT_FALSE(std::filesystem::exists(out));
        EXPECT_FALSE(std::filesystem::exists(pdf));
    }
}

// The calibration stored with a measurement is what its values are
// computed with: a damaged one gives a clear refusal instead of nan in every
// report, and info still shows the file as it is.
TEST(DamagedCalibration, AStoredOneGivesNoReport)
{
    const struct {
        qv::core::CalibrationSet calibration;
        std::string fault;
    } cases[] = {
        { { 151.0f, kNan, 10, 50, 360.0f }, "force factor nan" },
        { { 151.0f, 2.5f, 10, 50, -kInf }, "speed factor -inf" },
        { { 151.0f, 2.5f, 10, 7000, 360.0f }, "start force 7000 N" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        TempDir dir;
        // Only the stored calibration is replaced; the rest of the measurement is the usual
        // formula one.
        const std::string m = writeMeasurement(dir / "m.qvd", 2, [&](qv::core::Workspace& ws) {
            ws.record.testCalibration = c.calibration;
        }).string();
        const std::string good = writeMeasurement(dir / "good.qvd").string();
        const auto out = dir / "out.csv";
        // The % is replaced below by each command's name.
        const std::string refusal = "quorvalenta-cli %: " + m
            + ": The calibration stored with the measurement cannot be right (" + c.fault
            + "): its values cannot be shown.\n";
        const std::vector<std::string> commands[] = {
            { "digital", m },
            { "summary", m },
            { "export", m, out.string() },
            { "print", m, "--report", "diagnose", "--pdf", (dir / "out.pdf").string() },
        };
        for (const auto& arguments : commands) {
            SCOPED_TRACE(arguments[0]);
            const CliResult r = runCli(dir, arguments);
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.out, "");
            std::string expected = refusal;
            expected.replace(expected.find('%'), 1, arguments[0]);
            EXPECT_EQ(r.err, expected);
        }
        EXPECT_FALSE(std::filesystem::exists(out));

        // The sound file of a season is still listed.
        const CliResult season = runCli(dir, { "summary", good, m });
        // Given one sound file and one refused file, summary lists the sound one, leaves out the
        // other and still exits with 1.
        EXPECT_EQ(season.status, 1);
        EXPECT_NE(season.out.find(good), std::string::npos) << season.out;
        EXPECT_EQ(season.out.find(m), std::string::npos) << season.out;

        // info shows the file as it is stored, so the damaged calibration does not stop it.
        const CliResult info = runCli(dir, { "info", m });
        EXPECT_EQ(info.status, 0) << info.err;
        EXPECT_NE(info.out.find("Attempts: 2\n"), std::string::npos) << info.out;
    }
}
