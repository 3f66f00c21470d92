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
    columns_ = &columns;
    rows_ = std::move(rows);
    endResetModel();
}

void ReportRowsModel::empty()
{
    beginResetModel();
    columns_ = nullptr;
    rows_.clear();
    endResetModel();
}

int ReportRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !columns_ ? 0 : static_cast<int>(rows_.size());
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
        return localText(rows_[std::size_t(index.row())][std::size_t(index.column())]);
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
