#pragma once

#include "procedures/LiveCheck.h"

#include <QDialog>
#include <QTimer>

class QLineEdit;

namespace qv::link {
class UnitLink;
}

namespace qv::app {

class OperatorPrompts;

// Dialog 135, "Check dialog": the live force in kp and the belt speed in
// km/h, ten times a second, with the current calibration.
class CCheckDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kForceId = 1041;
    static constexpr int kSpeedId = 1042;

    // Opens the unit; when it cannot, the operator is told and the dialog
    // shows the last live values.
    CCheckDlg(core::Workspace& workspace, link::UnitLink& link, OperatorPrompts& prompts,
        QWidget* parent = nullptr);
    ~CCheckDlg() override;

    QLineEdit* field(int id) const;
    // One refresh of the texts, as the 100 ms timer does it.
    void refresh();

protected:
    void done(int result) override;

private:
    OperatorPrompts& prompts_;
    procedures::LiveCheck check_;
    QTimer timer_;
    QLineEdit* force_ = nullptr;
    QLineEdit* speed_ = nullptr;
};

} // namespace qv::app
