#pragma once

#include "procedures/CalibrationProcedure.h"

#include <QDialog>
#include <QTimer>

class QLineEdit;
class QProgressBar;
class QPushButton;

namespace qv::link {
class UnitLink;
}

namespace qv::app {

class OperatorPrompts;

// Dialog 143, "Calibration": the offset, force and speed steps. Values
// set by finished steps stay in the current calibration, also on Cancel.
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
        QWidget* parent = nullptr);

    // The control of an id, for tests and pictures.
    QWidget* control(int id) const;
    QPushButton* okButton() const { return ok_; }
    const procedures::CalibrationProcedure& procedure() const { return procedure_; }

    void accept() override;
    void reject() override;

private:
    void go(procedures::CalibrationStep step);
    bool takeOverFields();
    void tick();
    void refresh();

    OperatorPrompts& prompts_;
    procedures::CalibrationProcedure procedure_;
    QTimer timer_;
    int32_t weightKg_ = 5;
    int32_t speedKmh_ = 20;
    QLineEdit* weight_ = nullptr;
    QLineEdit* speed_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* ok_ = nullptr;
};

} // namespace qv::app
