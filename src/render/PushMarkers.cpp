#include "PushMarkers.h"

#include "AxisMath.h"
#include "CurveColumns.h"
#include "CurveSamples.h"
#include "GraphStyle.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <optional>

namespace qv::render {

namespace {

inline const QColor kSpanColor { 190, 205, 255 };
inline const QColor kPeakColor { 0, 0, 140 };

struct ForceAxis {
    Axis axis;
    double factor;
};

std::optional<ForceAxis> forceAxis(const CurveGraphInput& in, const ScaleFactors& s)
{
    if (!in.pushes || !in.record || !in.settings)
        return std::nullopt;
    if (in.y1Quantity == core::Force)
        return ForceAxis { axisOf(*in.settings, core::Force), s.pixelsPerY1Unit };
    if (in.y2Quantity == core::Force)
        return ForceAxis { axisOf(*in.settings, core::Force), s.pixelsPerY2Unit };
    return std::nullopt;
}

// The samples of the window that may be read.
bool visible(const CurveGraphInput& in, int32_t& first, int32_t& last)
{
    if (in.selectedAttempt < 0 || in.selectedAttempt >= core::kMaxAttempts)
        return false;
    first = std::max(in.windowStart, 0);
    last = std::min(in.lastIndex, core::SampleStore::kChannelLength - 1);
    return first <= last;
}

// The span's outline: along the baseline and back over the highest force of
// each pixel column, so the curve drawn afterwards covers the top edge.
QPolygon spanOutline(const Rect& r, const CurveGraphInput& in, const ScaleFactors& s,
    const ForceAxis& f, CurveSamples& samples, int32_t from, int32_t to)
{
    const float base = clampToAxis(static_cast<float>(in.pushes->baseline), f.axis.min, f.axis.max);
    const int baseY = mapY(r.bottom, base, f.axis.min, f.factor);
    QPolygon outline;
    outline << QPoint(mapX(r.left, from, in.windowStart, s.pixelsPerSample), baseY);
    scanCurveColumns(
        samples, from, to, in.windowStart, s.pixelsPerSample, [&](const CurveColumn& c) {
            const float top = c.several ? std::max({ c.first, c.high, c.last }) : c.first;
            outline << QPoint(r.left + c.offset, mapY(r.bottom, top, f.axis.min, f.factor));
        });
    outline << QPoint(mapX(r.left, to, in.windowStart, s.pixelsPerSample), baseY);
    return outline;
}

// What a marker is drawn with: the force axis and the samples of the
// window that may be read.
struct Marking {
    const ForceAxis& force;
    CurveSamples& samples;
    int32_t first;
    int32_t last;
};

// Calls `mark(painter, push, marking)` for each push on a painter clipped to
// the plot, without a pen; nothing when the graph shows no force.
template <class Mark>
void markPushes(
    Surface& surface, const Rect& r, const CurveGraphInput& in, const ScaleFactors& s, Mark mark)
{
    const std::optional<ForceAxis> f = forceAxis(in, s);
    int32_t first = 0;
    int32_t last = 0;
    if (!f || !visible(in, first, last))
        return;
    CurveSamples samples(*in.record, in.selectedAttempt, core::Force, f->axis.min, f->axis.max);
    const Marking marking { *f, samples, first, last };
    QPainter& painter = surface.painter();
    painter.save();
    surface.setLineClip(r);
    painter.setPen(Qt::NoPen);
    for (const analysis::Push& push : in.pushes->pushes)
        mark(painter, push, marking);
    surface.clearLineClip();
    painter.restore();
}

} // namespace

void drawPushSpans(
    Surface& surface, const Rect& r, const CurveGraphInput& in, const ScaleFactors& s)
{
    markPushes(
        surface, r, in, s, [&](QPainter& painter, const analysis::Push& push, const Marking& m) {
            const int32_t from = std::max(push.span.onset, m.first);
            const int32_t to = std::min(push.span.end, m.last);
            if (from >= to)
                return;
            painter.setBrush(
                QBrush(kSpanColor, push.span.cut() ? Qt::BDiagPattern : Qt::SolidPattern));
            painter.drawPolygon(spanOutline(r, in, s, m.force, m.samples, from, to));
        });
}

void drawPushPeaks(
    Surface& surface, const Rect& r, const CurveGraphInput& in, const ScaleFactors& s)
{
    // A small triangle pointing down at the peak: 3 pixels on screen, 1 mm on paper;
    // above it the leg, "L" or "R", where the push is wide enough for the letter.
    const int size = surface.isPrinting() ? 10 : 3;
    const int up = surface.isPrinting() ? size : -size;
    const int letter = surface.isPrinting() ? 25 : 8; // half the letter's box
    markPushes(
        surface, r, in, s, [&](QPainter& painter, const analysis::Push& push, const Marking& m) {
            const int32_t peak = push.span.peak;
            if (peak < m.first || peak > m.last)
                return;
            const int x = mapX(r.left, peak, in.windowStart, s.pixelsPerSample);
            const int y
                = mapY(r.bottom, m.samples.value(peak), m.force.axis.min, m.force.factor) + up / 3;
            painter.setBrush(kPeakColor);
            painter.drawPolygon(QPolygon(
                { QPoint(x, y), QPoint(x - size, y + up * 2), QPoint(x + size, y + up * 2) }));
            if ((push.span.end - push.span.onset) * s.pixelsPerSample < 4.0 * letter)
                return;
            const int base = y + up * 2;
            surface.drawText({ x - letter, base + 5 * up, x + letter, base + up / 3 },
                Qt::AlignHCenter | Qt::AlignBottom,
                push.span.leg == analysis::Leg::Left ? QStringLiteral("L") : QStringLiteral("R"));
        });
}

} // namespace qv::render
