#pragma once

#include "PdfExport.h"

#include <memory>

class QPrinter;
class QWidget;

namespace qv::app {

// Printing a window's report: one printer kept while the window lives, so
// Print Setup's choices hold for the next print, the print dialog (every
// page, no range), the preview and the page setup, all over the report's
// pages.
class ReportPrinting {
public:
    ReportPrinting(QWidget* parent, PagePainter pages);
    ~ReportPrinting();
    ReportPrinting(const ReportPrinting&) = delete;
    ReportPrinting& operator=(const ReportPrinting&) = delete;

    void print();
    void preview();
    void setup();
    // Every page onto `printer`.
    void printOn(QPrinter& printer) const;
    const PagePainter& pages() const { return pages_; }

private:
    QPrinter& printer();

    QWidget* parent_;
    PagePainter pages_;
    std::unique_ptr<QPrinter> printer_;
};

} // namespace qv::app
