#pragma once

#include "core/SubjectDetails.h"

#include <cstdint>
#include <string>

namespace qv::app {

// The subject register as the program's flows call it: one member per
// export of libkadrix.so. Paths are the file system's bytes.
class SubjectRegister {
public:
    // What the load dialog ended with.
    static constexpr int32_t kLoadCancelled = 0;
    static constexpr int32_t kLoadSubjectData = 11;

    virtual ~SubjectRegister() = default;

    // KadrixInicA: reads the clubs and subjects under `root`.
    virtual void initialise(const std::string& root, const std::string& applicationFolder) = 0;
    // KadrixPlatny: the register has a valid current subject.
    virtual bool hasValidSubject() = 0;
    // KadrixectDialog: the subject dialog; true after OK.
    virtual bool subjectDialog() = 0;
    // NLoadDialog: the load dialog's result.
    virtual int32_t loadDialog() = 0;
    // KadrixNaplnSDA: the current subject into `details`.
    virtual void fillDetails(core::SubjectDetails& details) = 0;
    // KadrixKonvertSDA: `details` become the current subject.
    virtual void takeOverDetails(const core::SubjectDetails& details) = 0;
    // KadrixDataNameA: the current subject's folder for a measurement made
    // at `testDateTime`, created when missing.
    virtual std::string dataFolder(int32_t testDateTime) = 0;
    // KadrixDirA: the current subject's application folder.
    virtual std::string subjectFolder() = 0;
    // KadrixPodlaDatA: selects the subject whose folder begins `path`.
    virtual void selectByPath(const std::string& path) = 0;
};

} // namespace qv::app
