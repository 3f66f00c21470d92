#include "CurveGraphScreen.h"

#include "CursorReadouts.h"

#include <QPainter>

#include <cstring>

namespace qv::render {

namespace {

CursorReadoutInput readoutInput(const CurveGraphInput& in)
{
    return { in.record, in.selectedAttempt, in.y1Quantity, in.y2Quantity, in.cursorLeft,
        in.cursorRight };
}

QImage whiteImage(QSize size, qreal pixelRatio)
{
    QImage image(size * pixelRatio, QImage::Format_RGB32);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::white);
    return image;
}

} // namespace

ScaleFactors CurveGraphScreen::paint(QPainter& painter, QSize size, const CurveGraphInput& in,
    const std::optional<HeaderStripInput>& header, const QRegion& exposed)
{
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    const FrameKey key { size, ratio, header, in.y1Quantity, in.y2Quantity,
        axisOf(*in.settings, in.y1Quantity), axisOf(*in.settings, in.y2Quantity), in.windowStart,
        in.windowEnd };
    bool changed = keepFrame(key, in);
    changed = keepColumns(left_, in, scales_, false) || changed;
    changed = keepColumns(right_, in, scales_, true) || changed;
    if (changed) {
        graph_ = frame_.copy();
        QPainter onGraph(&graph_);
        auto surface = Surface::screen(onGraph);
        drawCurveColumns(surface, kCurvePlotRect, in, scales_, left_.columns, right_.columns);
    }

    // The readout texts and the frame's labels never share a pixel, so the
    // texts may come after the curves. They are drawn onto a copy of their
    // area, not straight onto a painter clipped to a cursor step's region,
    // which costs twice as much (render_curve_graph_bench cursorStep; the
    // pixels are those of render_curve_graph_screen_test's plain drawing).
    const QRect texts = readoutTextArea();
    const CursorReadoutInput readouts = readoutInput(in);
    copyArea(texts, key.pixelRatio);
    {
        QPainter onTexts(&texts_);
        auto surface = Surface::screen(onTexts);
        const Rect& p = kReadoutPanelRect;
        drawReadoutTexts(surface,
            { p.left - texts.left(), p.top - texts.top(), p.right - texts.left(),
                p.bottom - texts.top() },
            readouts, sums_.sums(readouts));
    }
    // rectangle by rectangle: a cursor step exposes a panel and two lines
    for (const QRect& r : exposed.subtracted(texts))
        painter.drawImage(r.topLeft(), graph_,
            QRectF(QPointF(r.topLeft()) * key.pixelRatio, QSizeF(r.size()) * key.pixelRatio));
    painter.drawImage(texts.topLeft(), texts_);
    auto surface = Surface::screen(painter);
    drawCurveCursors(surface, kCurvePlotRect, in, scales_);
    return scales_;
}

QRect CurveGraphScreen::readoutTextArea()
{
    // the text rows begin 5 pixels above the panel
    const Rect& p = kReadoutPanelRect;
    return QRect(QPoint(p.left, p.top - 5), QPoint(p.right, p.bottom));
}

void CurveGraphScreen::copyArea(const QRect& area, qreal pixelRatio)
{
    const QRect from
        = QRectF(QPointF(area.topLeft()) * pixelRatio, QSizeF(area.size()) * pixelRatio)
              .toAlignedRect()
              .intersected(graph_.rect());
    if (texts_.size() != from.size()) {
        texts_ = QImage(from.size(), QImage::Format_RGB32);
        texts_.setDevicePixelRatio(pixelRatio);
    }
    for (int y = 0; y < from.height(); ++y)
        std::memcpy(texts_.scanLine(y),
            reinterpret_cast<const QRgb*>(graph_.constScanLine(from.top() + y)) + from.left(),
            std::size_t(from.width()) * sizeof(QRgb));
}

bool CurveGraphScreen::keepFrame(const FrameKey& key, const CurveGraphInput& in)
{
    if (frameKey_ == key)
        return false;
    frame_ = whiteImage(key.size, key.pixelRatio);
    QPainter painter(&frame_);
    auto surface = Surface::screen(painter);
    if (key.header)
        drawHeaderStrip(surface, kHeaderStripRect, *key.header);
    surface.drawRect(kReadoutPanelRect);
    scales_ = drawCurveGraphFrame(surface, kCurvePlotRect, in);
    frameKey_ = key;
    return true;
}

bool CurveGraphScreen::keepColumns(
    KeptColumns& kept, const CurveGraphInput& in, const ScaleFactors& scales, bool right)
{
    const int32_t quantity = right ? in.y2Quantity : in.y1Quantity;
    const ColumnsKey key { in.record, in.record ? in.record->generation : 0,
        in.record ? in.record->testCalibration : core::CalibrationSet {}, in.selectedAttempt,
        quantity, axisOf(*in.settings, quantity), in.windowStart, in.windowEnd, in.lastIndex,
        kCurvePlotRect.right - kCurvePlotRect.left };
    if (kept.key == key)
        return false;
    kept.columns = curveGraphColumns(kCurvePlotRect, in, scales, right);
    kept.key = key;
    return true;
}

} // namespace qv::render
