#pragma once

#include "ReportRowsModel.h"

#include <QTableView>

#include <vector>

namespace qv::app {

class CMLHeaderCtrl;

// The main view's results list (control 1049): a report-style table of the
// row texts of one column table, with full-row selection and the two-line
// header. Hidden (empty rectangle) until a report places it.
class CforceList : public QTableView {
    Q_OBJECT
public:
    static constexpr int kControlId = 1049;

    explicit CforceList(QWidget* parent = nullptr);

    // Empties the list, then shows the columns (titles, screen widths) and
    // the rows.
    void fill(const results::ColumnTable& columns, std::vector<results::RowTexts> rows);
    void fillIntervals(const results::ColumnTable& columns, std::vector<results::IntervalRow> rows);
    // Deletes all rows and columns.
    void empty();
    // Empties the list and moves it to an empty rectangle.
    void hideList();

    // What a window larger than the base size adds to the list's width; the
    // columns share it.
    void setExtraWidth(int extra);

    CMLHeaderCtrl* headerCtrl() const { return header_; }
    const ReportRowsModel& rowsModel() const { return model_; }
    // The texts of every row, as the list shows them.
    std::vector<results::RowTexts> rows() const { return model_.allRowTexts(); }
    results::RowTexts rowTexts(int row) const { return model_.rowTexts(row); }
    // The selected rows' indices in list order.
    std::vector<int> selectedRowIndices() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The table's screen widths, narrowed in proportion where together they
    // are wider than the list's inside, so that no column hides behind a
    // scroll bar; widened in proportion by the extra width a larger window
    // gives the list.
    void fitColumns();

    ReportRowsModel model_;
    CMLHeaderCtrl* header_;
    int extraWidth_ = 0;
};

} // namespace qv::app
