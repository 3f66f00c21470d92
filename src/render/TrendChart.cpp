/*
 * Draws a figure's trend over time. It first draws a title, a legend and a value axis with its
 * grid. When there are points it adds a time axis, a shaded band of each day's mean plus and minus
 * the spread, a line through each day's best and one dot per attempt, all clipped to the plot. A
 * frame and a stamp below come last. The same code serves screen and paper through Layout, which
 * turns screen pixel sizes into paper units and flips downward offsets. The returned TrendScale
 * maps times and values into the plot; trendPointAt uses it to find the dot under a pointer. The
 * caller's pen and text color are restored at the end.
 */
#include "TrendChart.h"

#include "TextFormat.h"
#include "TrendAxes.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace qv::render {

namespace {

using analysis::Trend;

const QColor kDotColor { 80, 80, 80 };
const QColor kBestColor { 0, 0, 255 };
const QColor kBandColor { 210, 225, 255 };
const QColor kGridColor { 225, 225, 225 };

// Sizes given in screen pixels; on paper 2.6 units (0.26 mm) each, as the
// paper font is to the screen font, and downward is negative.
struct Layout {
    bool paper;

    // 60 pixels become 156 units, which is 15.6 mm, on paper.
    int across(int pixels) const { return paper ? int(std::lround(pixels * 2.6)) : pixels; }
    // Negated on paper, where y grows upward.
    int down(int pixels) const { return paper ? -across(pixels) : pixels; }
};

// A test day or season shown with some room on both sides.
TrendScale scaleFor(const Trend& trend, const Rect& plot, const ValueAxis& values)
{
    TrendScale scale;
    scale.plot = plot;
    scale.valueMin = values.min;
    scale.valueMax = values.max;
    // Without points the times keep their initial values.
    if (trend.points.empty())
        return scale;
    const auto [first, last] = std::minmax_element(trend.points.begin(), trend.points.end(),
        [](const auto& a, const auto& b) { return a.testDateTime < b.testDateTime; });
    const int64_t span = int64_t(last->testDateTime) - first->testDateTime;
    // At least 12 hours or one twenty-fifth of the span: 100 days get 4 days of room on each side,
    // while a single test day gets 12 hours.
    const int64_t room = std::max<int64_t>(12 * 3600, span / 25);
    scale.firstTime = first->testDateTime - room;
    scale.lastTime = last->testDateTime + room;
    return scale;
}

ValueAxis axisFor(const Trend& trend, int maxTicks)
{
    if (trend.points.empty())
        return valueAxis(0.0, 1.0, maxTicks);
    double lo = trend.points.front().value;
    double hi = lo;
    for (const auto& point : trend.points) {
        lo = std::min(lo, point.value);
        hi = std::max(hi, point.value);
    }
    // The band's ends are included so the shaded band fits inside the axis.
    const double spread = trend.spread.value_or(0.0);
    for (const auto& day : trend.days) {
        lo = std::min(lo, day.mean - spread);
        hi = std::max(hi, day.mean + spread);
    }
    // Room above and below, so no dot sits on the frame.
    const double room = (hi - lo) / 25;
    return valueAxis(lo - room, hi + room, maxTicks);
}

void drawValueAxis(Surface& s, const TrendScale& scale, const ValueAxis& axis, const Layout& l)
{
    const Rect& p = scale.plot;
    // Rounded because the quotient of two multiples of the step may land just under the whole
    // count.
    const int count = int(std::lround((axis.max - axis.min) / axis.step));
    for (int i = 0; i <= count; ++i) {
        const double value = axis.min + i * axis.step;
        const int y = scale.y(value);
        // The pen changes for each tick: light grid line across the plot, then a black tick mark
        // outside it.
        s.setPen(Surface::solidPen(kGridColor));
        s.drawLine(p.left, y, p.right, y);
        s.setPen(Surface::solidPen(Qt::black));
        s.drawLine(p.left - l.across(4), y, p.left, y);
        s.drawText({ p.left - l.across(60), y - l.down(8), p.left - l.across(6), y + l.down(8) },
            Qt::AlignRight | Qt::AlignVCenter, fixedText(value, 0, axis.decimals));
    }
}

void drawTimeAxis(Surface& s, const TrendScale& scale, const Layout& l)
{
    const Rect& p = scale.plot;
    // One tick per 80 screen pixels of plot width: an 800-pixel plot allows 10.
    const int maxTicks = std::abs(p.right - p.left) / l.across(80);
    for (const TimeTick& tick : timeTicks(scale.firstTime, scale.lastTime, maxTicks)) {
        const int x = scale.x(tick.time);
        s.setPen(Surface::solidPen(kGridColor));
        s.drawLine(x, p.top, x, p.bottom);
        s.setPen(Surface::solidPen(Qt::black));
        s.drawLine(x, p.bottom, x, p.bottom + l.down(4));
        s.drawText(
            { x - l.across(40), p.bottom + l.down(6), x + l.across(40), p.bottom + l.down(20) },
            Qt::AlignHCenter | Qt::AlignTop, QString::fromLocal8Bit(tick.label.c_str()));
    }
}

// Each day's mean plus and minus the spread, joined from day to day; a
// single day gets a bar as wide as a dot.
void drawBand(Surface& s, const Trend& trend, const TrendScale& scale, const Layout& l)
{
    if (!trend.spread || trend.days.empty())
        return;
    QPolygon band;
    // A lone day has no neighbor to join, so its band is widened to 4 pixels on each side.
    const int half = trend.days.size() == 1 ? l.across(4) : 0;
    for (const auto& day : trend.days)
        band << QPoint(scale.x(day.testDateTime) - half, scale.y(day.mean + *trend.spread));
    // For one day at x, the trace is (x-4, upper), (x+4, upper), (x+4, lower), (x-4, lower), a
    // closed rectangle. With several days half is 0 and these corner points are skipped.
    if (half != 0)
        band << QPoint(band.back().x() + 2 * half, band.back().y());
    // The lower edge runs right to left so the polygon closes without crossing itself.
    for (auto day = trend.days.rbegin(); day != trend.days.rend(); ++day)
        band << QPoint(scale.x(day->testDateTime) + half, scale.y(day->mean - *trend.spread));
    if (half != 0)
        band << QPoint(band.back().x() - 2 * half, band.back().y());
    QPainter& painter = s.painter();
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBandColor);
    painter.drawPolygon(band);
    painter.restore();
}

