/*
 * Lists a measurement's attempts, each with its length, and reports the chosen row as an attempt
 * index. The list starts on the first row. A double click or OK accepts, and Cancel rejects.
 */
#include "CompareAttemptDlg.h"

#include "results/NumberText.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace qv::app {

CompareAttemptDlg::CompareAttemptDlg(
    const core::MeasurementRecord& record, const QString& fileName, QWidget* parent)
    : QDialog(parent)
    , attempts_(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("Compare with"));
    attempts_->setObjectName(QStringLiteral("attempts"));
    const results::NumberText numbers;
    // The count is clamped to kMaxAttempts so sampleCount is never read past its end. A negative
    // attemptCount gives an empty list.
    const int32_t count = std::min<int32_t>(record.attemptCount, core::kMaxAttempts);
    for (int32_t a = 0; a < count; ++a) {
        // A negative sample count shows as 0. The count divided by 1000 is shown as seconds.
        const int32_t samples = std::max<int32_t>(record.sampleCount[std::size_t(a)], 0);
        attempts_->addItem(QStringLiteral("Attempt No. %1   %2 s")
                               .arg(a + 1)
                               .arg(QString::fromStdString(numbers.fixed(samples / 1000.0, 0, 3))));
    }
    attempts_->setCurrentRow(0);
    connect(attempts_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Attempt of %1:").arg(fileName)));
    layout->addWidget(attempts_);
    layout->addWidget(buttons);
}

int32_t CompareAttemptDlg::attempt() const
{
    // currentRow is -1 when the list has no current row, and that case gives attempt 0.
    return std::max(attempts_->currentRow(), 0);
}

} // namespace qv::app
