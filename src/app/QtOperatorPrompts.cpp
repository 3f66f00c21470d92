/*
 * Implements OperatorPrompts with Qt message boxes and file dialogs, each modal over parent_. The
 * boxes are titled with the application name.
 */
#include "QtOperatorPrompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace qv::app {

void QtOperatorPrompts::message(const QString& text)
{
    QMessageBox::warning(parent_, QApplication::applicationName(), text);
}

bool QtOperatorPrompts::askYesNo(const QString& text)
{
    // Only Yes gives true. No, or closing the box, gives false.
    return QMessageBox::question(
               parent_, QApplication::applicationName(), text, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

OperatorPrompts::Choice QtOperatorPrompts::askYesNoCancel(const QString& text)
{
    // Anything but Yes or No gives Cancel, including Escape or closing the window.
    switch (QMessageBox::question(parent_, QApplication::applicationName(), text,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return Choice::Yes;
    case QMessageBox::No:
        return Choice::No;
    default:
        return Choice::Cancel;
    }
}

std::optional<QString> QtOperatorPrompts::openFileName(
    const QString& directory, const QString& filter)
{
    QFileDialog dialog(parent_, QString(), directory, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile lets the user name a file that does not exist, so callers must cope with a path that
    // cannot be opened.
    dialog.setFileMode(QFileDialog::AnyFile);
    // Cancelling, or an empty selection, gives nullopt. Otherwise the result is the first selected
    // path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

std::optional<QString> QtOperatorPrompts::saveFileName(
    const QString& proposed, const QString& filter, const QString& defaultSuffix)
{
    QFileDialog dialog(parent_, QString(), proposed, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The suffix is added when the typed name has none. DontConfirmOverwrite is explicitly off, so
    // replacing an existing file asks first.
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

} // namespace qv::app