void drawBestLine(Surface& s, const Trend& trend, const TrendScale& scale, const Layout& l)
{
    QPen pen = Surface::solidPen(kBestColor);
    // Two screen pixels thick, and a single day draws no segment. The pen stays set until
    // drawTrendChart restores the caller's pen.
    pen.setWidth(l.across(2));
    s.setPen(pen);
    for (std::size_t d = 1; d < trend.days.size(); ++d) {
        const auto& from = trend.days[d - 1];
        const auto& to = trend.days[d];
        s.drawLine(scale.x(from.testDateTime), scale.y(from.best), scale.x(to.testDateTime),
            scale.y(to.best));
    }
}

void drawDots(Surface& s, const Trend& trend, const TrendScale& scale, const Layout& l)
{
    QPainter& painter = s.painter();
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(kDotColor);
    // Drawn straight on the painter in logical units, filled with no outline.
    const int r = l.across(3);
    for (const auto& point : trend.points)
        painter.drawEllipse(QPoint(scale.x(point.testDateTime), scale.y(point.value)), r, r);
    painter.restore();
}

QString legend(const Trend& trend, int decimals)
{
    QString text = QStringLiteral("Dots: attempts.  Line: each day's best attempt.  ");
    if (!trend.spread)
        return text + QStringLiteral("No band: no day has two attempts.");
    return text + QStringLiteral("Band: day mean \u00B1 typical spread within a day (")
        + fixedText(*trend.spread, 0, decimals + 1) + QStringLiteral(").");
}

} // namespace

int TrendScale::x(int64_t time) const
{
    const double span = double(lastTime - firstTime);
    // A zero span puts every time in the middle. For example, times 0 to 100 over plot x 100 to
    // 500 map time 25 to x 200.
    const double share = span > 0.0 ? double(time - firstTime) / span : 0.5;
    return plot.left + int(std::lround(share * (plot.right - plot.left)));
}

