/*
 * Paints the register's splash logo with QPainter on an RGB32 canvas, then reduces it to an
 * indexed image over a fixed 16-colour palette. Antialiasing is off and every fill is solid, so
 * each pixel is already a palette colour when the image is converted. The magenta left around the
 * card is the colour given to the splash as transparent.
 */
#include "dialogs/LogoBitmap.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace kadrix::dialogs {

namespace {

// The 16 colours of the bitmap.
constexpr QRgb magenta = logoTransparentColor;
constexpr QRgb night = 0xFF14213D;
constexpr QRgb navy = 0xFF1F3A68;
constexpr QRgb steel = 0xFF2E5C9A;
constexpr QRgb sky = 0xFF4F8FD6;
constexpr QRgb ice = 0xFF9FD3F0;
constexpr QRgb frost = 0xFFDDEFFA;
constexpr QRgb white = 0xFFFFFFFF;
constexpr QRgb silver = 0xFFC3CBD6;
constexpr QRgb slate = 0xFF7A8596;
constexpr QRgb black = 0xFF000000;
constexpr QRgb red = 0xFFC8102E;
constexpr QRgb amber = 0xFFF2A900;
constexpr QRgb plate = 0xFFEEF3F8;
constexpr QRgb shadow = 0xFF0B1428;
constexpr QRgb teal = 0xFF1D7F8C;

QFont logoFont(int pixelSize, bool bold)
{
    QFont font;
    // The two families are tried in order; if neither is installed, Qt picks its own.
    font.setFamilies({ QStringLiteral("DejaVu Sans"), QStringLiteral("Nimbus Sans") });
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    // Hard edges: every pixel stays one of the palette's colours.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

void drawSkate(QPainter& p)
{
    // A skate boot over its blade, inside the round emblem.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(navy));
    p.drawPolygon(
        QPolygon({ { 128, 40 }, { 160, 40 }, { 162, 70 }, { 200, 80 }, { 206, 96 }, { 126, 96 } }));
    p.setBrush(QColor(steel));
    p.drawRect(130, 48, 26, 6);
    p.drawRect(130, 60, 26, 6);
    p.setBrush(QColor(slate));
    p.drawRect(136, 96, 6, 10);
    p.drawRect(188, 96, 6, 10);
    p.setBrush(QColor(silver));
    p.drawRoundedRect(116, 106, 100, 6, 3, 3);
    p.setBrush(QColor(amber));
    p.drawRect(118, 84, 6, 6);
}

} // namespace

QImage logoBitmap()
{
    QImage canvas(329, 269, QImage::Format_RGB32);
    // Magenta stays in every pixel that no shape covers, including the corners outside the rounded
    // card.
    canvas.fill(magenta);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);

    // The card, and the emblem rising out of its top edge.
    p.setBrush(QColor(shadow));
    // Each shape is drawn first in shadow and then 4 pixels smaller in night, which leaves a
    // 4-pixel shadow border: the card spans 2 to 327 against 6 to 323, and the emblem has radius
    // 72 against 68.
    p.drawRoundedRect(2, 52, 325, 215, 26, 26);
    p.drawEllipse(QPoint(164, 76), 72, 72);
    p.setBrush(QColor(night));
    p.drawRoundedRect(6, 56, 317, 207, 22, 22);
    p.drawEllipse(QPoint(164, 76), 68, 68);
    p.setBrush(QColor(ice));
    // The radii 68, 60 and 54 leave an 8-pixel night ring and a 6-pixel ice ring around the white
    // disc that the skate stands on.
    p.drawEllipse(QPoint(164, 76), 60, 60);
    p.setBrush(QColor(white));
    p.drawEllipse(QPoint(164, 76), 54, 54);
    drawSkate(p);

    // Speed lines on the ice.
    p.setBrush(QColor(teal));
    p.drawRect(24, 92, 70, 5);
    p.drawRect(236, 92, 70, 5);
    p.setBrush(QColor(sky));
    p.drawRect(40, 104, 54, 4);
    p.drawRect(236, 104, 54, 4);

    p.setPen(QColor(white));
    p.setFont(logoFont(46, true));
    p.drawText(QRect(6, 144, 317, 52), Qt::AlignCenter, QStringLiteral("kadrix"));
    p.setPen(QColor(ice));
    p.setFont(logoFont(14, false));
    p.drawText(
        QRect(6, 192, 317, 20), Qt::AlignCenter, QStringLiteral("register of tested subjects"));

    // The strip the status text is written on.
    p.setPen(QColor(frost));
    p.setBrush(QColor(plate));
    // With the 1-pixel pen, the outline covers width + 1 by height + 1 pixels, so the strip fills
    // 300 x 30 from (10, 220), the same rectangle the splash text is given.
    p.drawRect(10, 220, 299, 29);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(red));
    p.drawRect(10, 254, 300, 2);
    p.end();

    const QList<QRgb> palette { magenta, night, navy, steel, sky, ice, frost, white, silver, slate,
        black, red, amber, plate, shadow, teal };
    // The thresholded conversion maps each pixel to its closest palette entry without dithering.
    return canvas.convertToFormat(
        QImage::Format_Indexed8, palette, Qt::ThresholdDither | Qt::AvoidDither);
}

} // namespace kadrix::dialogs
