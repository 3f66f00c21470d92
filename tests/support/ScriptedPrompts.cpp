#include "ScriptedPrompts.h"

namespace qv::app {

bool ScriptedPrompts::askYesNo(const QString& text)
{
    questions << text;
    if (answers.empty())
        return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<QString> ScriptedPrompts::openFileName(
    const QString& directory, const QString& filter)
{
    proposedNames << directory;
    fileFilters << filter;
    return nextFileName(directory);
}

std::optional<QString> ScriptedPrompts::saveFileName(
    const QString& proposed, const QString& filter, const QString&)
{
    proposedNames << proposed;
    fileFilters << filter;
    return nextFileName(proposed);
}

std::optional<QString> ScriptedPrompts::nextFileName(const QString& proposed)
{
    if (fileNames.empty())
        return std::nullopt;
    QString name = fileNames.front();
    fileNames.pop_front();
    return name.isEmpty() ? proposed : name;
}

} // namespace qv::app
