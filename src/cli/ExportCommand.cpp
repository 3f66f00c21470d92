#include "CommandRegistry.h"
#include "MeasurementInput.h"

#include "results/ReportTables.h"
#include "results/SpreadsheetExport.h"

#include <algorithm>

namespace qv::cli {

namespace {

constexpr const char* kUsage = "export FILE OUT [--attempt N] [--interval L] [--code-page CP]";

int run(const std::vector<std::string>& argv)
{
    const Arguments arguments(argv, { "attempt", "interval", "code-page" }, {});
    if (!arguments.error.empty() || arguments.positional.size() != 2)
        return usageError(
            "export", arguments.error.empty() ? "expects FILE and OUT" : arguments.error, kUsage);
    const auto attempt = arguments.number("attempt", 1, 1);
    const auto interval = arguments.number("interval", 1, 1);
    if (!attempt || !interval)
        return usageError("export", "--attempt and --interval take a whole number from 1", kUsage);

    const auto workspace = loadMeasurement(arguments.positional[0], arguments);
    if (!workspace)
        return 1;
    const int held = std::clamp(workspace->record.attemptCount.load(), 1, core::kMaxAttempts);
    if (*attempt > held) {
        std::cerr << "quorvalenta-cli export: " << arguments.positional[0] << " holds no attempt "
                  << *attempt << '\n';
        return 1;
    }

    // The same texts as the digital report's list, then the document of them.
    const auto rows = results::intervalTableRows(workspace->record, *attempt - 1, *interval);
    const std::string document = results::spreadsheetDocument(
        workspace->subjectDetails.name, workspace->record.testDateTime, rows);
    std::string error;
    if (!results::writeSpreadsheetDocument(arguments.positional[1], document, &error)) {
        std::cerr << "quorvalenta-cli export: cannot write " << error << '\n';
        return 1;
    }
    return 0;
}

const bool registered = registerCommand({ "export", kUsage, &run });

} // namespace

} // namespace qv::cli
