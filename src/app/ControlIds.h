#pragma once

#include <QString>
#include <QWidget>

namespace qv::app {

// A dialog's controls carry their resource id as object name, so tests and
// pictures find them as the dialog's own code does.
template <typename W> W* withControlId(W* widget, int id)
{
    widget->setObjectName(QString::number(id));
    return widget;
}

inline QWidget* findControl(const QWidget& dialog, int id)
{
    return dialog.findChild<QWidget*>(QString::number(id));
}

} // namespace qv::app
