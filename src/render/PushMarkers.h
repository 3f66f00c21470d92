#pragma once

#include "CurveGraph.h"

namespace qv::render {

// The pushes of the shown attempt on the curve graph, in two layers around
// the curves: under them each push's span shaded from the baseline up to the
// force curve (hatched when the attempt cuts the push), over them a mark on
// each peak. Nothing is drawn without pushes or when neither axis shows force.
void drawPushSpans(
    Surface& surface, const Rect& rect, const CurveGraphInput& input, const ScaleFactors& scales);
void drawPushPeaks(
    Surface& surface, const Rect& rect, const CurveGraphInput& input, const ScaleFactors& scales);

} // namespace qv::render
