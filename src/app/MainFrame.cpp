#include "MainFrame.h"

#include "core/Workspace.h"

namespace qv::app {

CMainFrame::CMainFrame(core::Workspace& workspace, QWidget* parent)
    : QMainWindow(parent), workspace_(workspace)
{
    setWindowTitle(QStringLiteral("Pendarik - Quorvalenta"));
    resize(800, 600);
}

} // namespace qv::app
