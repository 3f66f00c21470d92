#include "PaperPage.h"

#include "ComparedReadouts.h"
#include "TextFormat.h"

namespace qv::render {

void drawPageHeading(
    Surface& paper, const QString& title, const std::string& subjectName, int32_t testDateTime)
{
    const QPen oldPen = paper.pen();
    paper.setPen(Surface::solidPen(Qt::black));
    paper.drawLine(0, 0, 1800, 0);
    paper.drawLine(1800, 0, 1800, -80);
    paper.drawLine(1800, -80, 0, -80);
    paper.drawLine(0, -80, 0, 0);
    const int align = Qt::AlignLeft | Qt::AlignVCenter;
    paper.drawText({ 100, 0, 1000, -80 }, align, title);
    paper.drawText({ 100, -100, 1000, -180 }, align,
        QStringLiteral("Name: ") + QString::fromStdString(subjectName));
    paper.drawText({ 100, -200, 1000, -280 }, align,
        QStringLiteral("Date: ") + testDateText(testDateTime, "%d.%m.%Y")
            + QStringLiteral("  at  ") + testDateText(testDateTime, "%H:%M:%S"));
    paper.setPen(oldPen);
}

void drawCurveGraphPage(Surface& paper, const std::string& subjectName, int32_t testDateTime,
    const CursorReadoutInput& readouts, const CurveGraphInput& graph)
{
    drawPageHeading(
        paper, QStringLiteral("Xurel Summary - Graph report"), subjectName, testDateTime);
    drawCursorReadouts(paper, kPaperReadoutRect, readouts);
    drawCurveGraph(paper, kPaperGraphRect, graph);
    if (graph.comparison)
        drawComparedReadouts(paper, kPaperComparedReadoutRect, { readouts, *graph.comparison });
}

} // namespace qv::render
