/*
 * Implements the info command. It loads FILE for inspection, which skips the damaged-calibration
 * check that report commands make. It then prints the subject, the test date, the calibration and
 * each attempt's sample count, one field per line. Texts pass through printable and reals through
 * real().
 */
#include "Commands.h"
#include "MeasurementInput.h"

#include "results/TestDateText.h"

#include <cstdio>

namespace qv::cli {

namespace {

constexpr const char* kUsage = "info FILE [--code-page CP]";

// Codes 0, 1 and -1 are named; any other value prints as its number, e.g. 7 gives "7".
std::string sexText(int32_t sex)
{
    switch (sex) {
    case 0:
        return "female";
    case 1:
        return "male";
    case -1:
        return "none chosen";
    default:
        return std::to_string(sex);
    }
}

// Reals with the locale's decimal mark, as the program shows numbers.
std::string real(double value)
{
    char text[64];
    // %g follows the LC_NUMERIC locale and keeps six significant digits, e.g. 1234567.0 prints
    // "1.23457e+06".
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

int run(const std::vector<std::string>& argv)
{
    // Only --code-page takes a value, and the command has no flags.
    const Arguments arguments(argv, { "code-page" }, {});
    if (!arguments.error.empty() || arguments.positional.size() != 1)
        return usageError(
            "info", arguments.error.empty() ? "expects one FILE" : arguments.error, kUsage);
    // Use::Inspect skips the calibration refusal, so a file that reports would refuse can still be
    // described.
    const auto workspace
        = loadMeasurement("info", arguments.positional[0], arguments, Use::Inspect);
    if (!workspace)
        return 1;

    const core::SubjectDetails& s = workspace->subjectDetails;
    const core::MeasurementRecord& r = workspace->record;
    const core::CalibrationSet& c = r.testCalibration;
    std::cout << "Name: " << printable(s.name) << '\n'
              << "Sex: " << sexText(s.sex) << '\n'
              << "Height: " << s.height << " cm\n"
              << "Weight: " << s.weight << " kg\n"
              << "Comment 1: " << printable(s.comment1) << '\n'
              << "Comment 2: " << printable(s.comment2) << '\n'
              << "Comment 3: " << printable(s.comment3) << '\n'
              << "Date: " << results::testDateText(r.testDateTime) << '\n'
              << "Force offset: " << real(c.forceOffset) << '\n'
              << "Force factor: " << real(c.forceFactor) << " N\n"
              << "Test time: " << c.testTime << " s\n"
              << "Start force: " << c.startForce << " N\n"
              << "Speed factor: " << real(c.speedFactor) << '\n'
              << "Body weight: " << real(r.bodyWeight) << " kg\n"
              << "Attempts: " << r.attemptCount.load() << '\n';
    // Attempts are shown counted from 1, starting at slot 0.
    for (int a = 0; a < r.attemptCount.load(); ++a)
        std::cout << "Attempt " << a + 1 << ": sampleCount " << r.sampleCount[a] << '\n';
    return 0;
}

constexpr const char* kHelp
    = "Prints the subject, the date, the calibration held with the measurement and the\n"
      "sample count of every attempt. Control characters in texts are shown escaped\n"
      "(\\x1B, \\u009B), so a name cannot drive the terminal.\n"
      "  --code-page CP  code page of names in files from older installations\n"
      "                  (default windows-1250)\n";

} // namespace

Command infoCommand()
{
    return { "info", kUsage, &run, kHelp };
}

} // namespace qv::cli
