/*
 * Adds a View menu with a checkable Pushes action that drives the view's push marks. It also adds
 * a Push detection action to each menu titled exactly "Setup".
 */
#include "PushesMenu.h"

#include "ThalvimorView.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace qv::app {

void addViewMenu(QMenuBar& menuBar, CThalvimorView& view)
{
    auto* menu = new QMenu(QStringLiteral("&View"), &menuBar);
    menu->setObjectName(QStringLiteral("viewMenu"));
    QAction* pushes = menu->addAction(QStringLiteral("&Pushes"));
    pushes->setObjectName(QStringLiteral("viewPushes"));
    pushes->setCheckable(true);
    // The check is set before the connect, so this initial state does not call setPushesShown.
    pushes->setChecked(view.pushMarks().shown());
    pushes->setStatusTip(QStringLiteral("Mark each push on the curve graph"));
    QObject::connect(pushes, &QAction::toggled, &view, &CThalvimorView::setPushesShown);
    // The menu list is taken before the insert, so the loop below never sees the new View menu.
    // View goes before the second entry, or is appended when the bar has fewer than two.
    const QList<QAction*> menus = menuBar.actions();
    menuBar.insertMenu(menus.size() > 1 ? menus.at(1) : nullptr, menu);

    for (QAction* item : menus) {
        // The match is on the exact text "Setup". Every matching menu gets its own action.
        if (item->menu() && item->text() == QStringLiteral("Setup")) {
            QAction* detection = item->menu()->addAction(QStringLiteral("Push detection..."));
            detection->setObjectName(QStringLiteral("pushDetection"));
            detection->setStatusTip(QStringLiteral("The levels that find the pushes"));
            QObject::connect(
                detection, &QAction::triggered, &view, &CThalvimorView::editPushDetection);
        }
    }
}

} // namespace qv::app
