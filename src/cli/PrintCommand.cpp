#include "CommandRegistry.h"
#include "MeasurementInput.h"

#include "core/CalibrationFile.h"
#include "render/CursorReadouts.h"
#include "render/CurveGraph.h"
#include "render/PaperPage.h"
#include "render/PdfPage.h"
#include "render/ReportPages.h"
#include "results/ReportTables.h"
#include "results/SignalConversion.h"

#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace qv::cli {

namespace {

constexpr const char* kUsage
    = "print FILE --report curve|digital|summary|diagnose [--attempt N] [--interval L] "
      "[--from A --to B] --pdf OUT [--code-page CP]";

using PageDrawing = std::function<void(render::Surface&)>;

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
    const int32_t a = *attempt - 1;
    const render::PageHeading heading { workspace->subjectDetails.name, record.testDateTime };

    PageDrawing draw;
    std::vector<results::RowTexts> rows;
    if (report == "curve") {
        // as the window enters the curve graph: the whole attempt, cursors
        // on its ends unless placed
        const int32_t end = record.sampleCount[std::size_t(a)];
        const int32_t left = *from < 0 ? 0 : *from;
        const int32_t right = *to < 0 ? end : *to;
        if (left >= right || right > end) {
            std::cerr << "quorvalenta-cli print: the cursors need 0 <= A < B <= " << end << '\n';
            return 2;
        }
        auto& settings = workspace->settings.graphSettings;
        if (record.powerTest == 0) {
            settings.y1Quantity = core::Force;
            settings.y2Quantity = core::Speed;
        }
        render::CurveGraphInput graph;
        graph.record = &record;
        graph.settings = &settings;
        graph.selectedAttempt = a;
        graph.y1Quantity = settings.y1Quantity;
        graph.y2Quantity = settings.y2Quantity;
        graph.windowEnd = graph.lastIndex = end;
        graph.cursorLeft = left;
        graph.cursorRight = right;
        const render::CursorReadoutInput readouts { &record, a, graph.y1Quantity, graph.y2Quantity,
            left, right };
        draw = [&, graph, readouts](render::Surface& paper) {
            render::drawCurveGraphPage(
                paper, heading.subjectName, heading.testDateTime, readouts, graph);
        };
    } else if (report == "digital") {
        rows = results::intervalTableRows(record, a, *interval);
        draw = [&](render::Surface& paper) { render::drawDigitalReportPage(paper, heading, rows); };
    } else {
        results::computeAttemptResults(record);
        rows = results::attemptTableRows(record);
        const std::span<const core::AttemptResult> attempts(
            record.attemptResults.data(), rows.size());
        if (report == "summary")
            draw = [&](render::Surface& paper) {
                render::drawSummaryReportPage(paper, heading, rows);
            };
        else
            draw = [&, attempts](render::Surface& paper) {
                render::drawDiagnoseGraphPage(
                    paper, heading, workspace->settings.graphSettings, attempts, rows);
            };
    }

    // Text needs a GUI application; the offscreen platform needs no display.
    int qtArgc = 3;
    char name[] = "quorvalenta-cli";
    char platformOption[] = "-platform";
    char offscreen[] = "offscreen";
    char* qtArgv[] = { name, platformOption, offscreen, nullptr };
    QGuiApplication application(qtArgc, qtArgv);

    std::string error;
    const bool written = render::writePdfPage(
        arguments.options.at("pdf"),
        [&](QPainter& painter, double pixelsPerMm) {
            auto paper = render::Surface::paper(painter, pixelsPerMm);
            draw(paper);
        },
        &error);
    if (!written) {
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
