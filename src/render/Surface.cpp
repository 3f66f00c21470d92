/*
 * Implements Surface over a QPainter. A world transform set once maps logical units to the device:
 * identity on screen, and 0.1 mm with y flipped on paper. Lines, rectangles and ellipses go
 * through that transform. Text is drawn in device coordinates with the transform reset, so glyphs
 * stay upright and keep the chosen font's pixel size. The pen and text color are kept in members,
 * so callers can read them and restore them after drawing.
 */
#include "Surface.h"

#include <QPainter>
#include <QRectF>
#include <QString>

namespace qv::render {

namespace {

// The program's one text font: a common sans face at a size that fits
// the text boxes, 15 to 20 units high on screen and 40 on paper.
QFont screenFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    return font;
}

QFont paperFont(double devicePixelsPerMm)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // 2.8 mm in device pixels, at least 1; at 11.81 pixels per mm that is 33 pixels.
    font.setPixelSize(std::max(1, static_cast<int>(2.8 * devicePixelsPerMm)));
    return font;
}

} // namespace

Surface::Surface(QPainter& painter, bool printing, const QTransform& toDevice, const QFont& font)
    : painter_(painter)
    , printing_(printing)
    , toDevice_(toDevice)
    , font_(font)
{
    // Set once here; every later shape is drawn through this transform.
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setWorldTransform(toDevice_);
    setPen(solidPen(Qt::black));
}

Surface Surface::screen(QPainter& painter)
{
    return Surface(painter, false, QTransform(), screenFont());
}

Surface Surface::paper(QPainter& painter, double devicePixelsPerMm)
{
    // Divided by 10 because a logical unit is 0.1 mm, and the negative y scale makes y grow
    // upward. At 11.81 pixels per mm, logical (1000, -500) lands on device (1181, 590.5).
    const double scale = devicePixelsPerMm / 10.0;
    return Surface(
        painter, true, QTransform::fromScale(scale, -scale), paperFont(devicePixelsPerMm));
}

QPen Surface::solidPen(const QColor& color)
{
    QPen pen(color);
    pen.setWidth(1);
    pen.setStyle(Qt::SolidLine);
    return pen;
}

void Surface::setPen(const QPen& pen)
{
    // Kept so that pen() can hand it back to callers that restore it later.
    pen_ = pen;
    painter_.setPen(pen_);
}

void Surface::drawLine(int x1, int y1, int x2, int y2)
{
    painter_.drawLine(x1, y1, x2, y2);
}

void Surface::drawRect(const Rect& rect)
{
    // The save/restore pair keeps the white brush from carrying over into later fills.
    painter_.save();
    painter_.setBrush(Qt::white);
    // Normalized because paper rectangles have a numerically larger top than bottom.
    const QRect r
        = QRect(QPoint(rect.left, rect.top), QPoint(rect.right, rect.bottom)).normalized();
    // The outline covers left..right-1 and top..bottom-1, as a rectangle of
    // the window system does; a 1-unit pen paints one unit more than the size.
    painter_.drawRect(QRect(r.left(), r.top(), r.width() - 2, r.height() - 2));
    painter_.restore();
}

void Surface::drawText(const Rect& box, int alignment, const QString& text)
{
    drawClippedText(box, alignment | Qt::TextSingleLine, text);
}

void Surface::drawTextLines(const Rect& box, int alignment, const QString& text)
{
    drawClippedText(box, alignment, text);
}

void Surface::drawClippedText(const Rect& box, int flags, const QString& text)
{
    const QRectF logical
        = QRectF(QPointF(box.left, box.top), QPointF(box.right, box.bottom)).normalized();
    const QRectF device = toDevice_.mapRect(logical);
    painter_.save();
    // The box is mapped to device coordinates first. The transform is then reset so the flipped
    // paper scale neither mirrors the text nor rescales the font.
    painter_.resetTransform();
    painter_.setFont(font_);
    painter_.setPen(textColor_);
    // Intersected with any line clip already set, so the text stays inside both.
    painter_.setClipRect(device, Qt::IntersectClip);
    painter_.drawText(device, flags, text);
    painter_.restore();
}

void Surface::drawEllipse(const Rect& box)
{
    painter_.save();
    painter_.setBrush(Qt::white);
    const QRect r = QRect(QPoint(box.left, box.top), QPoint(box.right, box.bottom)).normalized();
    // A box from 0 to 10 normalizes to width 11 and is drawn with width 9.
    painter_.drawEllipse(QRect(r.left(), r.top(), r.width() - 2, r.height() - 2));
    painter_.restore();
}

int Surface::deviceBottom() const
{
    const QPaintDevice* device = painter_.device();
    // Without a device there is nothing shown, so 0 is returned.
    if (!device)
        return 0;
    // The device's bottom-left corner mapped back to logical units. At 11.81 pixels per mm, a page
    // 3300 pixels high gives about -2794, truncated toward zero.
    const QPointF corner = toDevice_.inverted().map(QPointF(0, device->height()));
    return static_cast<int>(corner.y());
}

void Surface::setLineClip(const Rect& rect)
{
    const QRect r
        = QRect(QPoint(rect.left, rect.top), QPoint(rect.right, rect.bottom)).normalized();
    // ReplaceClip drops any earlier clip. The rectangle is in logical units and is mapped by the
    // world transform.
    painter_.setClipRect(r, Qt::ReplaceClip);
}

void Surface::clearLineClip()
{
    painter_.setClipping(false);
}

} // namespace qv::render
