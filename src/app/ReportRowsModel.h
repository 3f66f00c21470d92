#pragma once

#include "results/ReportTables.h"

#include <QAbstractTableModel>

#include <vector>

namespace qv::app {

// The texts of the results list: one column table and its row texts, held
// as built, so a report of 61,001 rows shows at once.
class ReportRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Replaces columns and rows in one reset.
    void fill(const results::ColumnTable& columns, std::vector<results::RowTexts> rows);
    // No rows and no columns.
    void empty();

    const results::ColumnTable* columns() const { return columns_; }
    const std::vector<results::RowTexts>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const results::ColumnTable* columns_ = nullptr;
    std::vector<results::RowTexts> rows_;
};

} // namespace qv::app
