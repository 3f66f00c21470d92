/*
 * Drives the register library for the demo. The constructor points it at the register root.
 * fillDetails enters the demo club and skater when KadrixPlatny reports false, then copies the
 * library's record into the program's subject details. dataFolder and subjectFile ask the library
 * for their paths; clubFile is built from the root.
 */
#include "DemoRegister.h"

#include "kadrix/Kadrix.h"
#include "kadrix/SubjectScript.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

namespace qv::cli {

namespace {

constexpr const char* kClub = "Demo Skating Club";

// "New club" unless an earlier demo made it, then the skater's fields and OK.
bool enterSkater()
{
    kadrix::SubjectScript& entry = KadrixSubjectScript();
    const std::vector<std::string> clubs = entry.clubs();
    std::string refusal;
    // The club is added only when it is not listed, so a second demo in the same register keeps
    // one.
    if (std::find(clubs.begin(), clubs.end(), kClub) == clubs.end())
        refusal = entry.addClub(kClub);
    // The skater is entered only when adding the club raised no refusal; any refusal is printed
    // and gives false.
    if (refusal.empty())
        refusal = entry.enterSubject({ .givenName = "Demo",
            .familyName = "Skater",
            .day = 12,
            .month = 4,
            .year = 2001,
            .club = kClub,
            .weight = 78,
            .height = 182,
            .comment = "simulated measuring unit",
            .sex = 1 });
    if (!refusal.empty())
        std::cerr << refusal << '\n';
    return refusal.empty();
}

} // namespace

DemoRegister::DemoRegister(const std::filesystem::path& root)
    : root_(root)
{
    KadrixInicA(root.string(), "QUORVALENTA");
}

bool DemoRegister::fillDetails(core::SubjectDetails& details)
{
    // The skater is entered only when KadrixPlatny is false, and KadrixPlatny is asked again at
    // the end to decide the result.
    if (!KadrixPlatny() && !enterSkater())
        return false;
    kadrix::SubjectDetailsA record;
    KadrixNaplnSDA(&record);
    // The record's fields, copied in the order of core::SubjectDetails.
    details = { record.name, record.sex, record.age, record.height, record.weight, record.comment1,
        record.comment2, record.comment3 };
    return KadrixPlatny();
}

std::filesystem::path DemoRegister::dataFolder(int32_t testDateTime)
{
    std::string folder;
    KadrixDataNameA(testDateTime, folder);
    return folder;
}

std::filesystem::path DemoRegister::clubFile() const
{
    return root_ / "kluby.xml";
}

std::filesystem::path DemoRegister::subjectFile() const
{
    std::string applicationFolder;
    KadrixDirA(applicationFolder);
    return std::filesystem::path(applicationFolder).parent_path() / "subject.xml";
}

} // namespace qv::cli
