/*
 * Lays out the printed report pages on a Surface in paper units of 0.1 mm, where y grows upward
 * from the page top, so the content has negative y. Each page function draws the heading and, for
 * the paged reports, a "page k of n" line, then hands its rows to drawReportTable, which draws the
 * header box, the body box and the row texts. The paged reports work out how many rows fit with
 * rowsPerPage, using the same top and row height the table then uses, so the slice a page takes
 * matches what it draws. Callers draw one page at a time, guided by the returned page count.
 */
#include "ReportPages.h"

#include "DiagnoseGraph.h"
#include "PaperPage.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace qv::render {

namespace {

// 190 mm on paper; every table box spans x from 0 to this width.
constexpr int kTableWidth = 1900;
constexpr int kHeaderHeight = 140;
// The pushes' figure lines between the heading and the table.
constexpr int kFigureLinesTop = -300;
constexpr int kFigureLineHeight = 56;

// Whole rows (the body box closing below the last) that fit between the
// table's header at `top` and the page's footer.
int rowsPerPage(int top, int paperBottom, int rowHeight)
{
    // The room from the header's bottom down to the footer, divided by the row height and rounded
    // down. The result is at least 1, so the page counts never divide by zero. For example, 2000
    // units of room with 80-unit rows gives 25 rows.
    return std::max(1, (top - kHeaderHeight - paperBottom - kPaperFooterHeight) / rowHeight);
}

void drawPageNumber(Surface& paper, int page, int pages)
{
    // `page` counts from 0 and is shown from 1, so page 0 of 3 reads "page 1 of 3". The box sits
    // just below the page's top edge.
    paper.drawText({ 1000, 0, 1750, -80 }, Qt::AlignRight | Qt::AlignVCenter,
        QStringLiteral("page %1 of %2").arg(page + 1).arg(pages));
}

void drawBox(Surface& paper, int top, int bottom)
{
    paper.drawLine(0, top, kTableWidth, top);
    paper.drawLine(kTableWidth, top, kTableWidth, bottom);
    paper.drawLine(kTableWidth, bottom, 0, bottom);
    paper.drawLine(0, bottom, 0, top);
}

// Converts from the C library's locale encoding. The explicit size means the view needs no
// terminator.
QString text(std::string_view s)
{
    return QString::fromLocal8Bit(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

void drawReportTable(Surface& paper, int top, const results::ColumnTable& columns,
    std::span<const results::RowTexts> rows, int rowHeight)
{
    const QPen oldPen = paper.pen();
    paper.setPen(Surface::solidPen(Qt::black));
    const int count = columns.columnCount;
    // Cumulative left edges: column widths 300 and 400 give edges 0, 300 and 700. `count` must not
    // exceed kMaxReportColumns.
    int edges[results::kMaxReportColumns + 1] = {};
    for (int i = 0; i < count; ++i)
        edges[i + 1] = edges[i] + columns.printWidths[static_cast<std::size_t>(i)];

    drawBox(paper, top, top - kHeaderHeight);
    for (int i = 0; i < count; ++i)
        paper.drawTextLines({ edges[i] + 5, top - 10, edges[i + 1], top - kHeaderHeight },
            Qt::AlignHCenter | Qt::AlignTop, text(columns.titles[static_cast<std::size_t>(i)]));

    // Computed in 64 bits and clamped to INT32_MIN, so a very long row list cannot wrap the int
    // coordinate. The body box covers all rows, even where they run off the page.
    const int64_t bodyBottom
        = int64_t { top } - kHeaderHeight - int64_t { rowHeight } * int64_t(rows.size());
    drawBox(paper, top - kHeaderHeight, static_cast<int>(std::max<int64_t>(bodyBottom, INT32_MIN)));
    // the page is not scaled: rows past the printable area are not printed
    const int lowest = paper.deviceBottom();
    for (std::size_t k = 0; k < rows.size(); ++k) {
        // Row k's text band is the top 60 units of its row, which begins at top - header -
        // k·rowHeight.
        const int y = top - kHeaderHeight - 60 - rowHeight * static_cast<int>(k);
        // Paper y falls down the page, so the first row below the device's lowest y ends the loop.
        if (y < lowest)
            break;
        // Cells beyond the column count are dropped; a short row leaves its right-hand cells
        // blank.
        const auto cells = std::min(rows[k].size(), static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < cells; ++i)
            paper.drawText(
                { edges[i] + 5, y + 60, edges[i + 1] - 5, y }, Qt::AlignCenter, text(rows[k][i]));
    }
    // Gives the caller its pen back.
    paper.setPen(oldPen);
}

int drawDigitalReportPage(Surface& paper, const PageHeading& heading, std::size_t rowCount,
    const RowSource& row, int page)
{
    // Uses the same top and row height as the table drawn below, so the slice matches what fits.
    const auto perPage = static_cast<std::size_t>(
        rowsPerPage(kPaperTableTop, paper.deviceBottom(), kPaperRowHeight));
    // Ceiling division with at least one page, so an empty report still prints its header. For
    // example, 60 rows at 25 a page give 3 pages.
    const auto pages
        = static_cast<int>(std::max<std::size_t>(1, (rowCount + perPage - 1) / perPage));
    // Clamped, so a page past the end takes no rows instead of starting out of range. In the
    // example, page 2 starts at row 50 and takes rows 50 to 59.
    const std::size_t first = std::min(rowCount, static_cast<std::size_t>(page) * perPage);
    std::vector<results::RowTexts> rows;
    for (std::size_t r = first; r < std::min(rowCount, first + perPage); ++r)
        rows.push_back(row(r));
    drawPageHeading(paper, QStringLiteral("Xurel Force - Digital report"), heading);
    drawPageNumber(paper, page, pages);
    drawReportTable(paper, kPaperTableTop, results::kIntervalTable, rows);
    return pages;
}

void drawSummaryReportPage(Surface& paper, const PageHeading& heading,
    std::span<const results::RowTexts> rows, const results::ColumnTable& columns)
{
    drawPageHeading(paper, QStringLiteral("Xurel Summary - Digital report"), heading);
    drawReportTable(paper, kPaperTableTop, columns, rows);
}

int drawPushesReportPage(Surface& paper, const PageHeading& heading, int attemptNumber,
    std::span<const std::string> figureLines, const results::ColumnTable& columns,
    std::span<const results::RowTexts> rows, int page)
{
    // The table starts 20 units below the last figure line; three lines give -300 - 168 - 20 =
    // -488.
    const int tableTop
        = kFigureLinesTop - kFigureLineHeight * static_cast<int>(figureLines.size()) - 20;
    // At most kPushRowsPerPage rows, fewer when the printable area is shorter.
    const auto perPage = std::min(kPushRowsPerPage,
        static_cast<std::size_t>(rowsPerPage(tableTop, paper.deviceBottom(), kPaperPushRowHeight)));
    const auto pages
        = static_cast<int>(std::max<std::size_t>(1, (rows.size() + perPage - 1) / perPage));
    // Clamped so the subspan below always starts inside the rows.
    const std::size_t first = std::min(rows.size(), static_cast<std::size_t>(page) * perPage);
    drawPageHeading(paper, QStringLiteral("Xurel Pushes - Attempt %1").arg(attemptNumber), heading);
    drawPageNumber(paper, page, pages);
    const QPen oldPen = paper.pen();
    paper.setPen(Surface::solidPen(Qt::black));
    int y = kFigureLinesTop;
    for (const std::string& line : figureLines) {
        // Each figure line gets its own 56-unit band, left-aligned from x 100.
        paper.drawText(
            { 100, y, 1900, y - kFigureLineHeight }, Qt::AlignLeft | Qt::AlignVCenter, text(line));
        y -= kFigureLineHeight;
    }
    paper.setPen(oldPen);
    // The count is limited to what remains after `first`, so the last page takes only the leftover
    // rows.
    drawReportTable(paper, tableTop, columns,
        rows.subspan(first, std::min(perPage, rows.size() - first)), kPaperPushRowHeight);
    return pages;
}

void drawDiagnoseGraphPage(Surface& paper, const PageHeading& heading,
    const core::GraphSettings& settings, std::span<const core::AttemptResult> attemptResults,
    std::span<const results::RowTexts> rows)
{
    drawPageHeading(paper, QStringLiteral("Xurel Summary - Graph report"), heading);
    drawDiagnoseGraph(paper, kPaperDiagnoseRect, settings, attemptResults);
    drawReportTable(paper, kPaperTableTopBelowGraph, results::kAttemptTable, rows);
}

} // namespace qv::render
