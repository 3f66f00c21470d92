#pragma once

#include "CursorReadouts.h"
#include "CurveGraph.h"
#include "Surface.h"

#include <QString>

#include <cstdint>
#include <string>

namespace qv::render {

// Paper rectangles of the curve-graph report, in 0.1 mm with y upward.
inline constexpr Rect kPaperReadoutRect { 0, -310, 1800, -480 };
inline constexpr Rect kPaperGraphRect { 120, -550, 1700, -1050 };

// Title box, title, subject name and test date at the top of a report page.
void drawPageHeading(
    Surface& paper, const QString& title, const std::string& subjectName, int32_t testDateTime);

// The curve-graph report page: heading, readout panel and curve graph, and
// below it the compared attempt's readouts when the graph has one.
void drawCurveGraphPage(Surface& paper, const std::string& subjectName, int32_t testDateTime,
    const CursorReadoutInput& readouts, const CurveGraphInput& graph);

} // namespace qv::render