int TrendScale::y(double value) const
{
    const double span = valueMax - valueMin;
    const double share = span > 0.0 ? (value - valueMin) / span : 0.5;
    // Interpolates from bottom to top, so it works with y downward on screen and y upward on paper
    // alike.
    return plot.bottom + int(std::lround(share * (plot.top - plot.bottom)));
}

TrendScale drawTrendChart(Surface& surface, const Rect& r, const TrendChartInput& input)
{
    // Used when no trend is given, so the frame and the empty-plot message are still drawn.
    static const Trend kNone;
    const Trend& trend = input.trend ? *input.trend : kNone;
    const Layout l { surface.isPrinting() };
    const QPen oldPen = surface.pen();
    const QColor oldText = surface.textColor();
    surface.setTextColor(Qt::black);

    // Leaves room for the value labels on the left, 44 pixels above for the title and legend, and
    // 52 below for the time labels and the stamp.
    const Rect plot { r.left + l.across(60), r.top + l.down(44), r.right - l.across(15),
        r.bottom - l.down(52) };
    // One value tick per 30 screen pixels of plot height, plus one.
    const ValueAxis axis = axisFor(trend, std::abs(plot.bottom - plot.top) / l.across(30) + 1);
    const TrendScale scale = scaleFor(trend, plot, axis);

    surface.drawText({ r.left, r.top, r.right, r.top + l.down(16) },
        Qt::AlignLeft | Qt::AlignVCenter,
        QString::fromUtf8(analysis::figureName(trend.figure).data(),
            qsizetype(analysis::figureName(trend.figure).size()))
            + QStringLiteral("  \u2013  ") + QString::fromStdString(input.subjectName));
    surface.drawText({ r.left, r.top + l.down(16), r.right, r.top + l.down(32) },
        Qt::AlignLeft | Qt::AlignVCenter, legend(trend, axis.decimals));

    // Drawn even without points, so an empty chart still shows its value grid.
    drawValueAxis(surface, scale, axis, l);
    if (trend.points.empty()) {
        surface.drawText(plot, Qt::AlignCenter, QStringLiteral("No attempt has this figure."));
    } else {
        drawTimeAxis(surface, scale, l);
        // Clipping keeps the band, line and dots that pass the axis ends from spilling over the
        // labels.
        surface.setLineClip(plot);
        drawBand(surface, trend, scale, l);
        drawBestLine(surface, trend, scale, l);
        drawDots(surface, trend, scale, l);
        surface.clearLineClip();
    }
    // The frame comes after the data so it sits on top of it.
    surface.setPen(Surface::solidPen(Qt::black));
    surface.drawLine(plot.left, plot.top, plot.right, plot.top);
    surface.drawLine(plot.right, plot.top, plot.right, plot.bottom);
    surface.drawLine(plot.right, plot.bottom, plot.left, plot.bottom);
    surface.drawLine(plot.left, plot.bottom, plot.left, plot.top);
    // Word-wrapped in the chart's last 26 pixels.
    surface.drawTextLines({ r.left, r.bottom - l.down(26), r.right, r.bottom },
        Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, QString::fromStdString(input.stamp));

    surface.setPen(oldPen);
    surface.setTextColor(oldText);
    return scale;
}

TrendScale drawTrendPage(Surface& paper, const TrendChartInput& input)
{
    return drawTrendChart(paper, kPaperTrendRect, input);
}

std::optional<std::size_t> trendPointAt(
    const analysis::Trend& trend, const TrendScale& scale, int x, int y, int radius)
{
    std::optional<std::size_t> nearest;
    // Squared distances are kept in 64 bits. A point counts up to exactly the radius: at radius 5,
    // a point 3 across and 4 down is taken.
    int64_t best = int64_t(radius) * radius;
    for (std::size_t i = 0; i < trend.points.size(); ++i) {
        const int64_t dx = scale.x(trend.points[i].testDateTime) - x;
        const int64_t dy = scale.y(trend.points[i].value) - y;
        const int64_t distance = dx * dx + dy * dy;
        // After the first match, only a strictly nearer point replaces it, so among equally near
        // points the earliest wins.
        if (distance <= best && (!nearest || distance < best)) {
            nearest = i;
            best = distance;
        }
    }
    return nearest;
}

} // namespace qv::render
