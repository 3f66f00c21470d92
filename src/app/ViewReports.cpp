// The view's reports in the results list: the digital report with its bar,
// the summary, the diagnose graph, the pushes, Copy and Copy All, and their
// pages.
#include "ThalvimorView.h"

#include "CforceList.h"
#include "CommandIds.h"
#include "DialogBarHost.h"
#include "OperatorPrompts.h"
#include "TargetsDlg.h"

#include "analysis/PushReport.h"
#include "core/Workspace.h"
#include "render/DiagnoseGraph.h"
#include "render/ReportPages.h"
#include "render/Surface.h"
#include "results/CsvExport.h"
#include "results/ReportTables.h"
#include "results/SignalConversion.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>
#include <optional>
#include <span>

namespace qv::app {

namespace {

// The results the diagnose graph plots: as many as the attempt table has
// rows, so none from a damaged calibration.
std::span<const core::AttemptResult> heldResults(const core::MeasurementRecord& record)
{
    // The span runs from the first result and holds as many entries as the attempt table has rows:
    // three rows give results 0 to 2.
    const std::size_t count = results::attemptTableRows(record).size();
    return { record.attemptResults.data(), count };
}

// A damaged file's calibration gives a report no values: say why rather
// than show an empty list.
void sayWhenCalibrationDamaged(const core::MeasurementRecord& record, OperatorPrompts* prompts)
{
    // An empty message means the calibration is usable, and nothing is shown; with no prompts
    // nothing is shown either.
    const std::string damaged = results::damagedCalibrationMessage(record);
    if (!damaged.empty() && prompts)
        prompts->message(QString::fromStdString(damaged));
}

// Storage past the held attempts keeps an older measurement's samples:
// a slot beyond the count holds nothing to report.
bool attemptHeld(const core::MeasurementRecord& record, int32_t attempt)
{
    // The count is clamped to kMaxAttempts before the test: with an attempt count of 3, slots 0, 1
    // and 2 are held, and a negative slot never is.
    return attempt >= 0 && attempt < std::min(record.attemptCount.load(), core::kMaxAttempts);
}

QStringList attemptNames(const core::MeasurementRecord& record)
{
    QStringList attempts;
    // Names are numbered from 1; a count of zero or less gives an empty list.
    for (int i = 1; i <= std::min<int32_t>(record.attemptCount, core::kMaxAttempts); ++i)
        attempts << QStringLiteral("Attempt No. %1").arg(i);
    return attempts;
}

// The attempt's figures above the pushes' rows.
constexpr int kFigureLinesTop = 45;
constexpr int kFigureLineHeight = 16;
// Shared by all figure lines together: drawAttemptFigures divides it by the number of lines.
constexpr int kFigureLinesRoom = 85; // to the list's top

} // namespace

void CThalvimorView::showDigitalReport()
{
    // Choosing the report again keeps the selected attempt and interval instead of resetting them.
    if (displayMode_ == DisplayMode::DigitalReport)
        return;
    selectedAttempt_ = 0;
    intervalEntry_ = 0;
    host_.showDialogBar(bar::Digital);
    // The interval drop-down is sized from the first attempt's sample count, and from zero when no
    // attempt is held.
    host_.fillNumberedDropDown(cmd::IntervalSelector, QStringLiteral("Time (ms) "),
        attemptHeld(ws_.record, 0) ? ws_.record.sampleCount[0] : 0, 0);
    host_.fillDropDown(cmd::Repetition, attemptNames(ws_.record), 0);
    displayMode_ = DisplayMode::DigitalReport;
    liveCanvas_ = QImage();
    fillIntervalTable();
    placeList();
    repaint();
    // The damage message comes after the repaint, so the empty report is already on screen behind
    // it.
    sayWhenCalibrationDamaged(ws_.record, prompts_);
}

// The rectangles are given in the unstretched layout; modes that have no list return before the
// list is touched, so on reaching the geometry call `place` is always set.
void CThalvimorView::placeList()
{
    // each report's list at its fixed place as the view's layout moves it
    const render::ViewLayout laid = layout();
    std::optional<render::Rect> place;
    switch (displayMode_) {
    case DisplayMode::DigitalReport:
        place = laid.larger({ 10, 50, 730, 380 });
        break;
    case DisplayMode::SummaryReport:
        place = laid.larger({ 10, 50, 730, 210 });
        break;
    case DisplayMode::DiagnoseGraph:
        // the graph under it takes the extra height
        place = laid.wider({ 80, 50, 610, 190 });
        break;
    case DisplayMode::PushesReport:
        place = laid.larger({ 10, 130, 730, 450 });
        break;
    default:
        return;
    }
    forceList_->setExtraWidth(laid.extraWidth);
    // Width and height come from the edges: the digital report's 10 to 730 gives a width of 720
    // before stretching.
    forceList_->setGeometry(
        place->left, place->top, place->right - place->left, place->bottom - place->top);
}

void CThalvimorView::fillIntervalTable()
{
    forceList_->empty();
    forceList_->fillIntervals(results::kIntervalTable,
        attemptHeld(ws_.record, selectedAttempt_)
            ? results::computeIntervalMeans(ws_.record, selectedAttempt_, intervalEntry_ + 1)
            : std::vector<results::IntervalRow> {});
}

void CThalvimorView::selectInterval(int index)
{
    // The index is stored and the list emptied in every mode, but the list is refilled only in the
    // digital report.
    intervalEntry_ = index;
    forceList_->empty();
    if (displayMode_ == DisplayMode::DigitalReport)
        fillIntervalTable();
    else if (prompts_)
        prompts_->message(QStringLiteral("Internal error: nInterv"));
}

void CThalvimorView::showSummaryReport()
{
    if (displayMode_ == DisplayMode::SummaryReport)
        return;
    host_.hideDialogBar();
    displayMode_ = DisplayMode::SummaryReport;
    liveCanvas_ = QImage();
    // The attempt results are recomputed before the summary rows are built from them.
    results::computeAttemptResults(ws_.record);
    forceList_->empty();
    // each attempt's pushes after its three results need a wider list
    forceList_->fill(
        analysis::kSummaryPushTable, analysis::summaryRows(ws_, pushMarks_.detection()));
    placeList();
    repaint();
    sayWhenCalibrationDamaged(ws_.record, prompts_);
}

void CThalvimorView::showDiagnoseGraph()
{
    if (displayMode_ == DisplayMode::DiagnoseGraph)
        return;
    // Computed first, because both the attempt table and the graph's heldResults read these
    // results.
    results::computeAttemptResults(ws_.record);
    host_.hideDialogBar();
    displayMode_ = DisplayMode::DiagnoseGraph;
    liveCanvas_ = QImage();
    forceList_->empty();
    forceList_->fill(results::kAttemptTable, results::attemptTableRows(ws_.record));
    placeList();
    repaint();
    sayWhenCalibrationDamaged(ws_.record, prompts_);
}

void CThalvimorView::showPushesReport()
{
    if (displayMode_ == DisplayMode::PushesReport)
        return;
    // Only the attempt is reset; intervalEntry_ is left alone because the interval selector is
    // hidden in this mode.
    selectedAttempt_ = 0;
    // the digital report's bar without what only intervals have
    host_.showDialogBar(bar::Digital);
    host_.showBarControl(cmd::IntervalSelector, false);
    host_.showBarControl(cmd::ExportXml, false);
    host_.fillDropDown(cmd::Repetition, attemptNames(ws_.record), 0);
    displayMode_ = DisplayMode::PushesReport;
    liveCanvas_ = QImage();
    fillPushesTable();
    placeList();
    repaint();
    sayWhenCalibrationDamaged(ws_.record, prompts_);
}

void CThalvimorView::fillPushesTable()
{
    forceList_->empty();
    forceList_->fill(analysis::kPushReportTable,
        attemptHeld(ws_.record, selectedAttempt_)
            ? analysis::pushReportRows(pushMarks_.of(ws_, selectedAttempt_))
            : std::vector<results::RowTexts> {});
}

void CThalvimorView::refreshPushReports()
{
    // Only the two reports built from push marks are refilled; every other mode leaves the list as
    // it is.
    if (displayMode_ == DisplayMode::PushesReport)
        fillPushesTable();
    if (displayMode_ == DisplayMode::SummaryReport)
        forceList_->fill(
            analysis::kSummaryPushTable, analysis::summaryRows(ws_, pushMarks_.detection()));
}

void CThalvimorView::drawAttemptFigures(render::Surface& surface)
{
    if (!attemptHeld(ws_.record, selectedAttempt_))
        return;
    const std::vector<std::string> lines
        = analysis::pushReportLines(pushMarks_.of(ws_, selectedAttempt_), storedTargets());
    // a line of targets closes the lines up to stay above the list
    const int height = std::min(kFigureLineHeight, kFigureLinesRoom / int(lines.size()));
    int y = kFigureLinesTop;
    for (const std::string& line : lines) {
        // Each line's rectangle is widened with the view, and y advances by the height chosen
        // above.
        surface.drawText(layout().wider({ 10, y, 730, y + height }),
            Qt::AlignLeft | Qt::AlignVCenter,
            QString::fromLocal8Bit(line.data(), qsizetype(line.size())));
        y += height;
    }
}

void CThalvimorView::copyRows(bool all)
{
    std::vector<results::RowTexts> rows;
    if (all) {
        rows = forceList_->rows();
    } else {
        const std::vector<int> selected = forceList_->selectedRowIndices();
        // With nothing selected the clipboard is left untouched and only the message appears.
        if (selected.empty()) {
            if (prompts_)
                prompts_->message(QStringLiteral("No items were selected!"));
            return;
        }
        for (const int row : selected)
            rows.push_back(forceList_->rowTexts(row));
    }
    // pushes and the summary paste into a spreadsheet as columns; the
    // digital report's copy keeps its aligned text
    std::string text;
    // The text format follows the display mode; the digital report and the diagnose graph both use
    // the aligned copy text, titled according to whether the record is a power test.
    if (displayMode_ == DisplayMode::PushesReport)
        text = results::tabSeparatedText(analysis::kPushReportTable, rows);
    else if (displayMode_ == DisplayMode::SummaryReport)
        text = results::tabSeparatedText(analysis::kSummaryPushTable, rows);
    else
        text = results::copyText(results::copyTitleTable(ws_.record.powerTest), rows);
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString::fromLocal8Bit(text.data(), qsizetype(text.size())));
    // One row gets the singular wording; any other count, including zero from an empty Copy All,
    // gets the plural.
    host_.showStatus(rows.size() == 1 ? QStringLiteral("Copied 1 row")
                                      : QStringLiteral("Copied %1 rows").arg(rows.size()));
}

