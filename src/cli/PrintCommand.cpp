#include "CommandRegistry.h"
#include "MeasurementInput.h"

#include "ReportPdf.h"

#include "core/CalibrationFile.h"

#include <algorithm>
#include <filesystem>

namespace qv::cli {

namespace {

constexpr const char* kUsage
    = "print FILE --report curve|digital|summary|diagnose [--attempt N] [--interval L] "
      "[--from A --to B] --pdf OUT [--code-page CP]";

// The axes as the program has them: from the calibration file beside it,
// the defaults without one.
void readGraphSettings(core::Settings& settings)
{
    const auto path = programPaths().calibrationPath;
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return;
    StderrReporter reporter;
    core::ReadCalibrationFile(path, settings, reporter);
}

int run(const std::vector<std::string>& argv)
{
    const Arguments arguments(
        argv, { "report", "attempt", "interval", "from", "to", "pdf", "code-page" }, {});
    if (!arguments.error.empty() || arguments.positional.size() != 1)
        return usageError(
            "print", arguments.error.empty() ? "expects one FILE" : arguments.error, kUsage);
    const std::string report = arguments.has("report") ? arguments.options.at("report") : "";
    if (report != "curve" && report != "digital" && report != "summary" && report != "diagnose")
        return usageError("print", "--report takes curve, digital, summary or diagnose", kUsage);
    if (!arguments.has("pdf"))
        return usageError("print", "--pdf OUT names the page's file", kUsage);
    const auto attempt = arguments.number("attempt", 1, 1);
    const auto interval = arguments.number("interval", 1, 1);
    const auto from = arguments.number("from", -1, 0);
    const auto to = arguments.number("to", -1, 0);
    if (!attempt || !interval || !from || !to)
        return usageError("print",
            "--attempt and --interval take a whole number from 1, --from and --to from 0", kUsage);

    const auto workspace = loadMeasurement(arguments.positional[0], arguments);
    if (!workspace)
        return 1;
    core::MeasurementRecord& record = workspace->record;
    const int held = std::clamp(record.attemptCount.load(), 1, core::kMaxAttempts);
    if (*attempt > held) {
        std::cerr << "quorvalenta-cli print: " << arguments.positional[0] << " holds no attempt "
                  << *attempt << '\n';
        return 1;
    }
    readGraphSettings(workspace->settings);
    ReportPage page { report, *attempt - 1, *interval, 0, 0 };
    if (report == "curve") {
        // the whole attempt, cursors on its ends unless placed
        const int32_t end = record.sampleCount[std::size_t(page.attempt)];
        page.cursorLeft = *from < 0 ? 0 : *from;
        page.cursorRight = *to < 0 ? end : *to;
        if (page.cursorLeft >= page.cursorRight || page.cursorRight > end) {
            std::cerr << "quorvalenta-cli print: the cursors need 0 <= A < B <= " << end << '\n';
            return 2;
        }
    }

    const OffscreenApplication application;
    std::string error;
    if (!writeReportPdf(*workspace, page, arguments.options.at("pdf"), error)) {
        std::cerr << "quorvalenta-cli print: cannot write " << error << '\n';
        return 1;
    }
    return 0;
}

constexpr const char* kHelp
    = "Writes the printed page of a report as a one-page A4 PDF, the page the window prints\n"
      "and files with \"Export PDF...\", without a window. The axes come from the\n"
      "calibration file beside the program (the defaults without one).\n"
      "  --report R      curve, digital, summary or diagnose\n"
      "  --attempt N     the attempt of the curve graph or digital report, from 1 (default 1)\n"
      "  --interval L    intervals of L ms in the digital report (default 1)\n"
      "  --from A --to B the curve graph's cursors XL and XR (default: the attempt's ends)\n"
      "  --pdf OUT       the file to write\n"
      "  --code-page CP  code page of names in files from older installations\n"
      "                  (default windows-1250)\n";

const bool registered = registerCommand({ "print", kUsage, &run, kHelp });

} // namespace

} // namespace qv::cli
