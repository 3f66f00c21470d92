/*
 * A list model that stores no rows: each row's text is built from the prefix and its number when
 * asked.
 */
#include "NumberedListModel.h"

#include <algorithm>

namespace qv::app {

NumberedListModel::NumberedListModel(const QString& prefix, int count, QObject* parent)
    : QAbstractListModel(parent)
    , prefix_(prefix)
    , count_(std::max(count, 0))
{
}

int NumberedListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows exist only under the invalid root index.
    return parent.isValid() ? 0 : count_;
}

QVariant NumberedListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count_
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // Row 0 with prefix "Time (ms) " reads "Time (ms) 1".
    return prefix_ + QString::number(index.row() + 1);
}

} // namespace qv::app
