#pragma once

#include <QMainWindow>

namespace qv::core {
struct Workspace;
}

namespace qv::app {

// The program's main window.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(core::Workspace& workspace, QWidget* parent = nullptr);

private:
    core::Workspace& workspace_;
};

} // namespace qv::app
