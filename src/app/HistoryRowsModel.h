#pragma once

#include "analysis/HistoryTable.h"
#include "analysis/SubjectHistory.h"

#include <QAbstractTableModel>

#include <vector>

namespace qv::app {

// The history's table: one row per attempt by date, then one greyed row
// per file that could not be read, its reason where the figures would be.
class HistoryRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The column an unreadable file's reason starts in; it spans the rest.
    static constexpr int kReasonColumn = 2;

    using QAbstractTableModel::QAbstractTableModel;

    void fill(analysis::History history);
    const analysis::History& history() const { return history_; }
    bool isUnreadable(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QVariant attemptData(int row, int column, int role) const;
    QVariant unreadableData(int row, int column, int role) const;

    analysis::History history_;
    // each attempt's cells, made once: a season has thousands of rows
    std::vector<analysis::HistoryCells> cells_;
};

} // namespace qv::app
