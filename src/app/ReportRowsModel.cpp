/*
 * Presents one column table as a Qt table model, with either ready row texts or interval rows.
 * fill and fillIntervals each set one kind of row and clear the other inside a model reset, while
 * empty clears both and drops the columns. rowTexts and allRowTexts take the interval path
 * whenever interval rows are held, formatting them only when asked. data reads through rowTexts,
 * and headerData reads the column titles.
 */
#include "ReportRowsModel.h"

namespace qv::app {

namespace {

QString localText(std::string_view s)
{
    return QString::fromLocal8Bit(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

void ReportRowsModel::fill(const results::ColumnTable& columns, std::vector<results::RowTexts> rows)
{
    beginResetModel();
    // Only a pointer is kept, so the caller's column table must outlive this fill until the next
    // fill or empty().
    columns_ = &columns;
    texts_ = std::move(rows);
    intervals_.clear();
    endResetModel();
}

void ReportRowsModel::fillIntervals(
    const results::ColumnTable& columns, std::vector<results::IntervalRow> rows)
{
    beginResetModel();
    columns_ = &columns;
    texts_.clear();
    intervals_ = std::move(rows);
    endResetModel();
}

void ReportRowsModel::empty()
{
    beginResetModel();
    columns_ = nullptr;
    texts_.clear();
    intervals_.clear();
    endResetModel();
}

results::RowTexts ReportRowsModel::rowTexts(int row) const
{
    const auto r = std::size_t(row);
    // Interval rows win when any are held. row must be below rowCount(), or an empty vector is
    // indexed.
    return intervals_.empty() ? texts_[r] : results::intervalRowTexts(intervals_[r]);
}

std::vector<results::RowTexts> ReportRowsModel::allRowTexts() const
{
    return intervals_.empty() ? texts_ : results::intervalRowTexts(intervals_);
}

int ReportRowsModel::rowCount(const QModelIndex& parent) const
{
    // After any fill only one vector holds rows, so the sum is that vector's size. With no columns
    // set, there are no rows.
    return parent.isValid() || !columns_ ? 0 : static_cast<int>(texts_.size() + intervals_.size());
}

int ReportRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !columns_ ? 0 : columns_->columnCount;
}

QVariant ReportRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // Texts are decoded as the local 8-bit encoding.
        return localText(rowTexts(index.row())[std::size_t(index.column())]);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant ReportRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section >= columnCount())
        return {};
    return localText(columns_->titles[std::size_t(section)]);
}

} // namespace qv::app
