#pragma once

#include <QDockWidget>

namespace qv::link {
class SimulatedUnit;
}

namespace qv::app {

// "Simulated unit": what lies on the plate and how fast the belt runs,
// with the faults a real unit can have, for training operators and
// showing the program without the treadmill.
class SimulatorPanel : public QDockWidget {
    Q_OBJECT
public:
    static constexpr int kGarbageBytes = 64;

    SimulatorPanel(link::SimulatedUnit& unit, QWidget* parent = nullptr);

private:
    link::SimulatedUnit& unit_;
};

} // namespace qv::app
