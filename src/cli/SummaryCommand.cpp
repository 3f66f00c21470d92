#include "CommandRegistry.h"
#include "MeasurementInput.h"

#include "results/ReportTables.h"
#include "results/SignalConversion.h"

namespace qv::cli {

namespace {

constexpr const char* kUsage = "summary FILE [--code-page CP]";

int run(const std::vector<std::string>& argv)
{
    const Arguments arguments(argv, { "code-page" }, {});
    if (!arguments.error.empty() || arguments.positional.size() != 1)
        return usageError(
            "summary", arguments.error.empty() ? "expects one FILE" : arguments.error, kUsage);
    const auto workspace = loadMeasurement(arguments.positional[0], arguments);
    if (!workspace)
        return 1;

    core::MeasurementRecord& record = workspace->record;
    results::computeAttemptResults(record);
    const auto rows = results::attemptTableRows(record);
    const std::string text = results::copyText(results::kAttemptTable, rows);
    std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
    return std::cout.flush() ? 0 : 1;
}

const bool registered = registerCommand({ "summary", kUsage, &run });

} // namespace

} // namespace qv::cli
