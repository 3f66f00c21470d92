/*
 * Declares the Qt implementation of OperatorPrompts. It holds only a parent widget, which may be
 * null and can be swapped with setParent so later dialogs appear over another window.
 */
#pragma once

#include "OperatorPrompts.h"

class QWidget;

namespace qv::app {

// Message boxes and file dialogs over a parent window.
class QtOperatorPrompts : public OperatorPrompts {
public:
    explicit QtOperatorPrompts(QWidget* parent = nullptr)
        : parent_(parent)
    {
    }
    void setParent(QWidget* parent) { parent_ = parent; }

    void message(const QString& text) override;
    bool askYesNo(const QString& text) override;
    Choice askYesNoCancel(const QString& text) override;
    std::optional<QString> openFileName(const QString& directory, const QString& filter) override;
    std::optional<QString> saveFileName(
        const QString& proposed, const QString& filter, const QString& defaultSuffix) override;

private:
    // This pointer is not owned. It is used as the dialog parent at each call, so it must still
    // exist then, or be null.
    QWidget* parent_;
};

} // namespace qv::app
