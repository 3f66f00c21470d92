#include "CliFixture.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

// monitor --pushes on the simulated skater: one line per push as it ends,
// numbered on, the legs alternating, the body weights from --weight and the
// stroke rate the skater keeps (80 a minute).
TEST(MonitorCommand, PushesArePrintedOneLineEach)
{
    TempDir dir;
    writeProgramCalibration(dir, { 148.0f, 0.981f, 15, 50, 6000.0f });
    const CliResult r = runCli(dir,
        { "monitor", "--pushes", "--unit=simulator", "--seconds", "12", "--time-scale", "20",
            "--weight", "80" });
    ASSERT_EQ(r.status, 0) << r.err;
    static const std::regex push(
        R"(^push (\d+)  (left|right)( \(cut\))?  net peak \d+\.\d N )"
        R"(\(\d\.\d\d body weights\)  impulse \d+\.\d\d N s  work \d+\.\d J)"
        R"(  RFD 0-100 ms (\d+ N/s|-)  stroke rate (\d+\.\d/min|-)  )"
        R"(left-right .*$)");
    std::istringstream lines(r.out);
    std::string line;
    int pushes = 0;
    std::string lastLeg;
    std::string lastRate;
    while (std::getline(lines, line)) {
        std::smatch m;
        if (!std::regex_match(line, m, push))
            continue;
        EXPECT_EQ(std::stoi(m[1]), ++pushes) << line;
        EXPECT_NE(m[2].str(), lastLeg) << line;
        lastLeg = m[2];
        lastRate = m[5];
    }
    // 12 s at 80 a minute: 16 pushes, one perhaps cut at either end
    EXPECT_GE(pushes, 15) << r.out;
    EXPECT_LE(pushes, 17) << r.out;
    EXPECT_EQ(lastRate, "80.0/min") << r.out;
    EXPECT_NE(r.out.find("frames received: "), std::string::npos);
}

TEST(MonitorCommand, BadOptionsAreRefused)
{
    TempDir dir;
    for (const std::vector<std::string>& arguments :
        { std::vector<std::string> { "monitor", "--pushes", "--weight", "0" },
            { "monitor", "--pushes", "--weight", "201" }, { "monitor", "--seconds", "-1" },
            { "monitor", "--pushes", "--enter-level", "x" }, { "monitor", "extra" } }) {
        const CliResult r = runCli(dir, arguments);
        EXPECT_EQ(r.status, 2) << commandLine(arguments);
        EXPECT_NE(r.err.find("usage: quorvalenta-cli monitor"), std::string::npos) << r.err;
    }
}
