// The frame's part in the reports: the numbered interval selector, the
// spreadsheet export and the report filed as PDF.
#include "MainFrame.h"

#include "CforceList.h"
#include "CommandIds.h"
#include "DialogBar.h"
#include "OperatorPrompts.h"
#include "SpreadsheetLaunch.h"
#include "ThalvimorView.h"

#include "core/Workspace.h"
#include "render/PdfPage.h"

#include <QAction>
#include <QMenu>
#include <QStatusBar>

namespace qv::app {

namespace {

QString reportFileName(DisplayMode mode)
{
    switch (mode) {
    case DisplayMode::CurveGraph:
        return QStringLiteral("curve.pdf");
    case DisplayMode::DigitalReport:
        return QStringLiteral("digital.pdf");
    case DisplayMode::SummaryReport:
        return QStringLiteral("summary.pdf");
    case DisplayMode::DiagnoseGraph:
        return QStringLiteral("diagnose.pdf");
    default:
        return QStringLiteral("report.pdf");
    }
}

} // namespace

void CMainFrame::fillNumberedDropDown(
    int controlId, const QString& prefix, int count, int selection)
{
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
    const qsizetype exit = items.indexOf(actions_.value(cmd::Exit));
    fileMenu.insertAction(exit > 0 ? items.at(exit - 1) : nullptr, exportPdfAction_);
}

void CMainFrame::exportPdf()
{
    const QString proposed = QString::fromStdString(
        (context_.dataDirectory / reportFileName(view_->displayMode()).toStdString()).string());
    const auto chosen = prompts_->saveFileName(
        proposed, QStringLiteral("PDF Files (*.pdf)"), QStringLiteral("pdf"));
    if (!chosen)
        return;
    std::string error;
    if (!render::writePdfPage(
            chosen->toStdString(),
            [this](
                QPainter& painter, double pixelsPerMm) { view_->printPage(painter, pixelsPerMm); },
            &error))
        statusBar()->showMessage(
            QStringLiteral("Cannot write %1: %2").arg(*chosen, QString::fromStdString(error)));
}

void CMainFrame::exportSpreadsheet()
{
    const QString problem = exportToSpreadsheet(view_->forceList()->rows(), ws_.subjectDetails.name,
        ws_.record.testDateTime, context_.dataDirectory);
    if (!problem.isEmpty())
        statusBar()->showMessage(problem);
}

} // namespace qv::app
