#include "CforceList.h"

#include "CMLHeaderCtrl.h"

#include <QHeaderView>

#include <algorithm>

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
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    setGeometry(0, 0, 0, 0);
}

void CforceList::fill(const results::ColumnTable& columns, std::vector<results::RowTexts> rows)
{
    model_.fill(columns, std::move(rows));
    setColumnWidths(columns);
}

void CforceList::fillIntervals(
    const results::ColumnTable& columns, std::vector<results::IntervalRow> rows)
{
    model_.fillIntervals(columns, std::move(rows));
    setColumnWidths(columns);
}

void CforceList::setColumnWidths(const results::ColumnTable& columns)
{
    for (int i = 0; i < columns.columnCount; ++i)
        header_->resizeSection(i, columns.screenWidths[std::size_t(i)]);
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
