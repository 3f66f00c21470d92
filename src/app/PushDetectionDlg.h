#pragma once

#include "analysis/PushDetectionSettings.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QSpinBox;

namespace qv::app {

// Setup > Push detection: the levels and rules that split an attempt into
// pushes, the mains hum taken out first and the leg of each attempt's first
// push. The boxes keep each level in its range; OK is refused while the
// level to leave a push lies above the one to enter it.
class PushDetectionDlg : public QDialog {
    Q_OBJECT
public:
    explicit PushDetectionDlg(
        const analysis::PushDetectionSettings& settings, QWidget* parent = nullptr);

    analysis::PushDetectionSettings settings() const;

    void accept() override;

private:
    QDoubleSpinBox* enter_;
    QDoubleSpinBox* leave_;
    QDoubleSpinBox* ripplePeak_;
    QSpinBox* shortestPush_;
    QSpinBox* shortestGap_;
    QComboBox* mains_;
    QComboBox* firstLeg_;
};

// The levels kept in the program's settings (the defaults until set), and
// keeping them there.
analysis::PushDetectionSettings storedPushDetection();
void storePushDetection(const analysis::PushDetectionSettings& settings);

} // namespace qv::app
