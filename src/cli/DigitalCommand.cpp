/*
 * Implements the digital command. It parses FILE and the attempt and interval options, then loads
 * the measurement for reporting and checks the attempt against the held count. It then prints the
 * interval table as the copy text, with the force or the power titles. When any check fails,
 * nothing reaches stdout and the command returns 1 or a usage error.
 */
#include "Commands.h"
#include "MeasurementInput.h"

#include "results/ReportTables.h"

#include <algorithm>

namespace qv::cli {

namespace {

constexpr const char* kUsage
    = "digital FILE [--attempt N] [--interval L] [--power] [--code-page CP]";

int run(const std::vector<std::string>& argv)
{
    const Arguments arguments(argv, { "attempt", "interval", "code-page" }, { "power" });
    if (!arguments.error.empty() || arguments.positional.size() != 1)
        return usageError(
            "digital", arguments.error.empty() ? "expects one FILE" : arguments.error, kUsage);
    const auto attempt = arguments.number("attempt", 1, 1);
    const auto interval = arguments.number("interval", 1, 1);
    if (!attempt || !interval)
        return usageError("digital", "--attempt and --interval take a whole number from 1", kUsage);

    const auto workspace
        = loadMeasurement("digital", arguments.positional[0], arguments, Use::Report);
    if (!workspace)
        return 1;
    // The attempt selector offers the held attempts (the first slot always).
    const int held = std::clamp(workspace->record.attemptCount.load(), 1, core::kMaxAttempts);
    // Example: a record with attemptCount 0 clamps to held 1, so --attempt 1 passes and --attempt
    // 2 is refused.
    if (*attempt > held) {
        std::cerr << "quorvalenta-cli digital: " << printable(arguments.positional[0])
                  << " holds no attempt " << *attempt << '\n';
        return 1;
    }

    // The table counts attempts from 0, so --attempt 1 reads slot 0.
    const auto rows = results::intervalTableRows(workspace->record, *attempt - 1, *interval);
    const std::string text
        = results::copyText(results::copyTitleTable(arguments.has("power") ? 1 : 0), rows);
    // Written by size, so the bytes go out exactly as formatted.
    std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
    return 0;
}

constexpr const char* kHelp
    = "Prints what Copy All of the digital report puts on the clipboard: interval means of\n"
      "force, speed and power, CR LF line ends, the locale's decimal mark.\n"
      "  --attempt N     the attempt, counted from 1 (default 1)\n"
      "  --interval L    intervals of L ms (default 1)\n"
      "  --power         the power test's titles\n"
      "  --code-page CP  code page of names in files from older installations\n"
      "                  (default windows-1250)\n";

} // namespace

Command digitalCommand()
{
    return { "digital", kUsage, &run, kHelp };
}

} // namespace qv::cli
