#include "CliFixture.h"

#include <gtest/gtest.h>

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
    std::istringstream lines(r.out);
    std::string line;
    int pushes = 0;
    std::string lastLeg;
    std::string lastRate;
    while (std::getline(lines, line)) {
        if (line.rfind("push ", 0) != 0)
            continue;
        std::istringstream words(line.substr(5));
        int number = 0;
        std::string leg;
        words >> number >> leg;
        EXPECT_EQ(number, ++pushes) << line;
        EXPECT_TRUE(leg == "left" || leg == "right") << line;
        EXPECT_NE(leg, lastLeg) << line;
        lastLeg = leg;
        for (const char* part : { "  net peak ", " body weights)  impulse ", " N s  work ",
                 " J  RFD 0-100 ms ", "  left-right " })
            EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
        const std::size_t rate = line.find("stroke rate ");
        ASSERT_NE(rate, std::string::npos) << line;
        lastRate = line.substr(rate + 12, line.find(' ', rate + 12) - rate - 12);
    }
    // 12 s at 80 a minute: 16 pushes, one perhaps cut at either end (fewer
    // when a loaded machine's reader was behind when the time was up)
    EXPECT_GE(pushes, 10) << r.out;
    EXPECT_LE(pushes, 17) << r.out;
    ASSERT_FALSE(lastRate.empty()) << r.out;
    EXPECT_NEAR(std::stod(lastRate), 80.0, 1.0) << r.out;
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
