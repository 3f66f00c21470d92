#pragma once

#include "CursorReadouts.h"
#include "CurveComparison.h"
#include "Surface.h"

#include <QString>

#include <array>

namespace qv::render {

// Where the compared attempt's readouts go: below the curve graph, across
// the view, and below the graph on the printed page.
inline constexpr Rect kComparedReadoutRect { 10, 395, 730, 455 };
inline constexpr Rect kPaperComparedReadoutRect { 0, -1200, 1800, -1370 };

// The shown attempt's readouts and the attempt laid under it.
struct ComparedReadoutInput {
    CursorReadoutInput shown;
    CurveComparison compared;
};

// The compared attempt's samples under the cursors, as a readout input of
// its own: the cursors shifted and limited to its samples. Its range is
// empty (cursorLeft > cursorRight) when no sample lies under the cursors.
CursorReadoutInput comparedRange(const ComparedReadoutInput& input);

// The panel's ten texts: what is compared and by how much it is shifted;
// then for Y1 and for Y2 the compared value at XL, its integral and average
// from XL to XR and its value at XR, each with the difference shown minus
// compared. A cursor beyond the compared samples has no value there; the
// integral and average cover the compared samples that lie between the
// cursors.
using ComparedTexts = std::array<QString, 10>;
ComparedTexts comparedReadoutTexts(
    const ComparedReadoutInput& input, const ReadoutSums& shown, const ReadoutSums& compared);

// The framed panel, with sums added here.
void drawComparedReadouts(Surface& surface, const Rect& rect, const ComparedReadoutInput& input);

// The panel's texts alone, with sums found elsewhere.
void drawComparedReadoutTexts(Surface& surface, const Rect& rect, const ComparedReadoutInput& input,
    const ReadoutSums& shown, const ReadoutSums& compared);

} // namespace qv::render
