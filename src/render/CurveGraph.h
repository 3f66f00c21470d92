#pragma once

#include "Surface.h"

#include "core/GraphSettings.h"
#include "core/MeasurementRecord.h"

#include <cstdint>

namespace qv::render {

// What the curve graph shows: the view's fields and the data behind them.
struct CurveGraphInput {
    const core::MeasurementRecord* record = nullptr;
    const core::GraphSettings* settings = nullptr;
    int32_t selectedAttempt = 0;
    int32_t y1Quantity = core::Force;
    int32_t y2Quantity = core::Speed;
    int32_t windowStart = 0;
    int32_t windowEnd = 0;
    // Last sample drawn: `windowEnd`, or the samples recorded so far while a
    // force test runs.
    int32_t lastIndex = 0;
    int32_t cursorLeft = 0;
    int32_t cursorRight = 0;
};

// Frame, axes, both curves and the cursors in `rect`; returns the scale
// factors it used.
ScaleFactors drawCurveGraph(Surface& surface, const Rect& rect, const CurveGraphInput& input);

// Both curves alone (left quantity first, the right one over it), with the
// scales of `drawCurveGraph`.
void drawCurves(
    Surface& surface, const Rect& rect, const CurveGraphInput& input, const ScaleFactors& scales);

// The live extension of a running test: adds the samples after `fromIndex`
// up to `toIndex` with the scales of the last full drawing. The result is
// pixel for pixel that of a full drawing up to `toIndex`.
void extendCurveGraph(Surface& surface, const Rect& rect, const CurveGraphInput& input,
    const ScaleFactors& scales, int32_t fromIndex, int32_t toIndex);

// Both curves drawn one call per segment, with no shortcut: the reference
// the fast drawing is held to.
void drawCurvesEverySegment(
    Surface& surface, const Rect& rect, const CurveGraphInput& input, const ScaleFactors& scales);

} // namespace qv::render
