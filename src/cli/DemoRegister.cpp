#include "DemoRegister.h"

#include "register/FileSystemNames.h"
#include "register/RegisterCalls.h"
#include "register/RegisterFiles.h"
#include "register/TextConvert.h"

#include <iostream>

namespace qv::cli {

namespace {

constexpr std::u16string_view kClub = u"Demo Skating Club";

} // namespace

void DemoRegister::Entry::show(const std::u16string& text)
{
    std::cerr << kadrix::reg::toNarrow(text) << '\n';
}

bool DemoRegister::Entry::runSubjectDialog(kadrix::reg::Register& reg)
{
    // "New club", then the skater's fields and OK.
    reg.addClub(std::u16string(kClub));
    kadrix::reg::SubjectInfo& s = reg.currentSubject;
    s.Meno = u"Demo";
    s.Priezvisko = u"Skater";
    s.Rok = 2001;
    s.Mesiac = 4;
    s.Den = 12;
    s.Klub = kClub;
    s.KG = 78;
    s.CM = 182;
    s.Pohlavie = 1;
    s.Komentar = u"simulated measuring unit";
    return true;
}

DemoRegister::DemoRegister(const std::filesystem::path& root)
    : register_(entry_)
{
    kadrix::reg::initialise(
        register_, entry_, kadrix::reg::fileSystemName(root.string()), u"QUORVALENTA");
}

bool DemoRegister::fillDetails(core::SubjectDetails& details)
{
    if (!register_.subjectValid && !kadrix::reg::subjectDialog(register_, entry_))
        return false;
    kadrix::SubjectDetailsW record;
    register_.fillRecord(record);
    const kadrix::SubjectDetailsA narrow = kadrix::reg::toNarrow(record);
    details = { narrow.name, narrow.sex, narrow.age, narrow.height, narrow.weight, narrow.comment1,
        narrow.comment2, narrow.comment3 };
    return register_.subjectValid;
}

std::filesystem::path DemoRegister::dataFolder(int32_t testDateTime)
{
    return kadrix::reg::fsPath(register_.dataName(testDateTime));
}

std::filesystem::path DemoRegister::clubFile() const
{
    return kadrix::reg::fsPath(register_.dataRoot) / kadrix::reg::fsPath(kadrix::reg::clubFileName);
}

std::filesystem::path DemoRegister::subjectFile() const
{
    return kadrix::reg::fsPath(register_.dataRoot)
        / kadrix::reg::fsPath(register_.subjectDirectory())
        / kadrix::reg::fsPath(kadrix::reg::subjectFileName);
}

} // namespace qv::cli
