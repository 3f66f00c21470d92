// quorvalenta-cli pushes: every push of a measurement's attempts with its
// figures, as a table for a person or CSV for a script.
#include "CommandRegistry.h"
#include "MeasurementInput.h"
#include "PushSettingsOptions.h"

#include "analysis/AttemptPushes.h"
#include "analysis/PushTable.h"

#include <algorithm>
#include <clocale>

namespace qv::cli {

namespace {

constexpr const char* kUsage = "pushes FILE [--attempt N|all] [--format text|csv] "
                               "[--enter-level N] [--leave-level N] [--code-page CP]";

constexpr const char* kHelp
    = "Splits each attempt into its pushes and prints one row per push: onset and end (ms\n"
      "from the attempt's first sample), push time, time to peak, peak and mean force,\n"
      "impulse above the baseline, rate of force development (mean to the peak and the\n"
      "steepest over 10 ms), cycle to the next push and mean power. Pushes cut by the\n"
      "attempt's start or end are marked and left out of the attempt's figures.\n"
      "  --attempt N     the attempt, counted from 1; \"all\" (the default) every attempt\n"
      "  --format text   aligned columns in the locale's decimal mark, each attempt's\n"
      "                  means, variation, stroke rate, trend and balance after its rows\n"
      "                  (the default)\n"
      "  --format csv    one header record, then one record per push, a dot as decimal\n"
      "                  mark, Cut 1 or 0, an empty field where a figure does not exist\n";

constexpr const char* kCodePageHelp
    = "  --code-page CP  code page of names in files from older installations\n"
      "                  (default windows-1250)\n";

int run(const std::vector<std::string>& argv)
{
    const Arguments arguments(
        argv, { "attempt", "format", "enter-level", "leave-level", "code-page" }, {});
    if (!arguments.error.empty() || arguments.positional.size() != 1)
        return usageError(
            "pushes", arguments.error.empty() ? "expects one FILE" : arguments.error, kUsage);
    const std::string format = arguments.has("format") ? arguments.options.at("format") : "text";
    if (format != "text" && format != "csv")
        return usageError("pushes", "--format takes text or csv", kUsage);
    const bool all = !arguments.has("attempt") || arguments.options.at("attempt") == "all";
    const auto attempt = all ? std::optional<int>(1) : arguments.number("attempt", 1, 1);
    if (!attempt)
        return usageError("pushes", "--attempt takes a whole number from 1 or all", kUsage);
    const auto settings = pushSettings(arguments);
    if (!settings)
        return usageError("pushes",
            "--enter-level and --leave-level take a number from 0, leave not above enter", kUsage);

    const auto workspace
        = loadMeasurement("pushes", arguments.positional[0], arguments, Use::Report);
    if (!workspace)
        return 1;
    const core::MeasurementRecord& record = workspace->record;
    const int held = std::clamp(record.attemptCount.load(), 0, core::kMaxAttempts);
    if (*attempt > held) {
        std::cerr << "quorvalenta-cli pushes: " << printable(arguments.positional[0])
                  << " holds no attempt " << *attempt << '\n';
        return 1;
    }
    std::vector<analysis::AttemptPushes> attempts;
    if (all)
        attempts = analysis::analyseMeasurement(record, *settings);
    else
        attempts.push_back(analysis::analyseAttempt(record, *attempt - 1, *settings));

    std::string text;
    if (format == "csv") {
        std::setlocale(LC_NUMERIC, "C");
        text = analysis::pushesCsv(attempts, *attempt);
    } else {
        text = analysis::detectionStamp(*settings) + "\n\n"
            + analysis::pushesText(attempts, *attempt);
    }
    std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
    return std::cout.flush() ? 0 : 1;
}

const bool registered = registerCommand(
    { "pushes", kUsage, &run, std::string(kHelp) + kPushLevelsHelp + kCodePageHelp });

} // namespace

} // namespace qv::cli
