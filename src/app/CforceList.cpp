/*
 * Fills a row-selecting table view from the report model and keeps its columns fitted to the view.
 * fill and fillIntervals hand the column table and rows to the model, then fitColumns spreads the
 * table's screen widths over the view's inside. fitColumns runs again on every resize and whenever
 * the extra width changes, so the columns follow the window. selectedRowIndices turns the
 * selection's ranges into row numbers.
 */
#include "CforceList.h"

#include "CMLHeaderCtrl.h"

#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>
#include <numeric>
#include <span>

namespace qv::app {

CforceList::CforceList(QWidget* parent)
    : QTableView(parent)
    , header_(new CMLHeaderCtrl(this))
{
    setObjectName(QStringLiteral("list%1").arg(kControlId));
    setHorizontalHeader(header_);
    setModel(&model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSortingEnabled(false);
    setShowGrid(false);
    setWordWrap(false);
    setFrameShape(QFrame::Box);
    // every row as high as the next: 61,001 rows lay out at once
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of the font's height plus 4 pixels, so fitColumns can get the
    // height of all rows as that height times the row count.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    setGeometry(0, 0, 0, 0);
}

void CforceList::fill(const results::ColumnTable& columns, std::vector<results::RowTexts> rows)
{
    model_.fill(columns, std::move(rows));
    fitColumns();
}

void CforceList::fillIntervals(
    const results::ColumnTable& columns, std::vector<results::IntervalRow> rows)
{
    model_.fillIntervals(columns, std::move(rows));
    fitColumns();
}

void CforceList::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    fitColumns();
}

void CforceList::fitColumns()
{
    const results::ColumnTable* columns = model_.columns();
    // Until the model holds a column table there are no columns to size.
    if (!columns)
        return;
    // Only the first columnCount screen widths take part.
    const auto widths = std::span(columns->screenWidths).first(std::size_t(columns->columnCount));
    // the inside less a vertical scroll bar whenever the rows need one
    const int rowsHeight = verticalHeader()->defaultSectionSize() * model_.rowCount();
    const bool scrolls = rowsHeight > height() - 2 * frameWidth() - CMLHeaderCtrl::kHeight;
    const int inside = std::max(
        0, width() - 2 * frameWidth() - (scrolls ? verticalScrollBar()->sizeHint().width() : 0));
    int base = std::accumulate(widths.begin(), widths.end(), 0);
    // narrower or wider in proportion, the last column taking what is left
    int room = std::min(inside, base + extraWidth_);
    for (std::size_t i = 0; i < widths.size(); ++i) {
        // Each column gets its share of what is left. With widths 100, 50, 50 and room 300:
        // 100*300/200=150 leaves 150 over base 100, 50*150/100=75 leaves 75 over base 50, and the
        // last gets 50*75/50=75. Rounding losses pass to the later columns, and a zero base gives
        // width 0.
        const int width = base > 0 ? widths[i] * room / base : 0;
        header_->resizeSection(int(i), width);
        room -= width;
        base -= widths[i];
    }
}

void CforceList::setExtraWidth(int extra)
{
    extraWidth_ = extra;
    fitColumns();
}

void CforceList::empty()
{
    model_.empty();
}

void CforceList::hideList()
{
    empty();
    setGeometry(0, 0, 0, 0);
}

std::vector<int> CforceList::selectedRowIndices() const
{
    std::vector<int> rows;
    if (!selectionModel())
        return rows;
    for (const QItemSelectionRange& range : selectionModel()->selection())
        for (int r = range.top(); r <= range.bottom(); ++r)
            rows.push_back(r);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

} // namespace qv::app
