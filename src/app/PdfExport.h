#pragma once

#include <QString>

#include <functional>

class QPainter;

namespace qv::app {

class OperatorPrompts;

// Export PDF of a report: asks where, proposing `proposed`, and writes the
// pages `draw` gives. The reason when it cannot be written; empty when it
// was written or the operator cancelled.
QString exportPdfPages(OperatorPrompts& prompts, const QString& proposed,
    const std::function<int(QPainter& painter, double devicePixelsPerMm, int page)>& draw);

} // namespace qv::app
