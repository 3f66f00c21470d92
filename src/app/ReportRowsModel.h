#pragma once

#include "results/ReportTables.h"
#include "results/SignalConversion.h"

#include <QAbstractTableModel>

#include <vector>

namespace qv::app {

// The texts of the results list: one column table and its rows. The
// interval table keeps its means and formats a row when it is shown or
// read, so a report of 61,001 rows shows at once.
class ReportRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Replaces columns and rows in one reset.
    void fill(const results::ColumnTable& columns, std::vector<results::RowTexts> rows);
    void fillIntervals(const results::ColumnTable& columns, std::vector<results::IntervalRow> rows);
    // No rows and no columns.
    void empty();

    const results::ColumnTable* columns() const { return columns_; }
    // The texts of row `row` (0 <= row < rowCount()).
    results::RowTexts rowTexts(int row) const;
    // The texts of every row, in list order.
    std::vector<results::RowTexts> allRowTexts() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const results::ColumnTable* columns_ = nullptr;
    std::vector<results::RowTexts> texts_;
    std::vector<results::IntervalRow> intervals_;
};

} // namespace qv::app