void CThalvimorView::drawDiagnoseView(render::Surface& surface)
{
    // The scales returned by the graph drawing are kept in scales_ for later use.
    scales_ = render::drawDiagnoseGraph(
        surface, layout().diagnosePlot(), ws_.settings.graphSettings, heldResults(ws_.record));
}

render::PageHeading CThalvimorView::pageHeading() const
{
    return { ws_.subjectDetails.name, ws_.record.testDateTime,
        analysis::pageStamp(pushMarks_.detection()) };
}

// Returns what the page drawers return for the multi-page reports, 1 for the summary and the
// diagnose graph, and 0 for a mode with no printed report.
int CThalvimorView::printReportPage(QPainter& painter, double devicePixelsPerMm, int page)
{
    const render::PageHeading heading = pageHeading();
    switch (displayMode_) {
    case DisplayMode::DigitalReport: {
        auto paper = render::Surface::paper(painter, devicePixelsPerMm);
        // only the page's rows are formatted: 61,001 rows make thousands of pages
        return render::drawDigitalReportPage(
            paper, heading, std::size_t(forceList_->rowsModel().rowCount()),
            [this](std::size_t row) { return forceList_->rowTexts(int(row)); }, page);
    }
    case DisplayMode::SummaryReport: {
        auto paper = render::Surface::paper(painter, devicePixelsPerMm);
        render::drawSummaryReportPage(
            paper, heading, forceList_->rows(), analysis::kSummaryPushTable);
        return 1;
    }
    case DisplayMode::PushesReport: {
        auto paper = render::Surface::paper(painter, devicePixelsPerMm);
        const std::vector<std::string> figures = attemptHeld(ws_.record, selectedAttempt_)
            ? analysis::pushReportLines(pushMarks_.of(ws_, selectedAttempt_), storedTargets())
            : std::vector<std::string> {};
        // The attempt is printed one-based: selectedAttempt_ 0 appears as attempt 1.
        return render::drawPushesReportPage(paper, heading, selectedAttempt_ + 1, figures,
            analysis::kPushReportTable, forceList_->rows(), page);
    }
    case DisplayMode::DiagnoseGraph: {
        auto paper = render::Surface::paper(painter, devicePixelsPerMm);
        render::drawDiagnoseGraphPage(paper, heading, ws_.settings.graphSettings,
            heldResults(ws_.record), forceList_->rows());
        return 1;
    }
    default:
        return 0;
    }
}

} // namespace qv::app
