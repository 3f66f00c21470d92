#pragma once

#include "procedures/Weighing.h"

#include <QDialog>
#include <QTimer>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace qv::link {
class UnitLink;
}

namespace qv::app {

class OperatorPrompts;

// Dialog 145, "Power dialog": the power test's attempt length and the
// weighing that must be done before OK starts the test; the weight found
// is shown beside "Done". Modal to the main window only, so the simulated
// unit's panel can change the load meanwhile.
class CWeightDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTimeId = 1002;
    static constexpr int kGoId = 1048;
    static constexpr int kStatusId = 1003;
    static constexpr int kProgressId = 1063;
    static constexpr int kInstructionId = 32800;

    CWeightDlg(core::Workspace& workspace, link::UnitLink& link, OperatorPrompts& prompts,
        QWidget* parent = nullptr);

    QWidget* control(int id) const;
    QPushButton* okButton() const { return ok_; }
    // The body weight the weighing found, once it is done.
    QLabel* found() const { return found_; }

    void accept() override;
    void reject() override;

private:
    void go();
    void tick();
    void refresh();

    core::Workspace& ws_;
    OperatorPrompts& prompts_;
    procedures::Weighing weighing_;
    QTimer timer_;
    QLineEdit* time_ = nullptr;
    QLineEdit* status_ = nullptr;
    QLabel* found_ = nullptr;
    QLabel* instruction_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* go_ = nullptr;
    QPushButton* ok_ = nullptr;
};

} // namespace qv::app
