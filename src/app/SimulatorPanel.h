#pragma once

#include <QWidget>

namespace qv::link {
class SimulatedUnit;
}

namespace qv::app {

// "Simulated unit": what lies on the plate and how fast the belt runs,
// with the faults a real unit can have, for training operators and
// showing the program without the treadmill. A window of its own, so the
// dialogs that block the main window (calibration, check, weighing) leave
// it free to change the load while they measure.
class SimulatorPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGarbageBytes = 64;

    explicit SimulatorPanel(link::SimulatedUnit& unit);

private:
    link::SimulatedUnit& unit_;
};

} // namespace qv::app
