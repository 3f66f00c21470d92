/*
 * Adds the athlete screen toggle to the View menu and Targets to the Setup menu, and wires each to
 * its window or dialog. The athlete window is looked up among the frame's children each time, so
 * it is made once and reused.
 */
#include "AthleteMenu.h"

#include "AthleteWindow.h"
#include "CommandIds.h"
#include "MainFrame.h"
#include "TargetsDlg.h"
#include "ThalvimorView.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace qv::app {

namespace {

// Matches a top-level menu by its exact text. Returns null when none matches, and the Targets item
// then stays out of the menus.
QMenu* menuNamed(QMenuBar& bar, const QString& text)
{
    for (QAction* item : bar.actions())
        if (item->menu() && item->text() == text)
            return item->menu();
    return nullptr;
}

} // namespace

void addAthleteItems(CMainFrame& frame, const core::Workspace& workspace)
{
    QAction* screen = frame.commandAction(cmd::AthleteScreen);
    screen->setObjectName(QStringLiteral("viewAthleteScreen"));
    screen->setCheckable(true);
    if (auto* viewMenu = frame.menuBar()->findChild<QMenu*>(QStringLiteral("viewMenu")))
        viewMenu->addAction(screen);
    // Unchecking only hides the window. visibilityChanged keeps the check in step when the window
    // is shown or closed some other way.
    QObject::connect(screen, &QAction::toggled, &frame, [&frame, &workspace, screen](bool on) {
        auto* window = frame.findChild<AthleteWindow*>();
        if (!on) {
            if (window)
                window->hide();
            return;
        }
        if (!window) {
            window = new AthleteWindow(workspace, frame, &frame);
            QObject::connect(
                window, &AthleteWindow::visibilityChanged, screen, &QAction::setChecked);
        }
        window->place();
    });

    QAction* targets = frame.commandAction(cmd::Targets);
    targets->setObjectName(QStringLiteral("setupTargets"));
    if (QMenu* setup = menuNamed(*frame.menuBar(), QStringLiteral("Setup")))
        setup->addAction(targets);
    QObject::connect(targets, &QAction::triggered, &frame, [&frame] {
        // The dialog starts from the stored targets, not from the window's.
        TargetsDlg dialog(storedTargets(), &frame);
        if (dialog.exec() != QDialog::Accepted)
            return;
        // Accepted targets are stored, handed to an open athlete window, and the main view is
        // repainted.
        storeTargets(dialog.targets());
        if (auto* window = frame.findChild<AthleteWindow*>())
            window->setTargets(dialog.targets());
        frame.view()->update(); // the Pushes report prints them
    });
}

} // namespace qv::app
