/*
 * Exercises the register's folder operations through the fixture's Register: dated folders for
 * measurement data, finding the subject that owns a data path, carrying a measurement record into
 * and out of the current subject, and reset. Tests save subjects to disk first wherever a later
 * call needs an existing subject folder. Several reload a known subject before a call so that an
 * unchanged result can be told apart from a new one.
 */
#include "RegisterFixture.h"

#include "register/SubjectNames.h"

namespace kadrix::reg::test {
namespace {

class RegisterOperations : public RegisterFixture {
protected:
    // Clears the current subject first so no field of an earlier one is saved with it; the folder
    // is named from family, given and year, as Family_Given_1980.
    void saveSubject(const std::u16string& family, const std::u16string& given, int32_t year)
    {
        reg.currentSubject = {};
        reg.currentSubject.Priezvisko = family;
        reg.currentSubject.Meno = given;
        reg.currentSubject.Rok = year;
        reg.currentSubject.KG = year % 100;
        reg.saveSubject();
    }
    static constexpr int32_t march27 = 1238155200; // 2009-03-27 12:00 UTC
};

TEST_F(RegisterOperations, DateFolderIsMadeOnceAndFlagsTheSubject)
{
    saveSubject(u"Skúška", u"Ôsmy", 1980);
    // The subject's flag starts at 0 after the save, and dataName sets it to 1 when it creates the
    // date folder.
    ASSERT_EQ(reg.applicationDataFlags, std::vector<int32_t> { 0 });
    const std::u16string folder = reg.dataName(march27);
    EXPECT_EQ(folder, reg.dataRoot + u"/Skúška_Ôsmy_1980/QUORVALENTA/2009_03_27");
    EXPECT_TRUE(exists(u"Skúška_Ôsmy_1980/QUORVALENTA/2009_03_27"));
    EXPECT_EQ(reg.applicationDataFlags, std::vector<int32_t> { 1 });

    reg.applicationDataFlags[0] = 0; // shows whether the second call sets it again
    // An hour later is still the same date, so the existing folder is returned and, since it is
    // not made again, the flag stays 0.
    EXPECT_EQ(reg.dataName(march27 + 3600), folder);
    EXPECT_EQ(reg.applicationDataFlags, std::vector<int32_t> { 0 });
    EXPECT_EQ(reg.applicationDirectory(), reg.dataRoot + u"/Skúška_Ôsmy_1980/QUORVALENTA");
}

TEST_F(RegisterOperations, DateFolderOfAnUnsavedSubjectIsReturnedButNotMade)
{
    // The taken-over record has only a name, so the given name is empty and the year 0, which
    // gives the folder name "From File__0".
    reg.takeOverRecord({ .name = u"From File" });
    const std::u16string folder = reg.dataName(march27);
    EXPECT_EQ(folder, reg.dataRoot + u"/From File__0/QUORVALENTA/2009_03_27");
    EXPECT_FALSE(exists(u"From File__0"));
}

TEST_F(RegisterOperations, SelectByDataPathMatchesWholeFolderNames)
{
    // Each folder listed before its longer namesake, so a prefix would win.
    saveSubject(u"Family", u"Given", 1980);
    // Year 19801 makes Family_Given_19801, whose name starts with Family_Given_1980, so a prefix
    // match would pick the wrong subject.
    saveSubject(u"Family", u"Given", 19801);
    saveSubject(u"Novak", u"Jan", 1965);
    // Likewise Novak_Jan_1965 is a prefix of Novak_Jan_1965_old_1965.
    saveSubject(u"Novak", u"Jan_1965_old", 1965);
    saveSubject(u"Other", u"One", 1990);
    // A folder differing only in case, as a case-sensitive disk of an older
    // installation may hold; the register makes no such folder itself.
    writeFile(u"OTHER_ONE_1990/subject.xml",
        "<SubjectInfo><Meno>ONE</Meno><Priezvisko>OTHER</Priezvisko><Rok>1990</Rok></SubjectInfo>");
    reg.listSubjects();
    const std::u16string root = reg.dataRoot;
    struct Case {
        std::u16string path;
        std::u16string loaded; // empty: no owner
    };
    const Case cases[] = {
        { u"/Family_Given_19801/QUORVALENTA/a.qvd", u"Family_Given_19801" },
        { u"/Novak_Jan_1965_old_1965/QUORVALENTA/2009_03_27/a.qvd", u"Novak_Jan_1965_old_1965" },
        { u"/Novak_Jan_1965/QUORVALENTA/2009_03_27/a.qvd", u"Novak_Jan_1965" },
        { u"/Novak_Jan_1965", u"Novak_Jan_1965" },
        { u"/Other_One_1990/x", u"Other_One_1990" },
        { u"/OTHER_ONE_1990/x", u"OTHER_ONE_1990" }, // its own case before the other's
        { u"/other_one_1990/x", u"Other_One_1990" }, // else A-Z case ignored
        { u"/Family_Given_1980x/a.qvd", u"" },
        { u"/Oth", u"" },
    };
    for (const Case& c : cases) {
        // Reloading a known subject before each case makes a miss visible: the loaded folder stays
        // Family_Given_1980 and subjectValid turns false.
        reg.loadSubject(u"Family_Given_1980");
        reg.selectByDataPath(root + c.path);
        EXPECT_EQ(reg.subjectValid, !c.loaded.empty()) << toNarrow(c.path);
        EXPECT_EQ(reg.loadedDirectory, c.loaded.empty() ? u"Family_Given_1980" : c.loaded)
            << toNarrow(c.path);
    }
    // After a miss the old subject's folder is still built.
    EXPECT_EQ(reg.applicationDirectory(), root + u"/Family_Given_1980/QUORVALENTA");

    // With no listed subjects no path can match, so even a path that matched above clears
    // subjectValid.
    reg.subjectNames.clear();
    reg.subjectValid = true;
    reg.selectByDataPath(root + u"/Other_One_1990/a.qvd");
    EXPECT_FALSE(reg.subjectValid);
}

TEST_F(RegisterOperations, TakeOverAndFillRecord)
{
    reg.now = [] { return std::time_t(1797422400); }; // 2026-12-16 12:00 UTC
    // Meno, Rok, the birth date and the club are set here; the expected record below shows that
    // takeOverRecord replaces them with empty values.
    reg.currentSubject = { .Meno = u"x", .Rok = 1990, .Mesiac = 3, .Den = 4, .Klub = u"Club" };
    reg.subjectValid = true;
    reg.takeOverRecord({ .name = u"Whole Name",
        .sex = -1,
        .age = 33,
        .height = 181,
        .weight = 77,
        .comment1 = u"a",
        .comment2 = u"b",
        .comment3 = u"c" });
    // The age is not stored, and the three comments are joined without a separator into Komentar.
    EXPECT_EQ(reg.currentSubject,
        (SubjectInfo { .Priezvisko = u"Whole Name",
            .KG = 77,
            .CM = 181,
            .Komentar = u"abc",
            .Pohlavie = -1 }));
    EXPECT_TRUE(reg.fromMeasurement);
    EXPECT_TRUE(reg.subjectValid); // unchanged

    struct Case {
        int32_t year, month, day, age;
    };
    // Ages count from the fixed now of 2026-12-16. Born 1965-09-09 has had the birthday, so 61.
    // Month 0 still gives 2026 - 2000 = 26, while month 13 gives 0.
    for (const Case c :
        { Case { 1965, 9, 9, 61 }, Case { 2000, 0, 5, 26 }, Case { 2000, 13, 1, 0 } }) {
        reg.currentSubject = { .Meno = u"Ôsmy",
            .Priezvisko = u"Skúška",
            .Rok = c.year,
            .Mesiac = c.month,
            .Den = c.day,
            .KG = 70,
            .CM = 180,
            .Komentar = u"note",
            .Pohlavie = 1 };
        // Every field starts with a value that differs from the result, so each one is shown to be
        // overwritten; comment2 and comment3 end empty.
        SubjectDetailsW record { u"old", 0, 99, 0, 0, u"1", u"2", u"3" };
        reg.fillRecord(record);
        EXPECT_EQ(
            record, (SubjectDetailsW { u"Skúška Ôsmy", 1, c.age, 180, 70, u"note", u"", u"" }))
            << c.year << "-" << c.month;
    }
}

TEST_F(RegisterOperations, ResetGoesBackToTheStateAtLoad)
{
    // Saving fills subjectNames and applicationDataFlags, so reset has lists to empty.
    saveSubject(u"Family", u"Given", 1980);
    reg.clubNames = { u"Ice" };
    reg.fromMeasurement = true;
    reg.reset();
    EXPECT_TRUE(reg.dataRoot.empty() && reg.applicationFolder.empty());
    EXPECT_TRUE(
        reg.subjectNames.empty() && reg.applicationDataFlags.empty() && reg.clubNames.empty());
    EXPECT_EQ(reg.currentSubject, SubjectInfo {});
    EXPECT_FALSE(reg.subjectValid);
    EXPECT_FALSE(reg.fromMeasurement);
}

} // namespace
} // namespace kadrix::reg::test
