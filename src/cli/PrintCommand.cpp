/*
 * Writes one report of a measurement file as a PDF with no window. The run checks every option
 * first, then refuses an output that is the measurement, the program's calibration file, an
 * existing file without --force or a folder it cannot write into; only then does it load the
 * measurement for a report and read the program's calibration. It checks the attempt and, for the
 * curve, its cursors against the attempt's samples, renders the pages through reportPdfBytes under
 * an OffscreenApplication and writes them with writeOutput, which only replaces a file with
 * --force. Failures at any step are reported on stderr and return 1; option errors go through
 * usageError.
 */
#include "Commands.h"
#include "MeasurementInput.h"

#include "OutputFile.h"
#include "PushSettingsOptions.h"
#include "ReportPdf.h"

#include <algorithm>
#include <filesystem>

namespace qv::cli {

namespace {

// Usage line that usageError prints and that printCommand registers.
constexpr const char* kUsage
    = "print FILE --report curve|digital|summary|diagnose|pushes [--attempt N] [--interval L] "
      "[--from A --to B] [--pushes] [--enter-level N] [--leave-level N] [--ripple P] [--min-push "
      "MS] [--min-gap MS] "
      "[--mains 50|60|off] [--first-leg left|right] --pdf OUT "
      "[--code-page CP] [--force]";

int run(const std::vector<std::string>& argv)
{
    const Arguments arguments(argv,
        withPushOptions({ "report", "attempt", "interval", "from", "to", "pdf", "code-page" }),
        { "force", "pushes" });
    // Exactly one positional word, the measurement file.
    if (!arguments.error.empty() || arguments.positional.size() != 1)
        return usageError(
            "print", arguments.error.empty() ? "expects one FILE" : arguments.error, kUsage);
    // --report is required: when it is absent the empty string fails the check below.
    const std::string report = arguments.has("report") ? arguments.options.at("report") : "";
    if (report != "curve" && report != "digital" && report != "summary" && report != "diagnose"
        && report != "pushes")
        return usageError(
            "print", "--report takes curve, digital, summary, diagnose or pushes", kUsage);
    if (!arguments.has("pdf"))
        return usageError("print", "--pdf OUT names the page's file", kUsage);
    const auto attempt = arguments.number("attempt", 1, 1);
    const auto interval = arguments.number("interval", 1, 1);
    // -1 stands for "not given"; an explicit value must be 0 or more.
    const auto from = arguments.number("from", -1, 0);
    const auto to = arguments.number("to", -1, 0);
    if (!attempt || !interval || !from || !to)
        return usageError("print",
            "--attempt and --interval take a whole number from 1, --from and --to from 0", kUsage);
    std::string settingsError;
    const auto detection = pushSettings(arguments, settingsError);
    if (!detection)
        return usageError("print", settingsError, kUsage);

    // The axes as the program has them: from its calibration file, the
    // defaults without one; the file is read and so never written.
    const std::filesystem::path calibration = programPaths().calibrationPath;
    const std::filesystem::path out = arguments.options.at("pdf");
    // The calibration file is listed among the inputs so that not even --force can write the PDF
    // over it; inputs are compared by device and inode, not by name.
    const std::string refusal
        = outputRefusal(out, { arguments.positional[0], calibration }, arguments.has("force"));
    if (!refusal.empty()) {
        std::cerr << aboutFile("print", out) << refusal << '\n';
        return 1;
    }
    const auto workspace
        = loadMeasurement("print", arguments.positional[0], arguments, Use::Report);
    // loadMeasurement and readProgramCalibration print their own reasons, so only the status is
    // returned here.
    if (!workspace || !readProgramCalibration("print", workspace->settings, false))
        return 1;
    core::MeasurementRecord& record = workspace->record;
    // At least 1, so a file whose count is 0 still accepts --attempt 1; counts above kMaxAttempts
    // are cut to it.
    const int held = std::clamp(record.attemptCount.load(), 1, core::kMaxAttempts);
    if (*attempt > held) {
        std::cerr << "quorvalenta-cli print: " << printable(arguments.positional[0])
                  << " holds no attempt " << *attempt << '\n';
        return 1;
    }
    // The page takes the attempt from 0; both cursors start at 0 and only the curve sets them
    // below.
    ReportPage page { report, *attempt - 1, *interval, 0, 0, arguments.has("pushes"), *detection };
    if (report == "curve") {
        // the whole attempt, cursors on its ends unless placed
        const int32_t end = record.sampleCount[std::size_t(page.attempt)];
        if (end <= 0) {
            std::cerr << aboutFile("print", arguments.positional[0]) << "attempt " << *attempt
                      << " holds no samples, so it has no curve\n";
            return 1;
        }
        // With 5000 samples and no --from or --to, the cursors are 0 and 5000; --from 100 --to
        // 6000 is refused, as is --from 300 --to 300.
        page.cursorLeft = *from < 0 ? 0 : *from;
        page.cursorRight = *to < 0 ? end : *to;
        if (page.cursorLeft >= page.cursorRight || page.cursorRight > end)
            return usageError("print",
                "--from A --to B need 0 <= A < B <= " + std::to_string(end) + ", the samples of "
                    + "attempt " + std::to_string(*attempt),
                kUsage);
    }

    // Lives to the end of run, so it exists the whole time reportPdfBytes renders.
    const OffscreenApplication application;
    std::string bytes;
    std::string error;
    if (!reportPdfBytes(*workspace, page, bytes, error)) {
        std::cerr << aboutFile("print", out) << error << '\n';
        return 1;
    }
    // Without --force it creates a new file only, so a file that appeared since outputRefusal ran
    // is not overwritten.
    if (!writeOutput(out, bytes, arguments.has("force"), error)) {
        std::cerr << "quorvalenta-cli print: cannot write " << error << '\n';
        return 1;
    }
    return 0;
}

// Full help, with kPushLevelsHelp added after it by printCommand.
constexpr const char* kHelp
    = "Writes the printed pages of a report as an A4 PDF, the pages the window prints\n"
      "and files with \"Export PDF...\", without a window: one page, but as many as the\n"
      "digital report's rows need (28 pushes a page). The axes come from the calibration\n"
      "file beside the program (the defaults without one). Each page's foot states the\n"
      "program's version and the push detection's levels.\n"
      "  --report R      curve, digital, summary (with each attempt's pushes), diagnose\n"
      "                  or pushes (one row per push of the attempt, its figures above)\n"
      "  --attempt N     the attempt of the curve graph, digital or pushes report, from 1\n"
      "                  (default 1)\n"
      "  --interval L    intervals of L ms in the digital report (default 1)\n"
      "  --from A --to B  the curve graph's cursors XL and XR (default: the attempt's ends)\n"
      "  --pushes        mark each push on the curve graph\n"
      "  --pdf OUT       the file to write\n"
      "  --force         overwrite OUT when it exists (never FILE or the calibration file)\n"
      "  --code-page CP  code page of names in files from older installations\n"
      "                  (default windows-1250)\n";

} // namespace

// Registers print with its usage, runner and help.
Command printCommand()
{
    return { "print", kUsage, &run, std::string(kHelp) + kPushLevelsHelp };
}

} // namespace qv::cli
