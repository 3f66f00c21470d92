#pragma once

// A modal window answered by a test once it is up.

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace qv::testing {

// Runs `act` on the next modal window once it is up, and closes the window
// when `act` left it open. Nothing runs once `context` is gone.
inline void whenModal(std::function<void(QWidget*)> act, QObject* context = qApp)
{
    QTimer::singleShot(0, context, [act] {
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        QWidget* window = QApplication::activeModalWidget();
        act(window);
        if (window->isVisible())
            window->close();
    });
}

} // namespace qv::testing
