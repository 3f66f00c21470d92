/*
 * Paints the athlete screen with QPainter. drawAthleteScreen fills the background, then draws
 * either the single waiting line or the heading and time, the force trace, the figure grid and the
 * footer. Every box comes from shares of the rectangle's height, and the exported rect helpers
 * compute the same boxes so a caller can repaint one part. Figures and footer are skipped when
 * they lie outside the painter's clip.
 */
#include "AthleteScreen.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace qv::render {

namespace {

constexpr int kFiguresPerRow = 3;

// Shares of the height, top to bottom.
constexpr double kHeadingShare = 0.10;
constexpr double kTraceShare = 0.30;
// The 51% of the height left between the trace and the footer holds the figures.
constexpr double kFooterShare = 0.09;

int share(const QRect& rect, double part)
{
    return int(std::lround(rect.height() * part));
}

void drawLine(QPainter& painter, const QRect& box, int flags, const QString& text, int pixels,
    const QColor& color, bool bold = false)
{
    QFont font = painter.font();
    // Pixel sizes below 6 are raised to 6, so a tiny rectangle still gives nonzero text.
    font.setPixelSize(std::max(6, pixels));
    font.setBold(bold);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(box, flags | Qt::TextSingleLine, text);
}

// Each pixel column gets the least and the greatest force of its samples,
// so thousands of samples draw as a few hundred points and no peak is lost.
void drawTrace(QPainter& painter, const QRect& box, const AthleteScreenContent& content)
{
    painter.setPen(QColor(70, 70, 70));
    painter.drawLine(box.left(), box.bottom(), box.right(), box.bottom());
    const std::size_t n = content.trace.size();
    // Without samples, or with a zero sample count or top, only the baseline is drawn; this also
    // keeps both divisions below away from zero.
    if (n == 0 || content.traceSamples <= 0 || content.traceTop <= 0.0)
        return;
    const double perSample = double(box.width()) / content.traceSamples;
    const double perN = box.height() / content.traceTop;
    const auto y = [&](float force) {
        // Forces below zero or above traceTop are drawn on the baseline or the top edge.
        return box.bottom() - std::clamp(double(force), 0.0, content.traceTop) * perN;
    };
    // The newest sample sits at the right edge: with traceSamples 5000, 1200 samples and a
    // 500-pixel box, offset is 3800, so sample 0 lands in column 380 and sample 1199 in column
    // 499.
    const double offset = double(content.traceSamples) - double(n);
    QPolygonF line;
    line.reserve(2 * box.width() + 2);
    std::size_t i = 0;
    while (i < n) {
        // Columns never decrease as i grows, so the inner loop gathers one run of samples that
        // share a column.
        const int column = int((offset + double(i)) * perSample);
        float low = content.trace[i];
        float high = low;
        std::size_t j = i + 1;
        for (; j < n && int((offset + double(j)) * perSample) == column; ++j) {
            low = std::min(low, content.trace[j]);
            high = std::max(high, content.trace[j]);
        }
        const double x = box.left() + column;
        // Four points per column (first, lowest, highest and last) keep the extremes as a vertical
        // stroke and join neighbouring columns at their true ends.
        line << QPointF(x, y(content.trace[i])) << QPointF(x, y(low)) << QPointF(x, y(high))
             << QPointF(x, y(content.trace[j - 1]));
        i = j;
    }
    // a one-pixel line drawn twice reads as a thick one and costs a fraction
    painter.setPen(QPen(kAthleteTrace, 0));
    painter.drawPolyline(line);
    line.translate(0.0, -1.0);
    painter.drawPolyline(line);
}

// Large digits cost: what a repaint of the trace alone leaves out is skipped.
bool outsideClip(const QPainter& painter, const QRect& box)
{
    return painter.hasClipping() && !painter.clipBoundingRect().intersects(box);
}

// The footer's line, smaller where it would not fit the width.
void drawFitted(QPainter& painter, const QRect& box, const QString& text)
{
    if (outsideClip(painter, box))
        return;
    QFont font = painter.font();
    font.setBold(false);
    font.setPixelSize(std::max(6, box.height() * 3 / 5));
    const int width = QFontMetrics(font).horizontalAdvance(text);
    // Shrinks in proportion to the overflow: text 600 px wide at 30 px in a 400 px box drops to 20
    // px.
    if (width > box.width())
        font.setPixelSize(std::max(6, font.pixelSize() * box.width() / width));
    painter.setFont(font);
    painter.setPen(kAthleteText);
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
}

void drawFigure(QPainter& painter, const QRect& box, const AthleteFigure& figure)
{
    if (outsideClip(painter, box))
        return;
    const int h = box.height();
    // Title in the top fifth, value in the next half, detail from 70% to 95% of the box.
    const QRect title(box.left(), box.top(), box.width(), h / 5);
    const QRect value(box.left(), box.top() + h / 5, box.width(), h / 2);
    const QRect detail(box.left(), box.top() + h * 7 / 10, box.width(), h / 4);
    drawLine(painter, title, Qt::AlignCenter, figure.title, h / 7, kAthleteText);
    drawLine(
        painter, value, Qt::AlignCenter, figure.value, h * 2 / 5, targetColor(figure.rating), true);
    drawLine(painter, detail, Qt::AlignCenter, figure.detail, h / 7, targetColor(figure.rating));
}

} // namespace

