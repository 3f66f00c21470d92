/*
 * Stands in for the subject register in tests. Each method appends its own fixed tag to `calls`,
 * so a test can check which methods ran and in what order. Results come from public fields the
 * test sets beforehand: the validity flag, queued dialog answers and load results, a subject, and
 * folder paths. What callers hand in is kept in takenOver and selectedPath for later checks.
 */
#include "ScriptedSubjectRegister.h"

namespace qv::app {

void ScriptedSubjectRegister::initialise(const std::string&, const std::string&)
{
    calls << QStringLiteral("KadrixInicA");
}

bool ScriptedSubjectRegister::hasValidSubject()
{
    calls << QStringLiteral("KadrixPlatny");
    return valid;
}

bool ScriptedSubjectRegister::subjectDialog()
{
    calls << QStringLiteral("KadrixectDialog");
    // A missing answer counts as a refused dialog, and the queue is popped only when it holds one.
    const bool ok = !dialogAnswers.empty() && dialogAnswers.front();
    if (!dialogAnswers.empty())
        dialogAnswers.pop_front();
    // A confirmed dialog makes later hasValidSubject calls return true; nothing here sets valid
    // back to false.
    valid = valid || ok;
    return ok;
}

int32_t ScriptedSubjectRegister::loadDialog()
{
    calls << QStringLiteral("NLoadDialog");
    // An empty queue reports kLoadCancelled, so unscripted loads behave as cancelled.
    if (loadResults.empty())
        return kLoadCancelled;
    const int32_t result = loadResults.front();
    loadResults.pop_front();
    return result;
}

void ScriptedSubjectRegister::fillDetails(core::SubjectDetails& details)
{
    calls << QStringLiteral("KadrixNaplnSDA");
    // The whole details are replaced, not merged.
    details = subject;
}

void ScriptedSubjectRegister::takeOverDetails(const core::SubjectDetails& details)
{
    calls << QStringLiteral("KadrixKonvertSDA");
    takenOver = details;
}

// The argument is ignored, so every call returns the same path.
std::string ScriptedSubjectRegister::dataFolder(int32_t)
{
    calls << QStringLiteral("KadrixDataNameA");
    return dataFolderPath;
}

std::string ScriptedSubjectRegister::subjectFolder()
{
    calls << QStringLiteral("KadrixDirA");
    return folder;
}

void ScriptedSubjectRegister::selectByPath(const std::string& path)
{
    calls << QStringLiteral("KadrixPodlaDatA");
    selectedPath = path;
}

} // namespace qv::app
