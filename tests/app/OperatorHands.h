#pragma once

// What the operator's hands do in the program's windows, for the tests
// that drive them: menu items and toolbar buttons chosen, modal dialogs
// answered once they are up, buttons found by their text, fields typed
// into in tab order.

#include "app/MainFrame.h"
#include "app/SimulatorPanel.h"
#include "core/CalibrationSet.h"
#include "link/SimulatedUnit.h"

#include "ModalWindow.h"

#include <QApplication>
#include <QDateTime>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <cmath>
#include <functional>

namespace qv::app::hands {

using qv::testing::whenModal;

template <typename Dialog> Dialog* activeDialog()
{
    return qobject_cast<Dialog*>(QApplication::activeModalWidget());
}

// Runs `command`; `drive` plays the operator in the modal dialog it opens.
// False when the command did not run or opened no dialog.
inline bool runWithDialog(CMainFrame& frame, int command, const std::function<void()>& drive)
{
    // a command that opens no dialog takes the answer with it
    QObject scope;
    bool driven = false;
    whenModal(
        [&](QWidget*) {
            drive();
            driven = true;
        },
        &scope);
    return frame.runCommand(command) && driven;
}

inline QAction* menuItem(CMainFrame& frame, const QString& menu, const QString& item)
{
    const auto plain = [](QString text) { return text.remove(QLatin1Char('&')); };
    for (QAction* top : frame.menuBar()->actions()) {
        if (plain(top->text()) != menu || !top->menu())
            continue;
        for (QAction* action : top->menu()->actions())
            if (plain(action->text()) == item)
                return action;
    }
    return nullptr;
}

// A menu item chosen once it is enabled; false when it is not there or
// stays greyed.
[[nodiscard]] inline bool choose(CMainFrame& frame, const QString& menu, const QString& item)
{
    QAction* action = menuItem(frame, menu, item);
    if (!action || !QTest::qWaitFor([action] { return action->isEnabled(); }))
        return false;
    action->trigger();
    return true;
}

// A toolbar button, found by the command it issues, clicked with the mouse
// once it is enabled; false when it is not there or stays greyed.
[[nodiscard]] inline bool press(CMainFrame& frame, const QString& menu, const QString& item)
{
    QAction* action = menuItem(frame, menu, item);
    auto* toolbar = frame.findChild<QToolBar*>(QStringLiteral("toolbar59392"));
    auto* button = action && toolbar ? qobject_cast<QToolButton*>(toolbar->widgetForAction(action))
                                     : nullptr;
    if (!button || !QTest::qWaitFor([button] { return button->isEnabled(); }))
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

inline QPushButton* button(QWidget* window, const QString& text)
{
    for (auto* b : window->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

inline QString text(QWidget* control)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    return {};
}

// False when `control` is no enabled button.
[[nodiscard]] inline bool click(QWidget* control)
{
    auto* button = qobject_cast<QPushButton*>(control);
    if (!button || !button->isEnabled())
        return false;
    button->click();
    return true;
}

// False when `control` is no edit field.
[[nodiscard]] inline bool setText(QWidget* control, const QString& value)
{
    auto* edit = qobject_cast<QLineEdit*>(control);
    if (!edit)
        return false;
    edit->setText(value);
    return true;
}

// The dialog's edits in the order Tab visits them.
inline QList<QLineEdit*> editsInTabOrder(QWidget* dialog)
{
    QList<QLineEdit*> edits;
    for (QWidget* w = dialog->nextInFocusChain(); w != dialog; w = w->nextInFocusChain())
        if (auto* edit = qobject_cast<QLineEdit*>(w); edit && edit->isVisible())
            edits << edit;
    return edits;
}

// Fills the dialog's first fields in tab order, as a person types them.
inline void typeFields(QWidget* dialog, const QStringList& texts)
{
    const QList<QLineEdit*> edits = editsInTabOrder(dialog);
    for (qsizetype i = 0; i < texts.size() && i < edits.size(); ++i) {
        edits[i]->selectAll();
        QTest::keyClicks(edits[i], texts[i]);
    }
}

// A whole number typed into a spin box of the simulated unit's panel as
// the window system delivers it (a click into the field, all of it
// selected, the digits, Enter), so nothing arrives while a dialog blocks
// the panel; false when the field does not show the number then.
[[nodiscard]] inline bool typeIntoPanel(CMainFrame& frame, const QString& name, int value)
{
    SimulatorPanel* panel = frame.simulatorPanel();
    auto* box = panel ? panel->findChild<QDoubleSpinBox*>(name) : nullptr;
    if (!box || !QTest::qWaitForWindowExposed(panel))
        return false;
    QWindow* window = panel->windowHandle();
    QTest::mouseClick(window, Qt::LeftButton, {}, box->mapTo(panel, QPoint(8, box->height() / 2)));
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    for (const QChar digit : QString::number(value))
        QTest::keyClick(window, digit.toLatin1());
    QTest::keyClick(window, Qt::Key_Enter);
    return box->value() == value;
}

// The register's dated folder of a measurement made at `time`.
inline QString dateFolder(int32_t time)
{
    return QDateTime::fromSecsSinceEpoch(time).toString(QStringLiteral("yyyy_MM_dd"));
}

inline bool near(double value, double expected, double relative)
{
    return std::fabs(value - expected) <= std::fabs(expected) * relative;
}

// Names each constant a calibration found more than 0.5 % away from the
// simulated unit's hidden one; empty when all three were found.
inline QString calibrationMisses(
    const qv::core::CalibrationSet& found, const qv::link::TrueCalibration& truth)
{
    QString misses;
    const auto check = [&misses](const char* name, double value, double expected) {
        if (!near(value, expected, 0.005))
            misses += QStringLiteral("%1 %2 (unit %3) ")
                          .arg(QLatin1String(name))
                          .arg(value)
                          .arg(expected);
    };
    check("offset", found.forceOffset, truth.forceOffset);
    check("force", found.forceFactor, truth.newtonsPerUnit);
    check("speed", found.speedFactor, truth.speedFactor);
    return misses;
}

} // namespace qv::app::hands
