/*
 * Paints the curve graph view from two kept images. frame_ holds the header, the panel frames and
 * the axes, and graph_ is a copy of it with the push marks and the compared and shown curves drawn
 * over it. Each paint compares keys of what the images show with the input and rebuilds only what
 * changed. It then copies the exposed rectangles of graph_ and draws the readout texts and cursor
 * lines, which change with every cursor step, straight onto the painter. keepFrame must run before
 * the column keeps, because it sets the scales_ they use.
 */
#include "CurveGraphScreen.h"

#include "ComparedReadouts.h"
#include "CursorReadouts.h"
#include "PushMarkers.h"

#include <QPainter>

#include <utility>

namespace qv::render {

namespace {

CursorReadoutInput readoutInput(const CurveGraphInput& in)
{
    // The readout panel reads the same record, attempt, quantities and cursors as the graph.
    return { in.record, in.selectedAttempt, in.y1Quantity, in.y2Quantity, in.cursorLeft,
        in.cursorRight };
}

// Where a panel's readout texts may draw: their rows begin 5 pixels above it.
QRect textArea(const Rect& p)
{
    return QRect(QPoint(p.left, p.top - 5), QPoint(p.right, p.bottom));
}

QRect widgetRect(const Rect& r)
{
    // A QRect built from two corners includes both, so it covers the pixels from the Rect's left
    // edge to its right edge inclusive.
    return QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom));
}

QImage whiteImage(QSize size, qreal pixelRatio)
{
    // Sized in device pixels, with the ratio set so that painting in view coordinates fills it; a
    // 400x300 view at ratio 2 gives an 800x600 image.
    QImage image(size * pixelRatio, QImage::Format_RGB32);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::white);
    return image;
}

} // namespace

ScaleFactors CurveGraphScreen::paint(QPainter& painter, QSize size, const ViewLayout& layout,
    const CurveGraphInput& in, const std::optional<HeaderStripInput>& header,
    const QRegion& exposed)
{
    // Without a device, the ratio is 1.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    const Rect plot = layout.curvePlot();
    // Everything the frame image depends on; any difference rebuilds the frame and its scales.
    const FrameKey key { size, layout, ratio, header, in.y1Quantity, in.y2Quantity,
        axisOf(*in.settings, in.y1Quantity), axisOf(*in.settings, in.y2Quantity), in.windowStart,
        in.windowEnd, in.comparison.has_value() };
    bool changed = keepFrame(key, in);
    // Each keep call comes before `|| changed`, so every cache is brought up to date even after a
    // change has been found.
    changed = keepColumns(left_, plot, in, scales_, false) || changed;
    changed = keepColumns(right_, plot, in, scales_, true) || changed;
    changed = keepComparedColumns(comparedLeft_, plot, in, scales_, false) || changed;
    changed = keepComparedColumns(comparedRight_, plot, in, scales_, true) || changed;
    std::optional<MarksKey> marks = marksKey(in);
    // The push marks have no image of their own; a new baseline or new spans only force graph_ to
    // be rebuilt.
    if (marks != marks_) {
        marks_ = std::move(marks);
        changed = true;
    }
    if (changed) {
        // graph_ is rebuilt from the frame in drawCurveGraph's order, without the cursors, and
        // from the kept columns instead of a new scan.
        graph_ = frame_.copy();
        QPainter onGraph(&graph_);
        auto surface = Surface::screen(onGraph);
        drawPushSpans(surface, plot, in, scales_);
        if (in.comparison)
            drawComparedColumns(
                surface, plot, in, scales_, comparedLeft_.columns, comparedRight_.columns);
        drawCurveColumns(surface, plot, in, scales_, left_.columns, right_.columns);
        drawPushPeaks(surface, plot, in, scales_);
    }

    // rectangle by rectangle: a cursor step exposes a panel and two lines.
    // Under one rectangle's clip the copy goes row by row; under the view's
    // many-rectangle clip it goes span by span, tall lines on other threads
    // (render_curve_graph_bench cursorStep; render_curve_graph_screen_test).
    for (const QRect& r : exposed) {
        painter.save();
        painter.setClipRect(r, Qt::IntersectClip);
        // The source rectangle is in graph_'s device pixels, so the view rectangle is scaled by
        // the pixel ratio.
        painter.drawImage(r.topLeft(), graph_,
            QRectF(QPointF(r.topLeft()) * key.pixelRatio, QSizeF(r.size()) * key.pixelRatio));
        painter.restore();
    }
    // The readout texts and the frame's labels never share a pixel, so the
    // texts may come after the curves.
    auto surface = Surface::screen(painter);
    const CursorReadoutInput readouts = readoutInput(in);
    const Rect panelRect = layout.readoutPanel();
    const Rect comparedRect = layout.comparedReadout();
    // A panel's texts are drawn only where their area is exposed, and the kept sums are fetched
    // only when some panel draws.
    const bool panel = exposed.intersects(textArea(panelRect));
    const bool comparedPanel = in.comparison && exposed.intersects(textArea(comparedRect));
    if (panel || comparedPanel) {
        const ReadoutSums sums = sums_.sums(readouts);
        if (panel)
            drawReadoutTexts(surface, panelRect, readouts, sums);
        if (comparedPanel) {
            const ComparedReadoutInput compared { readouts, *in.comparison };
            drawComparedReadoutTexts(
                surface, comparedRect, compared, sums, comparedSums_.sums(comparedRange(compared)));
        }
    }
    // The cursor lines go last on every paint, over the copied image and the texts.
    drawCurveCursors(surface, plot, in, scales_);
    return scales_;
}

