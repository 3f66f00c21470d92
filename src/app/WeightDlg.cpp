/*
 * Asks for the power test's attempt time and runs the body weighing before the test. Go validates
 * the time field and starts the Weighing procedure; a timer then calls tick every kTickMs, and
 * each tick moves the progress bar until the procedure stops waiting, when the timer stops and the
 * controls are refreshed. refresh sets the status text, the weight label and whether Go and OK are
 * enabled, all from the procedure's state. OK validates the time again and stores it in the
 * workspace settings; Cancel stops the timer and cancels the weighing.
 */
#include "WeightDlg.h"

#include "ControlIds.h"
#include "FieldValidation.h"
#include "OperatorPrompts.h"

#include "results/NumberText.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv::app {

CWeightDlg::CWeightDlg(
    core::Workspace& workspace, link::UnitLink& link, OperatorPrompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , ws_(workspace)
    , prompts_(prompts)
    , weighing_(workspace, link)
{
    setWindowTitle(QStringLiteral("Power dialog"));
    setWindowModality(Qt::WindowModal);
    auto* column = new QVBoxLayout(this);
    auto* timeRow = new QHBoxLayout;
    time_
        = withControlId(new QLineEdit(QString::number(ws_.settings.powerTestTime), this), kTimeId);
    time_->setMaximumWidth(80);
    timeRow->addWidget(new QLabel(QStringLiteral("Time (s):"), this));
    timeRow->addWidget(time_);
    timeRow->addStretch(1);
    column->addLayout(timeRow);

    auto* body = new QGroupBox(QStringLiteral("Body weight"), this);
    auto* grid = new QGridLayout(body);
    instruction_ = withControlId(
        new QLabel(
            QStringLiteral("Stand on to the plate. Do not move.\nOperator click Go button."), body),
        kInstructionId);
    go_ = withControlId(new QPushButton(QStringLiteral("Go"), body), kGoId);
    // Go never becomes the default button, so Enter does not start a weighing.
    go_->setAutoDefault(false);
    connect(go_, &QPushButton::clicked, this, &CWeightDlg::go);
    status_ = withControlId(new QLineEdit(body), kStatusId);
    status_->setReadOnly(true);
    found_ = new QLabel(body);
    // The label is sized for the widest expected weight, so the row does not shift when the weight
    // appears.
    found_->setMinimumWidth(found_->fontMetrics().horizontalAdvance(QStringLiteral("888.8 kg")));
    progress_ = withControlId(new QProgressBar(body), kProgressId);
    // The bar counts the weighing's samples, so a full bar means every sample has been taken.
    progress_->setRange(0, procedures::Weighing::kSamples);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    grid->addWidget(instruction_, 0, 0, 1, 3);
    grid->addWidget(go_, 1, 0);
    grid->addWidget(status_, 1, 1);
    grid->addWidget(found_, 1, 2);
    grid->addWidget(progress_, 2, 0, 1, 3);
    column->addWidget(body);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &CWeightDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CWeightDlg::reject);
    column->addWidget(buttons);

    timer_.setInterval(procedures::Weighing::kTickMs);
    connect(&timer_, &QTimer::timeout, this, &CWeightDlg::tick);
    // The controls start in whatever state the weighing reports before any Go.
    refresh();
}

QWidget* CWeightDlg::control(int id) const
{
    return findControl(*this, id);
}

void CWeightDlg::go()
{
    // An invalid time stops Go before the unit is contacted.
    if (!validatedInteger(time_, {}, prompts_))
        return;
    // If the weighing cannot start, the timer is never started and the controls keep their state.
    if (!weighing_.go()) {
        prompts_.message(QString::fromLatin1(procedures::kCommunicationError));
        return;
    }
    timer_.start();
    refresh();
}

void CWeightDlg::tick()
{
    const procedures::StepTick result = weighing_.tick();
    progress_->setValue(weighing_.progress());
    // While the weighing is waiting, the timer keeps running and nothing else changes.
    if (result == procedures::StepTick::Waiting)
        return;
    timer_.stop();
    if (result == procedures::StepTick::Done)
        instruction_->setText(QStringLiteral("Press OK to start test"));
    refresh();
    // The failure message comes after refresh, so the status field already shows the outcome
    // behind the box.
    if (result == procedures::StepTick::Failed)
        prompts_.message(QString::fromLatin1(procedures::kCommunicationError));
}

void CWeightDlg::refresh()
{
    status_->setText(QString::fromLatin1(procedures::stepStatusText(weighing_.status())));
    // The weight is shown only once the weighing reports Done; any other status clears the label.
    found_->setText(weighing_.status() == procedures::StepStatus::Done
            ? QStringLiteral("%1 kg").arg(
                QString::fromStdString(results::fixedText(ws_.record.bodyWeight, 0, 1)))
            : QString());
    progress_->setValue(weighing_.progress());
    go_->setEnabled(weighing_.goEnabled());
    ok_->setEnabled(weighing_.okEnabled());
}

void CWeightDlg::accept()
{
    // accept checks only the time field; whether the weighing has finished is enforced by OK being
    // enabled through okEnabled.
    const auto time = validatedInteger(time_, {}, prompts_);
    if (!time)
        return;
    ws_.settings.powerTestTime = *time;
    QDialog::accept();
}

void CWeightDlg::reject()
{
    // The timer is stopped before the cancel, so no tick reaches the weighing after it has been
    // cancelled.
    timer_.stop();
    weighing_.cancel();
    QDialog::reject();
}

} // namespace qv::app
