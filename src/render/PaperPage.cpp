/*
 * Draws a report page on paper, where y grows upward in 0.1 mm. drawPageHeading frames the title,
 * writes name, date and an optional footer stamp, and drawCurveGraphPage adds the attempt label,
 * readouts, graph and any compared readouts beneath it.
 */
#include "PaperPage.h"

#include "ComparedReadouts.h"
#include "TextFormat.h"

namespace qv::render {

void drawPageHeading(Surface& paper, const QString& title, const PageHeading& heading)
{
    const QPen oldPen = paper.pen();
    paper.setPen(Surface::solidPen(Qt::black));
    // The title frame is 1800 × 80 units, 180 mm by 8 mm, drawn downward from the origin.
    paper.drawLine(0, 0, 1800, 0);
    paper.drawLine(1800, 0, 1800, -80);
    paper.drawLine(1800, -80, 0, -80);
    paper.drawLine(0, -80, 0, 0);
    const int align = Qt::AlignLeft | Qt::AlignVCenter;
    paper.drawText({ 100, 0, 1000, -80 }, align, title);
    // Each heading line sits 100 units (10 mm) below the one above it.
    paper.drawText({ 100, -100, 1000, -180 }, align,
        QStringLiteral("Name: ") + QString::fromStdString(heading.subjectName));
    paper.drawText({ 100, -200, 1000, -280 }, align,
        QStringLiteral("Date: ") + testDateText(heading.testDateTime, "%d.%m.%Y")
            + QStringLiteral("  at  ") + testDateText(heading.testDateTime, "%H:%M:%S"));
    if (!heading.stamp.empty()) {
        // The footer box runs from kPaperFooterHeight above the printable bottom down to that
        // bottom.
        const int bottom = paper.deviceBottom();
        paper.drawText({ 0, bottom + kPaperFooterHeight, 1900, bottom }, align,
            QString::fromStdString(heading.stamp));
    }
    paper.setPen(oldPen);
}

void drawCurveGraphPage(Surface& paper, const PageHeading& heading,
    const CursorReadoutInput& readouts, const CurveGraphInput& graph)
{
    drawPageHeading(paper, QStringLiteral("Xurel Summary - Graph report"), heading);
    // a page taken from the pile must still say which attempt it shows
    const QPen oldPen = paper.pen();
    paper.setPen(Surface::solidPen(Qt::black));
    // The label shares the title band, right-aligned, and shows the 0-based attempt as 1-based.
    paper.drawText({ 1100, 0, 1700, -80 }, Qt::AlignRight | Qt::AlignVCenter,
        QStringLiteral("Attempt %1").arg(graph.selectedAttempt + 1));
    paper.setPen(oldPen);
    // These calls draw in the pen left by the heading and the label, which both restore the pen
    // they found.
    drawCursorReadouts(paper, kPaperReadoutRect, readouts);
    drawCurveGraph(paper, kPaperGraphRect, graph);
    // The compared readouts pair this page's readouts with the compared attempt, and appear only
    // when the graph has one.
    if (graph.comparison)
        drawComparedReadouts(paper, kPaperComparedReadoutRect, { readouts, *graph.comparison });
}

} // namespace qv::render
