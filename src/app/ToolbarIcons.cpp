#include "ToolbarIcons.h"

#include "CommandIds.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace qv::app {

namespace {

constexpr int kWidth = 19;
constexpr int kHeight = 17;
constexpr qreal kScale = 2.0;

const QColor kInk(40, 40, 40);

void axes(QPainter& p)
{
    p.setPen(QPen(kInk, 1.2));
    p.drawLine(QPointF(2.5, 1.5), QPointF(2.5, 15.5));
    p.drawLine(QPointF(2.5, 15.5), QPointF(17.5, 15.5));
}

void drawFolder(QPainter& p)
{
    p.setPen(QPen(QColor(140, 100, 20), 1));
    p.setBrush(QColor(240, 200, 80));
    p.drawRect(QRectF(1.5, 4.5, 16, 10));
    p.drawRect(QRectF(1.5, 2.5, 6, 2));
}

void drawDisk(QPainter& p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(60, 90, 170));
    p.drawRect(QRectF(2.5, 1.5, 14, 14));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5.5, 1.5, 8, 5));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(4.5, 9.5, 10, 6));
}

void drawPrinter(QPainter& p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5.5, 1.5, 8, 5));
    p.setBrush(QColor(170, 170, 170));
    p.drawRect(QRectF(1.5, 6.5, 16, 6));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5.5, 10.5, 8, 5));
}

void drawPerson(QPainter& p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(230, 180, 140));
    p.drawEllipse(QRectF(6.5, 1.5, 6, 6));
    p.setBrush(QColor(60, 120, 200));
    QPainterPath body;
    body.moveTo(3.5, 15.5);
    body.quadTo(9.5, 5.5, 15.5, 15.5);
    body.closeSubpath();
    p.drawPath(body);
}

// dots over the season, the best days joined
void drawHistory(QPainter& p)
{
    axes(p);
    p.setPen(QPen(QColor(0, 0, 255), 1.2));
    const QPointF best[] = { { 5, 11 }, { 9, 8 }, { 13, 9 }, { 16.5, 4 } };
    p.drawPolyline(best, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 255));
    for (QPointF c : best)
        p.drawEllipse(c, 1.3, 1.3);
    p.setBrush(QColor(120, 120, 120));
    for (QPointF c : { QPointF(5, 13.5), QPointF(9, 11), QPointF(13, 12.5), QPointF(16.5, 7) })
        p.drawEllipse(c, 1.1, 1.1);
}

void drawPerform(QPainter& p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(150, 150, 150));
    p.drawRect(QRectF(1.5, 12.5, 16, 3)); // the treadmill's plate
    p.setBrush(QColor(40, 160, 60));
    QPolygonF play;
    play << QPointF(6.5, 1.5) << QPointF(14.5, 6.5) << QPointF(6.5, 11.5);
    p.drawPolygon(play);
}

void drawCheck(QPainter& p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(1.5, 1.5, 16, 16));
    p.setPen(QPen(QColor(200, 0, 0), 1.6));
    p.drawLine(QPointF(9.5, 9.5), QPointF(14, 5));
    p.setPen(QPen(kInk, 1));
    for (int k = 0; k < 5; ++k) {
        const qreal a = 3.1416 * (0.15 + 0.175 * k);
        p.drawLine(QPointF(9.5 - 6.5 * std::cos(a), 9.5 - 6.5 * std::sin(a)),
            QPointF(9.5 - 5 * std::cos(a), 9.5 - 5 * std::sin(a)));
    }
}

void drawDigits(QPainter& p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 1.5, 16, 14));
    for (qreal y : { 5.5, 9.5, 13.5 })
        p.drawLine(QPointF(3.5, y), QPointF(15.5, y));
    p.setPen(QPen(QColor(0, 0, 255), 1));
    p.drawLine(QPointF(9.5, 2.5), QPointF(9.5, 14.5));
}

void drawCurves(QPainter& p)
{
    axes(p);
    QPainterPath blue;
    blue.moveTo(3, 13);
    blue.cubicTo(6, 0, 9, 0, 11, 9);
    blue.cubicTo(13, 15, 15, 4, 17.5, 5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 255), 1.3));
    p.drawPath(blue);
    p.setPen(QPen(QColor(255, 0, 0), 1.3));
    p.drawLine(QPointF(3, 9.5), QPointF(17.5, 7.5));
}

