/*
 * Draws the diagnose graph: a frame open at the top, a speed axis along the bottom, a power axis
 * on the left and a force axis on the right, then one circle per attempt and series, joined to the
 * previous attempt's circle. layoutFor picks screen or paper offsets, drawSideAxis draws each
 * vertical axis in its series' colour, and limited keeps every point inside the plot. Pen and text
 * colour are restored before the scale factors are returned.
 */
#include "DiagnoseGraph.h"

#include "AxisMath.h"
#include "GraphStyle.h"
#include "TextFormat.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qv::render {

namespace {

// Tick lengths and text boxes that differ between screen and paper.
struct DiagnoseLayout {
    // Offsets from the axis line; on paper y grows upward, so offsets that go down are negative
    // there.
    int bottomTick, labelTop, labelBottom, labelHalf, titleTop, titleBottom;
    int sideTick, leftLabelFar, leftLabelNear, rightLabelNear, rightLabelFar, sideLabelHalf;
    int circle;
    Rect leftTitle, rightTitle;
};

// Paper units are 0.1 mm, so paper values are roughly ten times the screen pixel values, with the
// vertical signs flipped.
DiagnoseLayout layoutFor(bool paper, const Rect& r)
{
    if (paper)
        return { -20, -20, -60, 200, -80, -120, 15, -100, -20, 20, 200, -20, 20,
            { r.left - 200, r.top + 60, r.left + 200, r.top + 20 },
            { r.right - 200, r.top + 60, r.right + 200, r.top + 20 } };
    return { 3, 3, 18, 20, 18, 33, 3, -40, -5, 5, 40, 10, 5,
        { r.left - 30, r.top - 25, r.left + 30, r.top - 10 },
        { r.right - 30, r.top - 25, r.right + 30, r.top - 10 } };
}

// origin + trunc(offset), limited to the band between `a` and `b`; worked in
// double so a value far off the axis (or not a number) cannot overflow.
int limited(int origin, double offset, int a, int b)
{
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    // Example: origin 60, offset 700.6, band 60..680 gives v = 760, which is cut to 680.
    const double v = origin + std::trunc(offset);
    // The negated test also catches NaN, since every comparison with NaN is false; NaN is not
    // above hi, so it lands on lo.
    if (!(v >= lo))
        return static_cast<int>(v > hi ? hi : lo);
    return static_cast<int>(std::min(v, hi));
}

struct Series {
    Axis axis;
    double factor;
    std::size_t field; // index into AttemptResult
    QColor color;
};

// Ticks point outward: left of the left edge, right of the right edge. Labels are aligned toward
// the axis line.
void drawSideAxis(Surface& surface, const Rect& r, const Series& s, bool left,
    const DiagnoseLayout& l, const QString& title)
{
    surface.setTextColor(s.color);
    surface.setPen(Surface::solidPen(s.color));
    const int edge = left ? r.left : r.right;
    const int out = left ? -l.sideTick : l.sideTick;
    // The step from the settings goes through sideAxisStep before ticks are placed.
    const int32_t step = sideAxisStep(s.axis.min, s.axis.max, s.axis.step);
    for (const int64_t v : tickValues(s.axis.min, s.axis.max, step)) {
        // Each tick value is placed with the same factor the data points use, so the ticks line up
        // with the circles.
        const int y = mapY(r.bottom, static_cast<double>(v), s.axis.min, s.factor);
        surface.drawLine(edge, y, edge + out, y);
        const Rect box = left ? Rect { edge + l.leftLabelFar, y - l.sideLabelHalf,
            edge + l.leftLabelNear, y + l.sideLabelHalf }
                              : Rect { edge + l.rightLabelNear, y - l.sideLabelHalf,
                                    edge + l.rightLabelFar, y + l.sideLabelHalf };
        surface.drawText(
            box, (left ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, integerText(v));
    }
    surface.drawText(left ? l.leftTitle : l.rightTitle, Qt::AlignCenter, title);
}

} // namespace

ScaleFactors drawDiagnoseGraph(Surface& surface, const Rect& r, const core::GraphSettings& settings,
    std::span<const core::AttemptResult> results)
{
    const QPen oldPen = surface.pen();
    const QColor oldText = surface.textColor();
    surface.setPen(Surface::solidPen(Qt::black));

    // copies: the drawing works on its own values
    const std::vector<core::AttemptResult> values(results.begin(), results.end());
    const Axis speed = axisOf(settings, core::Speed);
    // The field numbers pick each series' value out of an AttemptResult; the factors stay 0 until
    // the scale factors below are known.
    const Series power { axisOf(settings, core::Power), 0.0, 2, kY2Color };
    const Series force { axisOf(settings, core::Force), 0.0, 0, kY1Color };

    ScaleFactors s;
    s.pixelsPerSample = scaleFactor(r.right - r.left, speed.min, speed.max);
    // The Y1 factor is worked out on the power axis and the Y2 factor on the force axis, and these
    // are the values returned to the caller.
    s.pixelsPerY1Unit = scaleFactor(r.bottom - r.top, power.axis.min, power.axis.max);
    s.pixelsPerY2Unit = scaleFactor(r.bottom - r.top, force.axis.min, force.axis.max);
    Series left = power;
    left.factor = s.pixelsPerY1Unit;
    Series right = force;
    right.factor = s.pixelsPerY2Unit;
    const DiagnoseLayout l = layoutFor(surface.isPrinting(), r);

    // Only left, bottom and right are drawn; the top stays open.
    surface.drawLine(r.left, r.top, r.left, r.bottom);
    surface.drawLine(r.left, r.bottom, r.right, r.bottom);
    surface.drawLine(r.right, r.bottom, r.right, r.top);

    const int32_t speedStep = sideAxisStep(speed.min, speed.max, speed.step);
    for (const int64_t v : tickValues(speed.min, speed.max, speedStep)) {
        // Each tick uses the speed value itself as the x value, measured from speed.min.
        const int x = mapX(r.left, v, speed.min, s.pixelsPerSample);
        surface.drawLine(x, r.bottom, x, r.bottom + l.bottomTick);
        surface.drawText(
            { x - l.labelHalf, r.bottom + l.labelTop, x + l.labelHalf, r.bottom + l.labelBottom },
            Qt::AlignCenter, integerText(v));
    }
    surface.drawText({ r.left, r.bottom + l.titleTop, r.right, r.bottom + l.titleBottom },
        Qt::AlignCenter, QStringLiteral("Speed (km/h)"));
    drawSideAxis(surface, r, left, true, l, QStringLiteral("P (W)"));
    drawSideAxis(surface, r, right, false, l, quantityTitle(core::Force));

    auto pointOf = [&](const core::AttemptResult& a, const Series& series) {
        // Field 1 is the x value, taken against the speed axis.
        const int x
            = limited(r.left, (a[1] - double(speed.min)) * s.pixelsPerSample, r.left, r.right);
        // The offset is negated so that values above the axis minimum move from r.bottom toward
        // r.top; limited accepts the band in either order, which also covers paper, where top >
        // bottom.
        const int y = limited(r.bottom,
            -(a[series.field] - double(series.axis.min)) * series.factor, r.top, r.bottom);
        return QPoint(x, y);
    };
    const int c = l.circle;
    for (std::size_t i = 0; i < values.size(); ++i) {
        for (const Series* series : { &left, &right }) {
            // The pen is set for each series in turn, so every circle and joining line takes its
            // series' colour.
            surface.setPen(Surface::solidPen(series->color));
            const QPoint p = pointOf(values[i], *series);
            surface.drawEllipse({ p.x() - c, p.y() - c, p.x() + c, p.y() + c });
            // The first attempt only gets circles; each later attempt is joined to the one before
            // it, whose point is computed again.
            if (i > 0) {
                const QPoint previous = pointOf(values[i - 1], *series);
                surface.drawLine(previous.x(), previous.y(), p.x(), p.y());
            }
        }
    }

    surface.setTextColor(oldText);
    surface.setPen(oldPen);
    return s;
}

} // namespace qv::render
