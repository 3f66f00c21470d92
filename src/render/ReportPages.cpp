#include "ReportPages.h"

#include "DiagnoseGraph.h"
#include "PaperPage.h"

#include <QString>

#include <algorithm>
#include <cstdint>

namespace qv::render {

namespace {

constexpr int kTableWidth = 1900;
constexpr int kHeaderHeight = 140;
constexpr int kRowHeight = 80;

void drawBox(Surface& paper, int top, int bottom)
{
    paper.drawLine(0, top, kTableWidth, top);
    paper.drawLine(kTableWidth, top, kTableWidth, bottom);
    paper.drawLine(kTableWidth, bottom, 0, bottom);
    paper.drawLine(0, bottom, 0, top);
}

QString text(std::string_view s)
{
    return QString::fromLocal8Bit(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

void drawReportTable(Surface& paper, int top, const results::ColumnTable& columns,
    std::span<const results::RowTexts> rows)
{
    const QPen oldPen = paper.pen();
    paper.setPen(Surface::solidPen(Qt::black));
    const int count = columns.columnCount;
    int edges[results::kReportColumns + 1] = {};
    for (int i = 0; i < count; ++i)
        edges[i + 1] = edges[i] + columns.printWidths[static_cast<std::size_t>(i)];

    drawBox(paper, top, top - kHeaderHeight);
    for (int i = 0; i < count; ++i)
        paper.drawTextLines({ edges[i] + 5, top - 10, edges[i + 1], top - kHeaderHeight },
            Qt::AlignHCenter | Qt::AlignTop, text(columns.titles[static_cast<std::size_t>(i)]));

    const int64_t bodyBottom
        = int64_t { top } - kHeaderHeight - int64_t { kRowHeight } * int64_t(rows.size());
    drawBox(paper, top - kHeaderHeight, static_cast<int>(std::max<int64_t>(bodyBottom, INT32_MIN)));
    // the page is not scaled: rows past the printable area are not printed
    const int lowest = paper.deviceBottom();
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const int y = top - 200 - kRowHeight * static_cast<int>(k);
        if (y < lowest)
            break;
        for (int i = 0; i < count; ++i)
            paper.drawText({ edges[i] + 5, y + 60, edges[i + 1] - 5, y }, Qt::AlignCenter,
                text(rows[k][static_cast<std::size_t>(i)]));
    }
    paper.setPen(oldPen);
}

void drawDigitalReportPage(
    Surface& paper, const PageHeading& heading, std::span<const results::RowTexts> rows)
{
    drawPageHeading(paper, QStringLiteral("Xurel Force - Digital report"), heading.subjectName,
        heading.testDateTime);
    drawReportTable(paper, kPaperTableTop, results::kIntervalTable, rows);
}

void drawSummaryReportPage(
    Surface& paper, const PageHeading& heading, std::span<const results::RowTexts> rows)
{
    drawPageHeading(paper, QStringLiteral("Xurel Summary - Digital report"), heading.subjectName,
        heading.testDateTime);
    drawReportTable(paper, kPaperTableTop, results::kAttemptTable, rows);
}

void drawDiagnoseGraphPage(Surface& paper, const PageHeading& heading,
    const core::GraphSettings& settings, std::span<const core::AttemptResult> attemptResults,
    std::span<const results::RowTexts> rows)
{
    drawPageHeading(paper, QStringLiteral("Xurel Summary - Graph report"), heading.subjectName,
        heading.testDateTime);
    drawDiagnoseGraph(paper, kPaperDiagnoseRect, settings, attemptResults);
    drawReportTable(paper, kPaperTableTopBelowGraph, results::kAttemptTable, rows);
}

} // namespace qv::render
