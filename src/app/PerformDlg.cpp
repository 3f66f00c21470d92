/*
 * A modal dialog for a force test's time in seconds and its start force in newtons. Both values
 * are read from the calibration set given to the constructor and written back to it. OK checks
 * each field with validatedInteger, which is given the prompts, time first. The first field that
 * fails keeps the dialog open and leaves the calibration unchanged. Each edit carries its numeric
 * id as its object name, and field() maps those ids back to the edits.
 */
#include "PerformDlg.h"

#include "FieldValidation.h"
#include "OperatorPrompts.h"

#include "core/CalibrationSet.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace qv::app {

namespace {

// These bounds go to validatedInteger: time in seconds, start force in newtons, matching the unit
// labels of the rows.
constexpr IntegerRange kTimeRange { 1, 60 };
constexpr IntegerRange kStartForceRange { 0, 6000 };

// Builds one grid row with the caption in column 0, the edit in column 1 and the unit in column 2.
// The edit is capped at 80 px, and its object name is the id as decimal text. The edit is returned
// so the dialog can keep a pointer to it.
QLineEdit* addRow(QGridLayout* grid, int row, const QString& caption, const QString& unit,
    int32_t value, int id, QWidget* parent)
{
    auto* edit = new QLineEdit(QString::number(value), parent);
    edit->setObjectName(QString::number(id));
    edit->setMaximumWidth(80);
    grid->addWidget(new QLabel(caption, parent), row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(new QLabel(unit, parent), row, 2);
    return edit;
}

} // namespace

CPerformDlg::CPerformDlg(
    core::CalibrationSet& calibration, OperatorPrompts& prompts, QWidget* parent)
    : QDialog(parent)
    , calibration_(calibration)
    , prompts_(prompts)
{
    // Parenting the grid to the dialog makes it the dialog's layout. Rows 0 and 1 hold the fields,
    // and row 2 holds the buttons spanning all three columns.
    auto* grid = new QGridLayout(this);
    time_ = addRow(grid, 0, QStringLiteral("Time:"), QStringLiteral("(s)"), calibration.testTime,
        kTimeId, this);
    startForce_ = addRow(grid, 1, QStringLiteral("Start Force:"), QStringLiteral(" (N)"),
        calibration.startForce, kStartForceId, this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CPerformDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CPerformDlg::reject);
    grid->addWidget(buttons, 2, 0, 1, 3);
    time_->setFocus();
}

// Any id other than the two constants gives nullptr.
QLineEdit* CPerformDlg::field(int id) const
{
    if (id == kTimeId)
        return time_;
    if (id == kStartForceId)
        return startForce_;
    return nullptr;
}

void CPerformDlg::accept()
{
    // The checks run in order and return early, so a bad time (for example 61) stops before the
    // start force is even read.
    const auto time = validatedInteger(time_, kTimeRange, prompts_);
    if (!time)
        return;
    const auto startForce = validatedInteger(startForce_, kStartForceRange, prompts_);
    if (!startForce)
        return;
    // Both values are written only after both passed, so the calibration never gets one new value
    // paired with one old value.
    calibration_.testTime = *time;
    calibration_.startForce = *startForce;
    QDialog::accept();
}

} // namespace qv::app
