#include "PerformDlg.h"

#include "OperatorPrompts.h"

#include "core/CalibrationSet.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <optional>

namespace qv::app {

namespace {

struct Range {
    int32_t min;
    int32_t max;
};

constexpr Range kTimeRange { 1, 60 };
constexpr Range kStartForceRange { 0, 6000 };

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

// The value of `edit` when it is a whole number within `range`; otherwise
// the operator is told what to enter and the field is selected.
std::optional<int32_t> validated(QLineEdit* edit, Range range, OperatorPrompts& prompts)
{
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok, 10);
    if (!ok || value < range.min || value > range.max) {
        prompts.message(QStringLiteral("Please enter an integer between %1 and %2.")
                            .arg(range.min)
                            .arg(range.max));
        edit->setFocus();
        edit->selectAll();
        return std::nullopt;
    }
    return value;
}

} // namespace

CPerformDlg::CPerformDlg(
    core::CalibrationSet& calibration, OperatorPrompts& prompts, QWidget* parent)
    : QDialog(parent)
    , calibration_(calibration)
    , prompts_(prompts)
{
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
    const auto time = validated(time_, kTimeRange, prompts_);
    if (!time)
        return;
    const auto startForce = validated(startForce_, kStartForceRange, prompts_);
    if (!startForce)
        return;
    calibration_.testTime = *time;
    calibration_.startForce = *startForce;
    QDialog::accept();
}

} // namespace qv::app
