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

// Room a page's footer takes above the bottom of the printable area.
inline constexpr int kPaperFooterHeight = 70;

// What every report page states besides its report.
struct PageHeading {
    std::string subjectName;
    int32_t testDateTime = 0;
    // The footer's line: the program's version and how pushes were found,
    // so a printed figure can be traced; no footer when empty.
    std::string stamp;
};

// Title box, title, subject name and test date at the top of a report page,
// the stamp at its foot.
void drawPageHeading(Surface& paper, const QString& title, const PageHeading& heading);

// The curve-graph report page: heading, readout panel and curve graph, and
// below it the compared attempt's readouts when the graph has one.
void drawCurveGraphPage(Surface& paper, const PageHeading& heading,
    const CursorReadoutInput& readouts, const CurveGraphInput& graph);

} // namespace qv::render
