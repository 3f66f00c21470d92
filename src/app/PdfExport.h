#pragma once

#include <QString>

#include <functional>

class QPainter;

namespace qv::app {

class OperatorPrompts;

// Draws page `page` (from 0) of a report on `painter`, whose origin is the
// printable area's, at `devicePixelsPerMm`; the report's number of pages.
using PagePainter = std::function<int(QPainter& painter, double devicePixelsPerMm, int page)>;

// What Export PDF did: the file written, or why it could not be; both
// empty when the operator cancelled.
struct PdfExportOutcome {
    QString written;
    QString problem;
};

// Export PDF of a report: asks where, proposing `proposed`, and writes the
// pages `draw` gives.
PdfExportOutcome exportPdfPages(
    OperatorPrompts& prompts, const QString& proposed, const PagePainter& draw);

} // namespace qv::app