QRegion CurveGraphScreen::cursorStepRegion(const ViewLayout& layout, const CurveGraphInput& in,
    const ScaleFactors& s, int32_t oldLeft, int32_t oldRight)
{
    // The whole readout panel is included, since any cursor move changes its texts.
    QRegion region(widgetRect(layout.readoutPanel()));
    if (in.comparison)
        region += widgetRect(layout.comparedReadout());
    for (const int32_t cursor : { oldLeft, oldRight, in.cursorLeft, in.cursorRight }) {
        const Rect line = curveCursorLine(layout.curvePlot(), cursor, in, s);
        region
            += QRect(QPoint(line.left - 1, line.top - 1), QPoint(line.right + 1, line.bottom + 1));
    }
    return region;
}

std::optional<CurveGraphScreen::MarksKey> CurveGraphScreen::marksKey(const CurveGraphInput& in)
{
    // Without pushes there is no key; that differs from any key with pushes, so graph_ is rebuilt
    // when pushes appear or go.
    if (!in.pushes)
        return std::nullopt;
    MarksKey key { in.pushes->baseline, {} };
    key.spans.reserve(in.pushes->pushes.size());
    for (const analysis::Push& push : in.pushes->pushes)
        key.spans.push_back(push.span);
    return key;
}

bool CurveGraphScreen::keepFrame(const FrameKey& key, const CurveGraphInput& in)
{
    // With an equal key, the kept frame and scales_ stay as they are.
    if (frameKey_ == key)
        return false;
    frame_ = whiteImage(key.size, key.pixelRatio);
    QPainter painter(&frame_);
    auto surface = Surface::screen(painter);
    const ViewLayout& layout = key.layout;
    if (key.header)
        drawHeaderStrip(surface, layout.headerStrip(), *key.header);
    surface.drawRect(layout.readoutPanel());
    if (key.compared)
        surface.drawRect(layout.comparedReadout());
    // These scales are kept for all drawing until the frame changes.
    scales_ = drawCurveGraphFrame(surface, layout.curvePlot(), in);
    frameKey_ = key;
    return true;
}

bool CurveGraphScreen::keepColumns(KeptColumns& kept, const Rect& plot, const CurveGraphInput& in,
    const ScaleFactors& scales, bool right)
{
    const int32_t quantity = right ? in.y2Quantity : in.y1Quantity;
    // The key holds the attempt's samples, the axis, the window, lastIndex and the plot, from
    // which this curve's scales also follow. Each new sample of a running test changes lastIndex
    // and so rebuilds the columns.
    const ColumnsKey key { AttemptSamplesKey::of(in.record, in.selectedAttempt), quantity,
        axisOf(*in.settings, quantity), in.windowStart, in.windowEnd, in.lastIndex, plot };
    if (kept.key == key)
        return false;
    kept.columns = curveGraphColumns(plot, in, scales, right);
    kept.key = key;
    return true;
}

bool CurveGraphScreen::keepComparedColumns(KeptColumns& kept, const Rect& plot,
    const CurveGraphInput& in, const ScaleFactors& scales, bool right)
{
    // Compared columns come from comparedInput. Without a comparison, the kept columns are dropped
    // once, and that drop counts as a change so graph_ loses the compared curves.
    if (in.comparison)
        return keepColumns(kept, plot, comparedInput(in), scales, right);
    if (!kept.key)
        return false;
    kept = {};
    return true;
}

} // namespace qv::render