void drawDiagnose(QPainter& p)
{
    axes(p);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 255));
    for (QPointF c : { QPointF(6, 12), QPointF(9, 9), QPointF(12, 7), QPointF(15, 4) })
        p.drawEllipse(c, 1.4, 1.4);
    p.setBrush(QColor(255, 0, 0));
    for (QPointF c : { QPointF(6, 6), QPointF(9, 7.5), QPointF(12, 10), QPointF(15, 11) })
        p.drawEllipse(c, 1.4, 1.4);
}

void drawSummary(QPainter& p)
{
    axes(p);
    p.setPen(QPen(kInk, 0.8));
    p.setBrush(QColor(90, 150, 220));
    const qreal heights[] = { 7, 11, 9, 12 };
    for (int k = 0; k < 4; ++k)
        p.drawRect(QRectF(4.5 + k * 3.3, 15.5 - heights[k], 2.4, heights[k]));
}

void drawGraphSetup(QPainter& p)
{
    axes(p);
    p.setPen(QPen(kInk, 1));
    for (int k = 0; k < 5; ++k) {
        p.drawLine(QPointF(0.5, 3.5 + 3 * k), QPointF(2.5, 3.5 + 3 * k));
        p.drawLine(QPointF(5.5 + 3 * k, 15.5), QPointF(5.5 + 3 * k, 16.8));
    }
    p.setPen(QPen(QColor(0, 0, 255), 1.2));
    p.drawLine(QPointF(7, 5), QPointF(16, 5));
    p.drawLine(QPointF(7, 5), QPointF(9, 3));
    p.drawLine(QPointF(7, 5), QPointF(9, 7));
}

void drawWeight(QPainter& p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(90, 90, 90));
    QPolygonF body;
    body << QPointF(5, 5.5) << QPointF(14, 5.5) << QPointF(17, 15.5) << QPointF(2, 15.5);
    p.drawPolygon(body);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(7.5, 1, 4, 4.5));
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(6);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(2, 7, 15, 8), Qt::AlignCenter, QStringLiteral("kg"));
}

void drawAbout(QPainter& p)
{
    p.setPen(QPen(QColor(20, 60, 150), 1));
    p.setBrush(QColor(60, 110, 210));
    p.drawEllipse(QRectF(1.5, 0.5, 16, 16));
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(12);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(1.5, 0.5, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
}

const char* themeName(int id)
{
    switch (id) {
    case cmd::Open:
        return "document-open";
    case cmd::Save:
        return "document-save";
    case cmd::Print:
        return "document-print";
    case cmd::About:
        return "help-about";
    default:
        return nullptr;
    }
}

} // namespace

QPixmap drawnCommandIcon(int id)
{
    QPixmap pixmap(QSize(kWidth, kHeight) * kScale);
    pixmap.setDevicePixelRatio(kScale);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (id) {
    case cmd::Open:
        drawFolder(p);
        break;
    case cmd::Save:
        drawDisk(p);
        break;
    case cmd::Print:
        drawPrinter(p);
        break;
    case cmd::SubjectInfo:
        drawPerson(p);
        break;
    case cmd::History:
        drawHistory(p);
        break;
    case cmd::Perform:
        drawPerform(p);
        break;
    case cmd::Check:
        drawCheck(p);
        break;
    case cmd::Digital:
        drawDigits(p);
        break;
    case cmd::CurveGraph:
        drawCurves(p);
        break;
    case cmd::DiagnoseGraph:
        drawDiagnose(p);
        break;
    case cmd::Summary:
        drawSummary(p);
        break;
    case cmd::GraphSetup:
        drawGraphSetup(p);
        break;
    case cmd::Calibration:
        drawWeight(p);
        break;
    case cmd::About:
        drawAbout(p);
        break;
    default:
        break;
    }
    return pixmap;
}

QIcon commandIcon(int id)
{
    const QIcon drawn(drawnCommandIcon(id));
    const char* name = themeName(id);
    return name ? QIcon::fromTheme(QString::fromLatin1(name), drawn) : drawn;
}

void paintProgramPicture(QPainter& p, int size)
{
    p.fillRect(0, 0, size, size, Qt::white);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 19.0, size / 19.0);
    p.translate(0, 1);
    drawCurves(p);
}

QPixmap programPicture(int size)
{
    QPixmap pixmap(size, size);
    QPainter p(&pixmap);
    paintProgramPicture(p, size);
    return pixmap;
}

} // namespace qv::app
