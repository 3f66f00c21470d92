#pragma once

#include "CurveColumns.h"
#include "CurveComparison.h"
#include "Surface.h"

#include "analysis/AttemptPushes.h"
#include "core/GraphSettings.h"
#include "core/MeasurementRecord.h"

#include <cstdint>
#include <optional>
#include <vector>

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
    // The shown attempt's pushes, marked on the graph; none without.
    const analysis::AttemptPushes* pushes = nullptr;
    // Another attempt drawn under the shown one; none without.
    std::optional<CurveComparison> comparison;
};

// Frame, axes, the compared curves, both curves, the pushes and the cursors
// in `rect`; returns the scale factors it used.
ScaleFactors drawCurveGraph(Surface& surface, const Rect& rect, const CurveGraphInput& input);

// The scale factors of `drawCurveGraph`.
ScaleFactors curveGraphScales(const Rect& rect, const CurveGraphInput& input);

// The first part of `drawCurveGraph`: frame, zero lines, ticks and labels.
ScaleFactors drawCurveGraphFrame(Surface& surface, const Rect& rect, const CurveGraphInput& input);

// The last part of `drawCurveGraph`: the two cursor lines.
void drawCurveCursors(
    Surface& surface, const Rect& rect, const CurveGraphInput& input, const ScaleFactors& scales);

// Where a cursor's line lies (left = right).
Rect curveCursorLine(
    const Rect& rect, int32_t cursor, const CurveGraphInput& input, const ScaleFactors& scales);

// Both curves alone (left quantity first, the right one over it), with the
// scales of `drawCurveGraph`.
void drawCurves(
    Surface& surface, const Rect& rect, const CurveGraphInput& input, const ScaleFactors& scales);

// The pixel columns of the left curve (or the right one) as `drawCurves`
// draws them, to be kept and drawn again by `drawCurveColumns`.
std::vector<CurveColumn> curveGraphColumns(
    const Rect& rect, const CurveGraphInput& input, const ScaleFactors& scales, bool right);

// Both curves from their columns, with the pixels of `drawCurves`.
void drawCurveColumns(Surface& surface, const Rect& rect, const CurveGraphInput& input,
    const ScaleFactors& scales, const std::vector<CurveColumn>& left,
    const std::vector<CurveColumn>& right);

// What draws the compared attempt on this graph's axes and scales: its
// window and cursors shifted, its samples up to its last one, no pushes.
// Only for an input with a comparison.
CurveGraphInput comparedInput(const CurveGraphInput& input);

// The compared attempt's two curves alone, in their lighter shades, with the
// scales of `drawCurveGraph`; nothing without a comparison.
void drawComparedCurves(
    Surface& surface, const Rect& rect, const CurveGraphInput& input, const ScaleFactors& scales);

// The compared curves from their columns (`curveGraphColumns` of
// `comparedInput`), with the pixels of `drawComparedCurves`.
void drawComparedColumns(Surface& surface, const Rect& rect, const CurveGraphInput& input,
    const ScaleFactors& scales, const std::vector<CurveColumn>& left,
    const std::vector<CurveColumn>& right);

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
