#pragma once

#include "CalibrationFields.h"

#include "procedures/CalibrationProcedure.h"

#include <QDialog>
#include <QTimer>

#include <array>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace qv::link {
class UnitLink;
}

namespace qv::app {

class OperatorPrompts;

// Dialog 143, "Calibration": the offset, force and speed steps, each
// showing what it found. OK keeps the values the steps set; Cancel puts
// back the calibration the dialog opened with. Modal to the main window
// only, so the simulated unit's panel can change the load meanwhile.
class CCalibDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kOffsetGoId = 1050;
    static constexpr int kForceGoId = 1051;
    static constexpr int kSpeedGoId = 1052;
    static constexpr int kOffsetStatusId = 1003;
    static constexpr int kForceStatusId = 1004;
    static constexpr int kSpeedStatusId = 1005;
    static constexpr int kWeightId = 1002;
    static constexpr int kSpeedId = 1071;
    static constexpr int kProgressId = 1063;

    CCalibDlg(core::Workspace& workspace, link::UnitLink& link, OperatorPrompts& prompts,
        CalibrationFields& fields, QWidget* parent = nullptr);

    // The control of an id, for tests and pictures.
    QWidget* control(int id) const;
    QPushButton* okButton() const { return ok_; }
    // What a step found, beside its status once it is done.
    QLabel* found(procedures::CalibrationStep step) const;
    const procedures::CalibrationProcedure& procedure() const { return procedure_; }

    void accept() override;
    void reject() override;

private:
    void go(procedures::CalibrationStep step);
    bool takeOverFields();
    void tick();
    void refresh();

    OperatorPrompts& prompts_;
    const core::CalibrationSet& calibration_;
    CalibrationFields& fields_;
    procedures::CalibrationProcedure procedure_;
    QTimer timer_;
    std::array<QLabel*, 3> found_ {};
    QLineEdit* weight_ = nullptr;
    QLineEdit* speed_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* ok_ = nullptr;
};

} // namespace qv::app
