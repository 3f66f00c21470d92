#pragma once

#include "core/Reporter.h"

#include <QString>

#include <optional>

namespace qv::app {

// Every blocking exchange with the operator: message boxes, yes/no
// questions and file dialogs. The program shows Qt dialogs; tests script
// the answers.
class OperatorPrompts : public core::Reporter {
public:
    // A modal message with an OK button (also what `report` shows).
    virtual void message(const QString& text) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool askYesNo(const QString& text) = 0;
    enum class Choice { Yes, No, Cancel };
    // A question with Yes, No and Cancel; Esc and closing the box cancel.
    virtual Choice askYesNoCancel(const QString& text) = 0;
    // `filter` in the dialog form "Quorvalenta Files (*.qvd)"; empty when
    // the operator cancels.
    virtual std::optional<QString> openFileName(const QString& directory, const QString& filter)
        = 0;
    virtual std::optional<QString> saveFileName(
        const QString& proposed, const QString& filter, const QString& defaultSuffix)
        = 0;

    void report(const std::string& text) override { message(QString::fromStdString(text)); }
};

} // namespace qv::app
