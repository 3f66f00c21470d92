/*
 * Answers operator prompts from queued scripts and records every question, filter and proposed
 * name. Yes/no questions share nextAnswer, and both file dialogs share nextFileName.
 */
#include "ScriptedPrompts.h"

namespace qv::app {

std::optional<bool> ScriptedPrompts::nextAnswer(const QString& question)
{
    // Every question is recorded even when no answer is left. An exhausted queue answers No, while
    // a queued empty answer passes through as empty.
    questions << question;
    if (answers.empty())
        return false;
    const std::optional<bool> answer = answers.front();
    answers.pop_front();
    return answer;
}

bool ScriptedPrompts::askYesNo(const QString& text)
{
    return nextAnswer(text).value_or(false);
}

OperatorPrompts::Choice ScriptedPrompts::askYesNoCancel(const QString& text)
{
    const std::optional<bool> answer = nextAnswer(text);
    // Only a queued empty answer leads to Cancel; an exhausted queue still gives No.
    if (!answer)
        return Choice::Cancel;
    return *answer ? Choice::Yes : Choice::No;
}

std::optional<QString> ScriptedPrompts::openFileName(
    const QString& directory, const QString& filter)
{
    proposedNames << directory;
    fileFilters << filter;
    return nextFileName(directory);
}

// The default suffix is ignored. The proposal and filter are recorded before a name is taken.
std::optional<QString> ScriptedPrompts::saveFileName(
    const QString& proposed, const QString& filter, const QString&)
{
    proposedNames << proposed;
    fileFilters << filter;
    return nextFileName(proposed);
}

std::optional<QString> ScriptedPrompts::nextFileName(const QString& proposed)
{
    // An exhausted queue cancels the dialog, and a queued empty name accepts the proposal.
    if (fileNames.empty())
        return std::nullopt;
    QString name = fileNames.front();
    fileNames.pop_front();
    return name.isEmpty() ? proposed : name;
}

} // namespace qv::app
