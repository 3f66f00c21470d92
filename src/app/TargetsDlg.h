#pragma once

#include "analysis/Targets.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;

namespace qv::app {

// Setup > Targets: the coach's band for the net peak force (in N or in body
// weights), the stroke rate and the left against right asymmetry. An edge
// at zero is open ("none"); OK is refused while a band's low edge lies above
// its high one.
class TargetsDlg : public QDialog {
    Q_OBJECT
public:
    explicit TargetsDlg(const analysis::Targets& targets, QWidget* parent = nullptr);

    analysis::Targets targets() const;

    void accept() override;

private:
    void showPeakUnit();

    QComboBox* peakUnit_;
    QDoubleSpinBox* peakLow_;
    QDoubleSpinBox* peakHigh_;
    QDoubleSpinBox* rateLow_;
    QDoubleSpinBox* rateHigh_;
    QDoubleSpinBox* asymmetryLow_;
    QDoubleSpinBox* asymmetryHigh_;
};

// The targets kept in the program's settings (none until set), and keeping
// them there.
analysis::Targets storedTargets();
void storeTargets(const analysis::Targets& targets);

} // namespace qv::app
