/*
 * Prints, previews and sets up pages for a report through one high-resolution printer, made on
 * first use and kept afterwards, so settings chosen in one dialog carry over to the next. Printing
 * and each preview repaint go through printOn, which asks the page painter for each page in turn.
 */
#include "ReportPrinting.h"

#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace qv::app {

ReportPrinting::ReportPrinting(QWidget* parent, PagePainter pages)
    : parent_(parent)
    , pages_(std::move(pages))
{
}

ReportPrinting::~ReportPrinting() = default;

QPrinter& ReportPrinting::printer()
{
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void ReportPrinting::printOn(QPrinter& printer) const
{
    QPainter painter(&printer);
    // There are 25.4 mm to the inch, so a 1200 dpi printer gives about 47.2 pixels per mm.
    const double pixelsPerMm = printer.resolution() / 25.4;
    // Page 0 is painted first, and the painter's return value is taken as the page count. A
    // one-page report therefore never calls newPage.
    const int pages = pages_(painter, pixelsPerMm, 0);
    for (int page = 1; page < pages; ++page) {
        printer.newPage();
        pages_(painter, pixelsPerMm, page);
    }
}

void ReportPrinting::print()
{
    QPrintDialog dialog(&printer(), parent_);
    // every page of the report
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() == QDialog::Accepted)
        printOn(printer());
}

void ReportPrinting::preview()
{
    QPrintPreviewDialog preview(&printer(), parent_);
    // The preview repaints by calling printOn on the printer it shows, each time it asks for a
    // paint.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
        [this](QPrinter* shown) { printOn(*shown); });
    preview.exec();
}

void ReportPrinting::setup()
{
    QPageSetupDialog dialog(&printer(), parent_);
    dialog.exec();
}

} // namespace qv::app
