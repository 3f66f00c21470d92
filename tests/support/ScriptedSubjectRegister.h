#pragma once

#include "app/SubjectRegister.h"

#include <QStringList>

#include <deque>

namespace qv::app {

// A register that answers from a script, for tests of the flows: every
// call is recorded by its export's name, in order.
class ScriptedSubjectRegister : public SubjectRegister {
public:
    bool valid = false;
    // OK of the subject dialog makes the subject valid; cancel when empty.
    std::deque<bool> dialogAnswers;
    // Load dialog results; cancelled when empty.
    std::deque<int32_t> loadResults;
    core::SubjectDetails subject;
    std::string folder;
    std::string dataFolderPath;

    QStringList calls;
    core::SubjectDetails takenOver;
    std::string selectedPath;

    void initialise(const std::string& root, const std::string& applicationFolder) override;
    bool hasValidSubject() override;
    bool subjectDialog() override;
    int32_t loadDialog() override;
    void fillDetails(core::SubjectDetails& details) override;
    void takeOverDetails(const core::SubjectDetails& details) override;
    std::string dataFolder(int32_t testDateTime) override;
    std::string subjectFolder() override;
    void selectByPath(const std::string& path) override;
};

} // namespace qv::app
