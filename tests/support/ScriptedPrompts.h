#pragma once

#include "app/OperatorPrompts.h"

#include <QStringList>

#include <deque>
#include <optional>

namespace qv::app {

// Answers from a script, for tests: questions take the queued answers in
// order (No when none is left; an empty answer is Cancel where the question
// has one, No where it has not), file dialogs the queued names (cancel when
// none is left; an empty name takes what the dialog proposed, as pressing
// Save or Open at once does). Every text shown is recorded.
class ScriptedPrompts : public OperatorPrompts {
public:
    std::deque<std::optional<bool>> answers;
    std::deque<QString> fileNames;

    QStringList messages;
    QStringList questions;
    QStringList fileFilters;
    QStringList proposedNames;

    void message(const QString& text) override { messages << text; }
    bool askYesNo(const QString& text) override;
    Choice askYesNoCancel(const QString& text) override;
    std::optional<QString> openFileName(const QString& directory, const QString& filter) override;
    std::optional<QString> saveFileName(
        const QString& proposed, const QString& filter, const QString& defaultSuffix) override;

private:
    std::optional<bool> nextAnswer(const QString& question);
    std::optional<QString> nextFileName(const QString& proposed);
};

} // namespace qv::app
