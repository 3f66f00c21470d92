#pragma once

#include <QDialog>

#include <array>

class QLineEdit;

namespace qv::core {
struct GraphSettings;
}

namespace qv::app {

class OperatorPrompts;

// "Y-axes settings & Graph options": minimum, maximum and step of the axis
// of each quantity.
class CYaxesDlg : public QDialog {
    Q_OBJECT
public:
    CYaxesDlg(core::GraphSettings& settings, OperatorPrompts& prompts, QWidget* parent = nullptr);

    // Field of a control id (1002..1004, 1017..1022), for tests.
    QLineEdit* field(int id) const;

    void accept() override;

private:
    core::GraphSettings& settings_;
    OperatorPrompts& prompts_;
    std::array<QLineEdit*, 9> fields_ {}; // min, max, step of force, speed, power
};

} // namespace qv::app
