/*
 * Puts `SubjectRegister` onto the kadrix library's functions. Subject details are copied field by
 * field between `core::SubjectDetails` and `kadrix::SubjectDetailsA` on the way in and out. Folder
 * names come back through string out-parameters.
 */
#include "KadrixSubjectRegister.h"

#include "kadrix/Kadrix.h"

namespace qv::app {

namespace {

// Positional initialisation: the fields must be listed in the order of `SubjectDetailsA`'s
// members.
kadrix::SubjectDetailsA toRegister(const core::SubjectDetails& d)
{
    return { d.name, d.sex, d.age, d.height, d.weight, d.comment1, d.comment2, d.comment3 };
}

// Likewise in the order of `core::SubjectDetails`' members.
core::SubjectDetails fromRegister(const kadrix::SubjectDetailsA& d)
{
    return { d.name, d.sex, d.age, d.height, d.weight, d.comment1, d.comment2, d.comment3 };
}

} // namespace

void KadrixSubjectRegister::initialise(
    const std::string& root, const std::string& applicationFolder)
{
    KadrixInicA(root, applicationFolder);
}

bool KadrixSubjectRegister::hasValidSubject()
{
    return KadrixPlatny();
}

bool KadrixSubjectRegister::subjectDialog()
{
    return KadrixectDialog();
}

int32_t KadrixSubjectRegister::loadDialog()
{
    return NLoadDialog();
}

void KadrixSubjectRegister::fillDetails(core::SubjectDetails& details)
{
    // The record starts as a copy of `details`, so any field the library does not change comes
    // back unchanged.
    kadrix::SubjectDetailsA record = toRegister(details);
    KadrixNaplnSDA(&record);
    details = fromRegister(record);
}

void KadrixSubjectRegister::takeOverDetails(const core::SubjectDetails& details)
{
    const kadrix::SubjectDetailsA record = toRegister(details);
    // Only hands the record over; `details` is not changed.
    KadrixKonvertSDA(&record);
}

std::string KadrixSubjectRegister::dataFolder(int32_t testDateTime)
{
    std::string folder;
    // The library writes the name into `folder`; if it writes nothing, the result is empty.
    KadrixDataNameA(testDateTime, folder);
    return folder;
}

std::string KadrixSubjectRegister::subjectFolder()
{
    std::string folder;
    KadrixDirA(folder);
    return folder;
}

void KadrixSubjectRegister::selectByPath(const std::string& path)
{
    KadrixPodlaDatA(path);
}

} // namespace qv::app
