/*
 * Draws the curve graph of one attempt: the frame with its zero lines and time and side ticks,
 * then push spans, a compared attempt, both curves, push peaks and the cursor lines, in that order
 * so each layer lies over the ones before. Curves go through scanCurveColumns, which folds the
 * samples of each pixel column into one CurveColumn, and ColumnChain turns those into plotter
 * calls. curveGraphColumns keeps the columns so drawCurveColumns can replay them with the same
 * pixels. The scale factors come from curveGraphScales; a later extendCurveGraph or column replay
 * lines up only with the scales of the frame it draws on. Each public curve drawing sets a line
 * clip around its work and clears it after.
 */
#include "CurveGraph.h"

#include "AxisMath.h"
#include "CurveColumns.h"
#include "CurvePlotter.h"
#include "CurveSamples.h"
#include "GraphStyle.h"
#include "PushMarkers.h"
#include "TextFormat.h"

#include "results/SignalConversion.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qv::render {

namespace {

// One curve as drawn: its quantity, the axis the settings give it, pixels per unit of that axis,
// and the pen colour.
struct Curve {
    int32_t quantity;
    Axis axis;
    double factor;
    QColor color;
};

// Tick lengths and text boxes that differ between screen and paper.
struct AxisLayout {
    int bottomTick, timeLabelTop, timeLabelBottom, timeLabelHalf, titleTop, titleBottom;
    int sideTick, leftLabelFar, leftLabelNear, rightLabelNear, rightLabelFar, labelHalf;
    Rect leftTitle, rightTitle;
};

// Offsets from the plot's edges for ticks, labels and titles. The vertical offsets on paper have
// the opposite sign to those on screen, and the side titles lie at r.top + 20..60 on paper but at
// r.top - 35..-15 on screen.
AxisLayout layoutFor(bool paper, const Rect& r)
{
    if (paper)
        return { -20, -20, -60, 200, -80, -120, 15, -120, -20, 20, 200, -20,
            { r.left - 200, r.top + 60, r.left + 300, r.top + 20 },
            { r.right - 300, r.top + 60, r.right + 200, r.top + 20 } };
    return { 3, 10, 25, 20, 25, 40, 3, -40, -5, 5, 40, 10,
        { r.left - 30, r.top - 35, r.left + 60, r.top - 15 },
        { r.right - 60, r.top - 35, r.right + 40, r.top - 15 } };
}

Curve curveOf(const CurveGraphInput& in, int32_t quantity, double factor, const QColor& color)
{
    return { quantity, axisOf(*in.settings, quantity), factor, color };
}

// The converted value is clamped to the axis before mapping, so a value beyond the axis lands on
// the row of the axis end instead of past it.
QPoint pointOf(
    const Rect& r, const CurveGraphInput& in, const ScaleFactors& s, const Curve& c, int32_t index)
{
    const float value
        = clampToAxis(results::convertSample(*in.record, index,
                          static_cast<core::Quantity>(c.quantity), in.selectedAttempt),
            c.axis.min, c.axis.max);
    return { mapX(r.left, index, in.windowStart, s.pixelsPerSample),
        mapY(r.bottom, value, c.axis.min, c.factor) };
}

// The samples that may be read: the window up to the last index, inside
// the record's storage.
bool sampleRange(const CurveGraphInput& in, int32_t& first, int32_t& last)
{
    // No record, or an attempt outside 0..kMaxAttempts-1, means nothing to draw. The window's
    // start is raised to 0 and the last index is cut to the storage: windowStart -20 and lastIndex
    // 900 give 0..900 when the channel holds more than 900 samples. A lastIndex below first, such
    // as -1 from an empty compared attempt, returns false.
    if (!in.record || in.selectedAttempt < 0 || in.selectedAttempt >= core::kMaxAttempts)
        return false;
    first = std::max(in.windowStart, 0);
    last = std::min(in.lastIndex, core::SampleStore::kChannelLength - 1);
    return first <= last;
}

// One curve from `first` to `last`, drawn column by column as a single chain; CurveSamples already
// limits the values to the axis.
void plotCurve(Surface& surface, const Rect& r, const CurveGraphInput& in, const ScaleFactors& s,
    const Curve& c, int32_t first, int32_t last)
{
    surface.setPen(Surface::solidPen(c.color));
    CurveSamples samples(*in.record, in.selectedAttempt, c.quantity, c.axis.min, c.axis.max);
    CurvePlotter plotter(surface.painter());
    scanCurveColumns(samples, first, last, in.windowStart, s.pixelsPerSample,
        ColumnChain(plotter, r.left, r.bottom, c.axis.min, c.factor));
}

// Replays kept columns through the same ColumnChain as plotCurve, so the pixels match a fresh scan
// of the same samples with the same scales.
void plotColumns(
    Surface& surface, const Rect& r, const Curve& c, const std::vector<CurveColumn>& columns)
{
    surface.setPen(Surface::solidPen(c.color));
    CurvePlotter plotter(surface.painter());
    ColumnChain chain(plotter, r.left, r.bottom, c.axis.min, c.factor);
    for (const CurveColumn& column : columns)
        chain(column);
}

// The colour defaults to that of the view's own curves; the compared drawings pass their lighter
// shades.
Curve leftCurve(const CurveGraphInput& in, const ScaleFactors& s, const QColor& color = kY1Color)
{
    return curveOf(in, in.y1Quantity, s.pixelsPerY1Unit, color);
}

Curve rightCurve(const CurveGraphInput& in, const ScaleFactors& s, const QColor& color = kY2Color)
{
    return curveOf(in, in.y2Quantity, s.pixelsPerY2Unit, color);
}

// Clip from `fromX` to the plot's right edge, with top and bottom ordered so it also holds when
// top > bottom. Full drawings pass the left edge, and extendCurveGraph passes the first column it
// redraws.
Rect plotClip(const Rect& r, int fromX)
{
    return { fromX, std::min(r.top, r.bottom), std::max(r.left, r.right),
        std::max(r.top, r.bottom) };
}

void drawZeroLine(Surface& surface, const Rect& r, const Axis& axis, double factor)
{
    // Drawn only when 0 lies strictly inside the axis range; the line takes the caller's pen.
    if (axis.min < 0 && 0 < axis.max) {
        const int y = mapY(r.bottom, 0.0, axis.min, factor);
        surface.drawLine(r.left, y, r.right, y);
    }
}

void drawTimeAxis(Surface& surface, const Rect& r, const CurveGraphInput& in, const ScaleFactors& s,
    const AxisLayout& l)
{
    // Ticks and labels below the bottom edge at the values tickValues gives for the window; they
    // take the caller's pen and text colour.
    const int32_t step = timeAxisStep(in.windowStart, in.windowEnd);
    for (const int64_t v : tickValues(in.windowStart, in.windowEnd, step)) {
        const int x = mapX(r.left, v, in.windowStart, s.pixelsPerSample);
        surface.drawLine(x, r.bottom, x, r.bottom + l.bottomTick);
        surface.drawText({ x - l.timeLabelHalf, r.bottom + l.timeLabelTop, x + l.timeLabelHalf,
                             r.bottom + l.timeLabelBottom },
            Qt::AlignCenter, integerText(v));
    }
    surface.drawText({ r.left, r.bottom + l.titleTop, r.right, r.bottom + l.titleBottom },
        Qt::AlignCenter, QStringLiteral("TIME (ms)"));
}

void drawSideAxis(Surface& surface, const Rect& r, const Curve& c, bool left, const AxisLayout& l)
{
    surface.setTextColor(c.color);
    surface.setPen(Surface::solidPen(c.color));
    const int32_t step = sideAxisStep(c.axis.min, c.axis.max, c.axis.step);
    // Left ticks point to smaller x, away from the plot, and right ones to larger x. Labels are
    // right-aligned against a left tick and left-aligned after a right one. The pen and text
    // colour are left at the curve's colour for the caller to restore.
    const int edge = left ? r.left : r.right;
    const int out = left ? -l.sideTick : l.sideTick;
    for (const int64_t v : tickValues(c.axis.min, c.axis.max, step)) {
        const int y = mapY(r.bottom, static_cast<double>(v), c.axis.min, c.factor);
        surface.drawLine(edge, y, edge + out, y);
        const Rect box = left ? Rect { edge + l.leftLabelFar, y - l.labelHalf,
            edge + l.leftLabelNear, y + l.labelHalf }
                              : Rect { edge + l.rightLabelNear, y - l.labelHalf,
                                    edge + l.rightLabelFar, y + l.labelHalf };
        surface.drawText(
            box, (left ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, integerText(v));
    }
    surface.drawText(left ? l.leftTitle : l.rightTitle, Qt::AlignCenter, quantityTitle(c.quantity));
}

} // namespace

// Pixels per sample across the width for the window, and pixels per unit up the height for each
// axis; the frame and every later drawing on it use these.
ScaleFactors curveGraphScales(const Rect& r, const CurveGraphInput& in)
{
    const Axis a1 = axisOf(*in.settings, in.y1Quantity);
    const Axis a2 = axisOf(*in.settings, in.y2Quantity);
    ScaleFactors s;
    s.pixelsPerSample = scaleFactor(r.right - r.left, in.windowStart, in.windowEnd);
    s.pixelsPerY1Unit = scaleFactor(r.bottom - r.top, a1.min, a1.max);
    s.pixelsPerY2Unit = scaleFactor(r.bottom - r.top, a2.min, a2.max);
    return s;
}

ScaleFactors drawCurveGraphFrame(Surface& surface, const Rect& r, const CurveGraphInput& in)
{
    // The pen and text colour are saved here and put back at the end, since the axes below change
    // both.
    const QPen oldPen = surface.pen();
    const QColor oldText = surface.textColor();
    const ScaleFactors s = curveGraphScales(r, in);
    const AxisLayout l = layoutFor(surface.isPrinting(), r);

    // Only the left, bottom and right edges are drawn; the top stays open. The first zero line
    // takes this black pen, the second the Y2 colour.
    surface.setPen(Surface::solidPen(Qt::black));
    surface.drawLine(r.left, r.top, r.left, r.bottom);
    surface.drawLine(r.left, r.bottom, r.right, r.bottom);
    surface.drawLine(r.right, r.bottom, r.right, r.top);

    drawZeroLine(surface, r, axisOf(*in.settings, in.y1Quantity), s.pixelsPerY1Unit);
    surface.setPen(Surface::solidPen(kY2Color));
    drawZeroLine(surface, r, axisOf(*in.settings, in.y2Quantity), s.pixelsPerY2Unit);

    // The time axis is drawn with the Y1 pen, then each side axis switches the pen and text colour
    // to its own curve's.
    surface.setPen(Surface::solidPen(kY1Color));
    drawTimeAxis(surface, r, in, s, l);
    drawSideAxis(surface, r, leftCurve(in, s), true, l);
    drawSideAxis(surface, r, rightCurve(in, s), false, l);

    surface.setTextColor(oldText);
    surface.setPen(oldPen);
    return s;
}

ScaleFactors drawCurveGraph(Surface& surface, const Rect& r, const CurveGraphInput& in)
{
    // Push spans lie under everything, the compared attempt under the shown curves, the push peaks
    // over them and the cursor lines last.
    const ScaleFactors s = drawCurveGraphFrame(surface, r, in);
    drawPushSpans(surface, r, in, s);
    drawComparedCurves(surface, r, in, s);
    drawCurves(surface, r, in, s);
    drawPushPeaks(surface, r, in, s);
    drawCurveCursors(surface, r, in, s);
    return s;
}

namespace {

// Both curves of `in` in the given colours, clipped to the plot.
void plotCurvePair(Surface& surface, const Rect& r, const CurveGraphInput& in,
    const ScaleFactors& s, const QColor& y1Color, const QColor& y2Color)
{
    int32_t first = 0;
    int32_t last = 0;
    // When sampleRange finds no samples, this returns before any clip or pen is set.
    if (!sampleRange(in, first, last))
        return;
    const QPen oldPen = surface.pen();
    surface.setLineClip(plotClip(r, std::min(r.left, r.right)));
    // The left curve goes first and the right one over it, so the right curve covers the left
    // where they cross.
    plotCurve(surface, r, in, s, leftCurve(in, s, y1Color), first, last);
    plotCurve(surface, r, in, s, rightCurve(in, s, y2Color), first, last);
    surface.clearLineClip();
    surface.setPen(oldPen);
}

} // namespace

void drawCurves(Surface& surface, const Rect& r, const CurveGraphInput& in, const ScaleFactors& s)
{
    plotCurvePair(surface, r, in, s, kY1Color, kY2Color);
}

CurveGraphInput comparedInput(const CurveGraphInput& in)
{
    // Requires a comparison. Compared sample j lies under shown sample j + shift, so each shown
    // index becomes index - shift: shift 100 turns windowStart 500 into 400, and mapX with that
    // start puts compared sample 400 at the x of shown sample 500. The window keeps its width, so
    // the shown graph's scales still fit.
    const CurveComparison& c = *in.comparison;
    CurveGraphInput compared;
    compared.record = c.record;
    compared.settings = in.settings;
    compared.selectedAttempt = c.attempt;
    compared.y1Quantity = in.y1Quantity;
    compared.y2Quantity = in.y2Quantity;
    compared.windowStart = in.windowStart - c.shift;
    compared.windowEnd = in.windowEnd - c.shift;
    // The last index is also cut to the compared attempt's own last sample; -1 there, for an
    // attempt with no samples, makes sampleRange fail, so nothing is drawn.
    compared.lastIndex = std::min(in.lastIndex - c.shift, comparedLastSample(c));
    compared.cursorLeft = in.cursorLeft - c.shift;
    compared.cursorRight = in.cursorRight - c.shift;
    return compared;
}

void drawComparedCurves(
    Surface& surface, const Rect& r, const CurveGraphInput& in, const ScaleFactors& s)
{
    if (in.comparison)
        plotCurvePair(surface, r, comparedInput(in), s, kY1ComparedColor, kY2ComparedColor);
}

void drawComparedColumns(Surface& surface, const Rect& r, const CurveGraphInput& in,
    const ScaleFactors& s, const std::vector<CurveColumn>& left,
    const std::vector<CurveColumn>& right)
{
    const QPen oldPen = surface.pen();
    surface.setLineClip(plotClip(r, std::min(r.left, r.right)));
    // leftCurve and rightCurve read only the quantities and settings, which comparedInput copies
    // from `in`, so these axes match the ones the columns were made with.
    plotColumns(surface, r, leftCurve(in, s, kY1ComparedColor), left);
    plotColumns(surface, r, rightCurve(in, s, kY2ComparedColor), right);
    surface.clearLineClip();
    surface.setPen(oldPen);
}

void drawCurveCursors(
    Surface& surface, const Rect& r, const CurveGraphInput& in, const ScaleFactors& s)
{
    const QPen oldPen = surface.pen();
    surface.setPen(Surface::solidPen(Qt::black));
    // Both cursors are drawn in black from the top to the bottom of the plot, with the same x
    // mapping as the curves.
    for (const int32_t cursor : { in.cursorLeft, in.cursorRight }) {
        const int x = mapX(r.left, cursor, in.windowStart, s.pixelsPerSample);
        surface.drawLine(x, r.top, x, r.bottom);
    }
    surface.setPen(oldPen);
}

Rect curveCursorLine(
    const Rect& r, int32_t cursor, const CurveGraphInput& in, const ScaleFactors& s)
{
    const int x = mapX(r.left, cursor, in.windowStart, s.pixelsPerSample);
    return { x, r.top, x, r.bottom };
}

void extendCurveGraph(Surface& surface, const Rect& r, const CurveGraphInput& in,
    const ScaleFactors& s, int32_t fromIndex, int32_t toIndex)
{
    // Draws as if lastIndex were toIndex; nothing is drawn when there is no sample after
    // fromIndex.
    CurveGraphInput upTo = in;
    upTo.lastIndex = toIndex;
    int32_t first = 0;
    int32_t last = 0;
    if (!sampleRange(upTo, first, last) || fromIndex >= last)
        return;
    fromIndex = std::max(fromIndex, first);
    // New segments touch only the columns from the last drawn sample on.
    // Every earlier segment that reaches those columns is drawn again there,
    // so the right curve stays above the left one as in a full drawing.
    const int fromX = mapX(r.left, fromIndex, in.windowStart, s.pixelsPerSample);
    // Walks back over samples that map to fromX's column or a later one, then takes one sample
    // more, so the segment entering that column is drawn again. With three samples in a column and
    // fromIndex the middle one, start ends two samples before fromIndex.
    int32_t start = fromIndex;
    while (start > first && mapX(r.left, start - 1, in.windowStart, s.pixelsPerSample) >= fromX)
        --start;
    start = std::max(start - 1, first);

    const QPen oldPen = surface.pen();
    // The clip leaves every pixel left of fromX as it was drawn before. The cursor lines are drawn
    // again after the curves so they stay over the new segments.
    surface.setLineClip(plotClip(r, fromX));
    plotCurve(surface, r, upTo, s, leftCurve(in, s), start, last);
    plotCurve(surface, r, upTo, s, rightCurve(in, s), start, last);
    drawCurveCursors(surface, r, in, s);
    surface.clearLineClip();
    surface.setPen(oldPen);
}

std::vector<CurveColumn> curveGraphColumns(
    const Rect& r, const CurveGraphInput& in, const ScaleFactors& s, bool right)
{
    // An empty list when sampleRange finds nothing; drawCurveColumns then replays it as nothing.
    std::vector<CurveColumn> columns;
    int32_t first = 0;
    int32_t last = 0;
    if (!sampleRange(in, first, last))
        return columns;
    const Curve c = right ? rightCurve(in, s) : leftCurve(in, s);
    CurveSamples samples(*in.record, in.selectedAttempt, c.quantity, c.axis.min, c.axis.max);
    // Room for about one column per pixel of the plot's width, plus two.
    columns.reserve(std::size_t(std::max(r.right - r.left, 0)) + 2);
    scanCurveColumns(samples, first, last, in.windowStart, s.pixelsPerSample,
        [&](const CurveColumn& column) { columns.push_back(column); });
    return columns;
}

void drawCurveColumns(Surface& surface, const Rect& r, const CurveGraphInput& in,
    const ScaleFactors& s, const std::vector<CurveColumn>& left,
    const std::vector<CurveColumn>& right)
{
    // Uses the same clip and curve order as plotCurvePair, so replaying kept columns gives the
    // pixels of drawCurves.
    const QPen oldPen = surface.pen();
    surface.setLineClip(plotClip(r, std::min(r.left, r.right)));
    plotColumns(surface, r, leftCurve(in, s), left);
    plotColumns(surface, r, rightCurve(in, s), right);
    surface.clearLineClip();
    surface.setPen(oldPen);
}

void drawCurvesEverySegment(
    Surface& surface, const Rect& r, const CurveGraphInput& in, const ScaleFactors& s)
{
    int32_t first = 0;
    int32_t last = 0;
    if (!sampleRange(in, first, last))
        return;
    surface.setLineClip(plotClip(r, std::min(r.left, r.right)));
    // Every segment from sample i-1 to sample i is drawn on its own, with points from pointOf;
    // when first == last, no line is drawn.
    for (const Curve& c : { leftCurve(in, s), rightCurve(in, s) }) {
        surface.setPen(Surface::solidPen(c.color));
        QPoint prev = pointOf(r, in, s, c, first);
        for (int32_t i = first + 1; i <= last; ++i) {
            const QPoint next = pointOf(r, in, s, c, i);
            surface.painter().drawLine(prev, next);
            prev = next;
        }
    }
    surface.clearLineClip();
}

} // namespace qv::render
