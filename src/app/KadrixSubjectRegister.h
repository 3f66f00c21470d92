/*
 * Declares the `SubjectRegister` whose methods forward to the kadrix library.
 */
#pragma once

#include "SubjectRegister.h"

namespace qv::app {

// The subject register of libkadrix.so.
class KadrixSubjectRegister : public SubjectRegister {
public:
    void initialise(const std::string& root, const std::string& applicationFolder) override;
    bool hasValidSubject() override;
    bool subjectDialog() override;
    int32_t loadDialog() override;
    void fillDetails(core::SubjectDetails& details) override;
    void takeOverDetails(const core::SubjectDetails& details) override;
    // Turns a test's `int32_t` date and time into a folder name through the library.
    std::string dataFolder(int32_t testDateTime) override;
    std::string subjectFolder() override;
    void selectByPath(const std::string& path) override;
};

} // namespace qv::app
