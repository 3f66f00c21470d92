#pragma once

#include <QString>

#include <functional>

class QPainter;

namespace qv::app {

class OperatorPrompts;

// What Export PDF did: the file written, or why it could not be; both
// empty when the operator cancelled.
struct PdfExportOutcome {
    QString written;
    QString problem;
};

// Export PDF of a report: asks where, proposing `proposed`, and writes the
// pages `draw` gives.
PdfExportOutcome exportPdfPages(OperatorPrompts& prompts, const QString& proposed,
    const std::function<int(QPainter& painter, double devicePixelsPerMm, int page)>& draw);

} // namespace qv::app
