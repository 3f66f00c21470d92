#pragma once

#include <QDialog>

class QLineEdit;

namespace qv::core {
struct CalibrationSet;
}

namespace qv::app {

class OperatorPrompts;

// Dialog 134: the attempt length and the start force of a force test,
// taken from and stored into the current calibration.
class CPerformDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTimeId = 1038;
    static constexpr int kStartForceId = 1039;

    CPerformDlg(
        core::CalibrationSet& calibration, OperatorPrompts& prompts, QWidget* parent = nullptr);

    // Field of a control id (1038, 1039), for tests.
    QLineEdit* field(int id) const;

    // Stores both values only when both are whole numbers in range;
    // otherwise says which one is wrong and stays open on it.
    void accept() override;

private:
    core::CalibrationSet& calibration_;
    OperatorPrompts& prompts_;
    QLineEdit* time_ = nullptr;
    QLineEdit* startForce_ = nullptr;
};

} // namespace qv::app
