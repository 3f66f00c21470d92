// The frame's part in the reports: the numbered interval selector, the
// spreadsheet export and the report filed as PDF.
#include "MainFrame.h"

#include "CforceList.h"
#include "CommandIds.h"
#include "DialogBar.h"
#include "OperatorPrompts.h"
#include "PdfExport.h"
#include "ReportPrinting.h"
#include "SpreadsheetLaunch.h"
#include "ThalvimorView.h"

#include "core/Workspace.h"
#include "results/SpreadsheetExport.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QStatusBar>

#include <vector>

namespace qv::app {

namespace {

// Gives the word used in the proposed PDF name for the shown display mode; modes without an entry
// fall back to "report".
QString reportName(DisplayMode mode)
{
    switch (mode) {
    case DisplayMode::CurveGraph:
        return QStringLiteral("curve");
    case DisplayMode::DigitalReport:
        return QStringLiteral("digital");
    case DisplayMode::SummaryReport:
        return QStringLiteral("summary");
    case DisplayMode::DiagnoseGraph:
        return QStringLiteral("diagnose");
    case DisplayMode::PushesReport:
        return QStringLiteral("pushes");
    default:
        return QStringLiteral("report");
    }
}

} // namespace

void CMainFrame::fillNumberedDropDown(
    int controlId, const QString& prefix, int count, int selection)
{
    // Without a bar shown the call does nothing, so a fill made before showDialogBar is lost.
    if (dialogBar_)
        dialogBar_->fillNumberedDropDown(controlId, prefix, count, selection);
}

void CMainFrame::addExportPdfItem(QMenu& fileMenu)
{
    exportPdfAction_ = new QAction(QStringLiteral("Export PDF..."), this);
    exportPdfAction_->setObjectName(QStringLiteral("exportPdf"));
    exportPdfAction_->setStatusTip(QStringLiteral("Save the printed page as a PDF file"));
    connect(exportPdfAction_, &QAction::triggered, this, &CMainFrame::exportPdf);
    // beside the other printing items, before the separator above Exit
    const QList<QAction*> items = fileMenu.actions();
    // items.at(exit - 1) is the entry just above Exit; a null before-action appends the item,
    // which happens when Exit is absent (-1) or first (0).
    const qsizetype exit = items.indexOf(actions_.value(cmd::Exit));
    fileMenu.insertAction(exit > 0 ? items.at(exit - 1) : nullptr, exportPdfAction_);
}

void CMainFrame::exportPdf()
{
    // beside the measurement it reports on, named after it: test1-diagnose.pdf
    const QString report = reportName(view_->displayMode());
    const QFileInfo held(lastFilePath_);
    // With no file held, the proposal is the mode's name in the data directory, such as
    // summary.pdf; completeBaseName keeps every dot but the last, so a.b.qvd gives
    // a.b-summary.pdf.
    const QString proposed = lastFilePath_.isEmpty()
        ? QDir(QString::fromStdString(context_.dataDirectory.string()))
              .filePath(report + QStringLiteral(".pdf"))
        : held.dir().filePath(
            held.completeBaseName() + QLatin1Char('-') + report + QStringLiteral(".pdf"));
    const PdfExportOutcome outcome = exportPdfPages(*prompts_, proposed, printing_->pages());
    // A problem goes straight to the status bar; when both the problem and the written path are
    // empty, nothing is shown.
    if (!outcome.problem.isEmpty())
        statusBar()->showMessage(outcome.problem);
    else if (!outcome.written.isEmpty())
        showStatus(QStringLiteral("Exported %1").arg(QFileInfo(outcome.written).fileName()));
}

void CMainFrame::exportSpreadsheet()
{
    // The rows are taken from the force list as it stands in the view, and are written together
    // with the subject's name and the test date.
    const std::vector<results::RowTexts> rows = view_->forceList()->rows();
    const QString problem = exportToSpreadsheet(
        rows, ws_.subjectDetails.name, ws_.record.testDateTime, context_.dataDirectory);
    // On success the status note gives the row count and the fixed export file name, taken from a
    // string view with its explicit size.
    if (!problem.isEmpty())
        statusBar()->showMessage(problem);
    else
        showStatus(QStringLiteral("Exported %1 rows to %2")
                       .arg(rows.size())
                       .arg(QString::fromLatin1(results::kExportFileName.data(),
                           qsizetype(results::kExportFileName.size()))));
}

} // namespace qv::app
