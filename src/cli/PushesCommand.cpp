// quorvalenta-cli pushes: every push of a measurement's attempts with its
// figures, as a table for a person or CSV for a script.
#include "Commands.h"
#include "MeasurementInput.h"
#include "PushSettingsOptions.h"

#include "analysis/AttemptPushes.h"
#include "analysis/PushTable.h"

#include <algorithm>
#include <clocale>

namespace qv::cli {

namespace {

// Usage line that usageError prints and that pushesCommand registers.
constexpr const char* kUsage
    = "pushes FILE [--attempt N|all] [--format text|csv] "
      "[--enter-level N] [--leave-level N] [--ripple P] [--min-push MS] [--min-gap MS] "
      "[--mains 50|60|off] [--first-leg left|right] [--code-page CP]";

constexpr const char* kHelp
    = "Splits each attempt into its pushes and prints one row per push: onset and end (ms\n"
      "from the attempt's first sample), push time, time to peak, peak and mean force,\n"
      "impulse above the baseline, rate of force development (mean to the peak and the\n"
      "steepest over 10 ms), cycle to the next push and mean power; then the peak above\n"
      "the baseline in N and in body weights (when the file has the weight), the work (J)\n"
      "and power over the cycle (W), the rise over the first 50 and 100 ms, and the leg.\n"
      "Spikes and the mains hum are taken out first; the baseline follows a drifting plate\n"
      "and a leaning skater. Legs alternate from the first leg, kept in step through a\n"
      "missed push. Pushes cut by the attempt's start or end are marked and left out of\n"
      "the attempt's figures.\n"
      "  --attempt N     the attempt, counted from 1; \"all\" (the default) every attempt\n"
      "  --format text   aligned columns in the locale's decimal mark, each attempt's\n"
      "                  means and variation (of both legs and of each), stroke rate,\n"
      "                  median cycle, fade, and left against right flagged at 10 and 15 %\n"
      "                  after its rows (the default)\n"
      "  --format csv    one header record, then one record per push, a dot as decimal\n"
      "                  mark, Cut 1 or 0, an empty field where a figure does not exist\n";

// Kept apart from kHelp and added after kPushLevelsHelp, so the code page comes last in the help.
constexpr const char* kCodePageHelp
    = "  --code-page CP  code page of names in files from older installations\n"
      "                  (default windows-1250)\n";

int run(const std::vector<std::string>& argv)
{
    // No flag options; every option takes a value.
    const Arguments arguments(argv, withPushOptions({ "attempt", "format", "code-page" }), {});
    if (!arguments.error.empty() || arguments.positional.size() != 1)
        return usageError(
            "pushes", arguments.error.empty() ? "expects one FILE" : arguments.error, kUsage);
    const std::string format = arguments.has("format") ? arguments.options.at("format") : "text";
    if (format != "text" && format != "csv")
        return usageError("pushes", "--format takes text or csv", kUsage);
    // When all is set the attempt is 1, the number the output gives the first attempt it lists.
    const bool all = !arguments.has("attempt") || arguments.options.at("attempt") == "all";
    const auto attempt = all ? std::optional<int>(1) : arguments.number("attempt", 1, 1);
    if (!attempt)
        return usageError("pushes", "--attempt takes a whole number from 1 or all", kUsage);
    std::string settingsError;
    const auto settings = pushSettings(arguments, settingsError);
    if (!settings)
        return usageError("pushes", settingsError, kUsage);

    const auto workspace
        = loadMeasurement("pushes", arguments.positional[0], arguments, Use::Report);
    if (!workspace)
        return 1;
    const core::MeasurementRecord& record = workspace->record;
    // Unlike print, a count of 0 stays 0, so a file with no attempts is refused even with "all": 1
    // > 0.
    const int held = std::clamp(record.attemptCount.load(), 0, core::kMaxAttempts);
    if (*attempt > held) {
        std::cerr << "quorvalenta-cli pushes: " << printable(arguments.positional[0])
                  << " holds no attempt " << *attempt << '\n';
        return 1;
    }
    std::vector<analysis::AttemptPushes> attempts;
    // analyseAttempt takes the attempt from 0, hence *attempt - 1.
    if (all)
        attempts = analysis::analyseMeasurement(*workspace, *settings);
    else
        attempts.push_back(analysis::analyseAttempt(*workspace, *attempt - 1, *settings));

    std::string text;
    if (format == "csv") {
        // The CSV always uses a dot; the text branch leaves LC_NUMERIC as it is, so it prints the
        // decimal mark of whatever locale is in effect.
        std::setlocale(LC_NUMERIC, "C");
        text = analysis::pushesCsv(attempts, *attempt);
    } else {
        // The detection stamp heads the table, so the output shows which levels found its pushes.
        text = analysis::detectionStamp(*settings) + "\n\n"
            + analysis::pushesText(attempts, *attempt);
    }
    // Written as raw bytes in one call.
    std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
    return 0;
}

} // namespace

// Registers pushes with the push levels' help and then the code page's.
Command pushesCommand()
{
    return { "pushes", kUsage, &run, std::string(kHelp) + kPushLevelsHelp + kCodePageHelp };
}

} // namespace qv::cli
