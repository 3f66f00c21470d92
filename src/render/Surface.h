#pragma once

#include "Geometry.h"

#include <QColor>
#include <QFont>
#include <QPen>
#include <QTransform>

class QPainter;
class QString;

namespace qv::render {

// Where a drawing routine draws: a QPainter on the window, an image, a
// printer or a PDF. On screen one logical unit is one pixel, y downward. On
// paper one logical unit is 0.1 mm, x to the right and y upward from the
// top-left corner of the printable area, so the page content has y <= 0.
class Surface {
public:
    static Surface screen(QPainter& painter);
    // `devicePixelsPerMm`: the device's resolution; the page origin is the
    // device origin.
    static Surface paper(QPainter& painter, double devicePixelsPerMm);

    bool isPrinting() const { return printing_; }
    QPainter& painter() { return painter_; }

    // Pens are given in logical units (width 1 is one pixel on screen and
    // 0.1 mm on paper).
    QPen pen() const { return pen_; }
    void setPen(const QPen& pen);
    static QPen solidPen(const QColor& color);

    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& color) { textColor_ = color; }

    void drawLine(int x1, int y1, int x2, int y2);
    // Outline with the current pen, white inside.
    void drawRect(const Rect& rect);
    // One line of text aligned in its box and clipped to it.
    void drawText(const Rect& box, int alignment, const QString& text);
    // Text whose "\n" starts a new line, aligned in its box and clipped to it.
    void drawTextLines(const Rect& box, int alignment, const QString& text);
    // Ellipse inside the box (right and bottom edges outside, as a rectangle
    // is drawn), outlined with the current pen, white inside.
    void drawEllipse(const Rect& box);
    // The lowest logical y the device shows (paper: the printable area's
    // bottom edge, below zero).
    int deviceBottom() const;

    // Limits line drawing to the given logical rectangle (both edges
    // included); clipping leaves the pixels of what is drawn unchanged.
    void setLineClip(const Rect& rect);
    void clearLineClip();

private:
    Surface(QPainter& painter, bool printing, const QTransform& toDevice, const QFont& font);
    void drawClippedText(const Rect& box, int flags, const QString& text);

    QPainter& painter_;
    bool printing_;
    QTransform toDevice_;
    QFont font_;
    QPen pen_;
    QColor textColor_ = Qt::black;
};

} // namespace qv::render
