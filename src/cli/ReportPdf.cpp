/*
 * Renders one report of a measurement as PDF bytes, either for the caller or written over a file.
 * The report kind chosen by page.report decides how the data is prepared: a curve graph with
 * optional pushes, a digital interval table, a pushes table, or else the summary or a diagnose
 * graph of the attempt results. Each branch fills locals and sets draw. pdfPagesBytes later calls
 * draw once per page with a painter, and draw returns the report's page count.
 * OffscreenApplication builds a Qt application from its own stored arguments.
 */
#include "ReportPdf.h"

#include "analysis/AttemptPushes.h"
#include "analysis/PushReport.h"
#include "common/SafeWrite.h"
#include "render/CursorReadouts.h"
#include "render/CurveGraph.h"
#include "render/PaperPage.h"
#include "render/PdfPage.h"
#include "render/ReportPages.h"
#include "results/ReportTables.h"
#include "results/SignalConversion.h"

#include <QPainter>

#include <functional>
#include <span>
#include <vector>

namespace qv::cli {

bool reportPdfBytes(
    core::Workspace& workspace, const ReportPage& page, std::string& bytes, std::string& error)
{
    core::MeasurementRecord& record = workspace.record;
    const render::PageHeading heading { workspace.subjectDetails.name, record.testDateTime,
        analysis::pageStamp(page.detection) };
    // draws a page and gives the report's page count
    std::function<int(render::Surface&, int page)> draw;
    // These are declared outside the branches because the drawing lambdas capture them by
    // reference and only run later, inside pdfPagesBytes.
    std::vector<results::RowTexts> rows;
    std::vector<std::string> figureLines;
    analysis::AttemptPushes pushes;
    if (page.report == "curve") {
        // as the window enters the curve graph of a force test: force and speed
        auto& settings = workspace.settings.graphSettings;
        // Only a force test's quantities are forced; this changes the workspace's own graph
        // settings.
        if (record.powerTest == 0) {
            settings.y1Quantity = core::Force;
            settings.y2Quantity = core::Speed;
        }
        render::CurveGraphInput graph;
        graph.record = &record;
        graph.settings = &settings;
        graph.selectedAttempt = page.attempt;
        graph.y1Quantity = settings.y1Quantity;
        graph.y2Quantity = settings.y2Quantity;
        // The graph's window ends at the attempt's last sample, so the whole attempt is drawn.
        graph.windowEnd = graph.lastIndex = record.sampleCount[std::size_t(page.attempt)];
        graph.cursorLeft = page.cursorLeft;
        graph.cursorRight = page.cursorRight;
        if (page.pushes) {
            pushes = analysis::analyseAttempt(workspace, page.attempt, page.detection);
            graph.pushes = &pushes;
        }
        const render::CursorReadoutInput readouts { &record, page.attempt, graph.y1Quantity,
            graph.y2Quantity, page.cursorLeft, page.cursorRight };
        // graph and readouts belong to this branch's scope, which ends before draw runs, so they
        // are captured by value.
        draw = [&, graph, readouts](render::Surface& paper, int) {
            render::drawCurveGraphPage(paper, heading, readouts, graph);
            return 1;
        };
    } else if (page.report == "digital") {
        rows = results::intervalTableRows(record, page.attempt, page.interval);
        // A long interval table can span several pages, so the page number is passed through.
        draw = [&](render::Surface& paper, int number) {
            return render::drawDigitalReportPage(
                paper, heading, rows.size(), [&](std::size_t row) { return rows[row]; }, number);
        };
    } else if (page.report == "pushes") {
        pushes = analysis::analyseAttempt(workspace, page.attempt, page.detection);
        rows = analysis::pushReportRows(pushes);
        figureLines = analysis::attemptFigureLines(pushes.figures);
        draw = [&](render::Surface& paper, int number) {
            return render::drawPushesReportPage(paper, heading, page.attempt + 1, figureLines,
                analysis::kPushReportTable, rows, number);
        };
    } else {
        // This fills record.attemptResults, which the span below views.
        results::computeAttemptResults(record);
        // the summary with each attempt's pushes, as the window shows it
        rows = page.report == "summary" ? analysis::summaryRows(workspace, page.detection)
                                        : results::attemptTableRows(record);
        // The span covers one attempt result for each table row.
        const std::span<const core::AttemptResult> attempts(
            record.attemptResults.data(), rows.size());
        if (page.report == "summary")
            draw = [&](render::Surface& paper, int) {
                render::drawSummaryReportPage(paper, heading, rows, analysis::kSummaryPushTable);
                return 1;
            };
        else
            draw = [&, attempts](render::Surface& paper, int) {
                render::drawDiagnoseGraphPage(
                    paper, heading, workspace.settings.graphSettings, attempts, rows);
                return 1;
            };
    }
    return render::pdfPagesBytes(
        [&](QPainter& painter, double pixelsPerMm, int number) {
            // A fresh paper surface is made for each page, at that page's resolution.
            auto paper = render::Surface::paper(painter, pixelsPerMm);
            return draw(paper, number);
        },
        bytes, &error);
}

bool writeReportPdf(core::Workspace& workspace, const ReportPage& page,
    const std::filesystem::path& pdf, std::string& error)
{
    std::string bytes;
    // The file is only replaced when the PDF bytes were made.
    return reportPdfBytes(workspace, page, bytes, error) && common::replaceFile(pdf, bytes, &error);
}

OffscreenApplication::OffscreenApplication()
    : application_(argc_, argv_)
{
}

} // namespace qv::cli