QColor targetColor(analysis::TargetRating rating)
{
    switch (rating) {
    case analysis::TargetRating::Inside:
        return { 40, 200, 60 };
    case analysis::TargetRating::Near:
        return { 255, 176, 0 };
    case analysis::TargetRating::Outside:
        return { 235, 40, 40 };
    case analysis::TargetRating::Unrated:
        break;
    }
    // Unrated, and any value the switch does not list, use the plain text colour.
    return kAthleteText;
}

QRect athleteTraceRect(const QRect& rect)
{
    // This margin must match the one drawAthleteScreen computes, or the trace drawn and the trace
    // rectangle handed to callers would differ.
    const int margin = std::max(4, rect.width() / 60);
    return { rect.left() + margin, rect.top() + share(rect, kHeadingShare),
        rect.width() - 2 * margin, share(rect, kTraceShare) };
}

QRect athleteLiveRect(const QRect& rect)
{
    // The live area spans the full width from the top down through the trace, margins included.
    return { rect.left(), rect.top(), rect.width(), share(rect, kHeadingShare + kTraceShare) };
}

QRect athleteFigureRect(const QRect& rect, int index, int count)
{
    // Rows round up and there is at least one: five figures give two rows, and index 4 lands in
    // row 1, column 1.
    const int rows = std::max(1, (count + kFiguresPerRow - 1) / kFiguresPerRow);
    const int top = rect.top() + share(rect, kHeadingShare + kTraceShare);
    const int height = rect.height() - share(rect, kHeadingShare + kTraceShare + kFooterShare);
    const int width = rect.width() / kFiguresPerRow;
    const int row = index / kFiguresPerRow;
    return { rect.left() + (index % kFiguresPerRow) * width, top + row * height / rows, width,
        height / rows };
}

void drawAthleteScreen(QPainter& painter, const QRect& rect, const AthleteScreenContent& content)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(rect, kAthleteBackground);
    // A waiting text replaces everything else; restoring before the return keeps save and restore
    // paired.
    if (!content.waiting.isEmpty()) {
        drawLine(painter, rect, Qt::AlignCenter, content.waiting, rect.height() / 16, kAthleteText);
        painter.restore();
        return;
    }
    const int margin = std::max(4, rect.width() / 60);
    const QRect heading(
        rect.left() + margin, rect.top(), rect.width() - 2 * margin, share(rect, kHeadingShare));
    drawLine(painter, heading, Qt::AlignLeft | Qt::AlignVCenter, content.heading,
        heading.height() * 3 / 5, kAthleteText, true);
    drawLine(painter, heading, Qt::AlignRight | Qt::AlignVCenter, content.time,
        heading.height() * 3 / 5, kAthleteText, true);
    drawTrace(painter, athleteTraceRect(rect), content);
    const int count = int(content.figures.size());
    for (int i = 0; i < count; ++i)
        drawFigure(painter, athleteFigureRect(rect, i, count), content.figures[std::size_t(i)]);
    const QRect footer(rect.left() + margin, rect.bottom() - share(rect, kFooterShare),
        rect.width() - 2 * margin, share(rect, kFooterShare));
    drawFitted(painter, footer, content.footer);
    painter.restore();
}

} // namespace qv::render
