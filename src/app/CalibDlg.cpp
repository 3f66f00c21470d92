/*
 * Drives a CalibrationProcedure from the calibration dialog. Each Go button takes over the weight
 * and speed fields when its step needs them, then starts the step and a timer whose ticks advance
 * it and move the progress bar. After every change, refresh sets each Go button, status, found
 * label and OK from the procedure's state. The shared CalibrationFields keep the weight and speed
 * last taken over, and the found values are read from the workspace's current calibration set. OK
 * finishes the procedure; Cancel cancels it.
 */
#include "CalibDlg.h"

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

#include <optional>

namespace qv::app {

namespace {

using procedures::CalibrationStep;

// Ranges the weight (kg) and speed (km/h) fields must fall within before a step or OK uses them.
constexpr IntegerRange kWeightRange { 5, 260 };
constexpr IntegerRange kSpeedRange { 5, 30 };

// A step's id is the base id plus the step's enum value.
constexpr int goId(CalibrationStep step)
{
    return CCalibDlg::kOffsetGoId + static_cast<int>(step);
}

constexpr int statusId(CalibrationStep step)
{
    return CCalibDlg::kOffsetStatusId + static_cast<int>(step);
}

// The steps refresh walks through.
constexpr CalibrationStep kSteps[] { CalibrationStep::Offset, CalibrationStep::Force,
    CalibrationStep::Speed };

// The value a step sets, as the operator checks it against the unit.
QString foundText(CalibrationStep step, const core::CalibrationSet& calibration)
{
    // Shows the offset with one decimal, the force factor with four and the speed factor with
    // none.
    switch (step) {
    case CalibrationStep::Offset:
        return QStringLiteral("Offset %1")
            .arg(QString::fromStdString(results::fixedText(calibration.forceOffset, 0, 1)));
    case CalibrationStep::Force:
        return QStringLiteral("%1 N per unit")
            .arg(QString::fromStdString(results::fixedText(calibration.forceFactor, 0, 4)));
    case CalibrationStep::Speed:
        return QStringLiteral("Speed factor %1")
            .arg(QString::fromStdString(results::fixedText(calibration.speedFactor, 0, 0)));
    }
    return {};
}

// Takes two arguments: the spread measured and the largest spread a still plate may have.
const QString kPlateMoved = QStringLiteral(
    "The plate was not still during this step: its force samples spread over %1 units, a still "
    "plate's over %2 at most. Let the belt and the plate come to rest (nobody on it for the "
    "offset, only the weight for the force) and repeat the step?");

} // namespace

CCalibDlg::CCalibDlg(core::Workspace& workspace, link::UnitLink& link, OperatorPrompts& prompts,
    CalibrationFields& fields, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , prompts_(prompts)
    , calibration_(workspace.settings.currentCalibration)
    , fields_(fields)
    , procedure_(workspace, link)
{
    setWindowTitle(QStringLiteral("Calibration"));
    setWindowModality(Qt::WindowModal);
    auto* column = new QVBoxLayout(this);

    // A step's row: its instruction, Go, the status and what it found.
    auto stepRow = [this](QGroupBox* group, const QString& instruction, CalibrationStep step) {
        auto* row = new QGridLayout(group);
        row->addWidget(new QLabel(instruction, group), 0, 0, 1, 3);
        // Without auto default, Enter in a field does not press a Go button.
        auto* go = withControlId(new QPushButton(QStringLiteral("Go"), group), goId(step));
        go->setAutoDefault(false);
        connect(go, &QPushButton::clicked, this, [this, step] { this->go(step); });
        auto* status = withControlId(new QLineEdit(group), statusId(step));
        status->setReadOnly(true);
        auto* found = new QLabel(group);
        // room for the widest value from the start: the status keeps its width
        constexpr core::CalibrationSet widest { 8888.8f, 8.8888f, 0, 0, 88888.0f };
        found->setMinimumWidth(found->fontMetrics().horizontalAdvance(foundText(step, widest)));
        // found_ is indexed by the step's value, one label per step.
        found_[std::size_t(step)] = found;
        row->addWidget(go, 1, 0);
        row->addWidget(status, 1, 1);
        row->addWidget(found, 1, 2);
        return row;
    };

    auto* offset = new QGroupBox(QStringLiteral("Force Offset calibration"), this);
    QGridLayout* offsetRow = stepRow(offset,
        QStringLiteral("Remove weight (if any)  from \n the sensor and click Go button"),
        CalibrationStep::Offset);
    progress_ = withControlId(new QProgressBar(offset), kProgressId);
    // The bar runs from 0 to the number of samples a step takes.
    progress_->setRange(0, procedures::CalibrationProcedure::kSamples);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    offsetRow->addWidget(progress_, 2, 0, 1, 3);
    column->addWidget(offset);

    auto* calibration = new QGroupBox(QStringLiteral("Calibration"), this);
    auto* inner = new QGridLayout(calibration);
    // The fields start from the values last taken over.
    weight_
        = withControlId(new QLineEdit(QString::number(fields_.weightKg), calibration), kWeightId);
    speed_ = withControlId(new QLineEdit(QString::number(fields_.speedKmh), calibration), kSpeedId);
    inner->addWidget(new QLabel(QStringLiteral("Weight (kg):"), calibration), 0, 0);
    inner->addWidget(weight_, 0, 1);
    inner->addWidget(new QLabel(QStringLiteral("Speed (km/h)"), calibration), 0, 2);
    inner->addWidget(speed_, 0, 3);
    auto* force = new QGroupBox(QStringLiteral("Force"), calibration);
    stepRow(force,
        QStringLiteral("Set weight, put above weight onto \n the plate and click Go button."),
        CalibrationStep::Force);
    auto* speed = new QGroupBox(QStringLiteral("Speed"), calibration);
    stepRow(speed, QStringLiteral("Set speed, start skatemill \n and click Go button."),
        CalibrationStep::Speed);
    inner->addWidget(force, 1, 0, 1, 2);
    inner->addWidget(speed, 1, 2, 1, 2);
    column->addWidget(calibration);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &CCalibDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CCalibDlg::reject);
    column->addWidget(buttons);

    // Ticks at the procedure's own interval, and only while a step runs.
    timer_.setInterval(procedures::CalibrationProcedure::kTickMs);
    connect(&timer_, &QTimer::timeout, this, &CCalibDlg::tick);
    refresh();
}

QWidget* CCalibDlg::control(int id) const
{
    return findControl(*this, id);
}

QLabel* CCalibDlg::found(CalibrationStep step) const
{
    return found_[std::size_t(step)];
}

// Checks weight, then speed, and stops at the first that fails. The shared fields change only when
// both pass, as a pair.
bool CCalibDlg::takeOverFields()
{
    const auto weight = validatedInteger(weight_, kWeightRange, prompts_);
    if (!weight)
        return false;
    const auto speed = validatedInteger(speed_, kSpeedRange, prompts_);
    if (!speed)
        return false;
    fields_ = { *weight, *speed };
    return true;
}

void CCalibDlg::go(CalibrationStep step)
{
    // The offset step uses neither weight nor speed, so it runs even when the fields are invalid.
    if (step != CalibrationStep::Offset && !takeOverFields())
        return;
    // When the procedure does not start the step, a communication error is shown and the timer
    // stays stopped.
    if (!procedure_.go(step, fields_.weightKg, fields_.speedKmh)) {
        prompts_.message(QString::fromLatin1(procedures::kCommunicationError));
        return;
    }
    // the fields show the values last taken over
    weight_->setText(QString::number(fields_.weightKg));
    speed_->setText(QString::number(fields_.speedKmh));
    timer_.start();
    refresh();
}

void CCalibDlg::tick()
{
    // Read before tick, so that a repeat can use the step that just ran.
    const std::optional<CalibrationStep> step = procedure_.runningStep();
    const procedures::StepTick result = procedure_.tick();
    progress_->setValue(procedure_.progress());
    // While the step waits, the timer keeps going and the dialog is left as it is.
    if (result == procedures::StepTick::Waiting)
        return;
    // The step has ended, so the timer stops and the dialog shows its final status before any
    // message.
    timer_.stop();
    refresh();
    // A failed unit is reported after refresh, so the dialog already shows the step's status.
    if (procedure_.unitFailed())
        prompts_.message(QString::fromLatin1(procedures::kCommunicationError));
    // a value taken from a moving plate would shift every later force
    if (result == procedures::StepTick::Done && step && procedure_.plateMoved()
        && prompts_.askYesNo(kPlateMoved.arg(procedure_.lastSpread())
                                 .arg(procedures::CalibrationProcedure::kStillSpread)))
        go(*step);
}

void CCalibDlg::refresh()
{
    for (CalibrationStep step : kSteps) {
        control(goId(step))->setEnabled(procedure_.goEnabled(step));
        static_cast<QLineEdit*>(control(statusId(step)))
            ->setText(QString::fromLatin1(procedures::stepStatusText(procedure_.status(step))));
        // A found value is shown only once its step is Done, read from the current calibration
        // set.
        found(step)->setText(procedure_.status(step) == procedures::StepStatus::Done
                ? foundText(step, calibration_)
                : QString());
    }
    progress_->setValue(procedure_.progress());
    ok_->setEnabled(procedure_.okEnabled());
}

void CCalibDlg::accept()
{
    // OK stops ticking and finishes the procedure before the fields are checked. If a field fails,
    // the dialog stays open.
    timer_.stop();
    procedure_.finish();
    refresh();
    if (!takeOverFields())
        return;
    QDialog::accept();
}

void CCalibDlg::reject()
{
    // Ticking stops before the procedure cancels, so no tick runs a cancelled step.
    timer_.stop();
    procedure_.cancel();
    QDialog::reject();
}

} // namespace qv::app
