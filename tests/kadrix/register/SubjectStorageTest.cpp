/*
 * Exercises the register's subject storage through RegisterFixture. saveSubject writes
 * currentSubject as an XML record in a directory named surname_given_year. listSubjects fills
 * subjectNames and the parallel applicationDataFlags from the data root. loadSubject reads a
 * record back into currentSubject. The tests check the exact bytes written, how names and flags
 * are listed, and how missing elements and old windows-1250 files are read. They also check that
 * damaged or unreadable files leave currentSubject untouched and show one message, and that a name
 * which climbs out of the root is never written.
 */
#include "RegisterFixture.h"

#include "register/SubjectNames.h"

#include <algorithm>
#include <sys/stat.h>

namespace kadrix::reg::test {
namespace {

// Fills every field but Komentar with non-ASCII names, so the saved file, the directory name and
// the round trip all carry Slovak letters; Komentar keeps its default, which the saved record
// shows as an empty element.
SubjectInfo slovakExample()
{
    SubjectInfo s;
    s.Meno = u"Ôsmy";
    s.Priezvisko = u"Skúška";
    s.Rok = 1980;
    s.Mesiac = 5;
    s.Den = 12;
    s.Klub = u"Ľadový klub";
    s.KG = 70;
    s.CM = 180;
    s.Pohlavie = 1;
    return s;
}

// Wraps element lines in the record's fixed frame: the declaration ends in a bare LF while the
// root's tags end in CRLF, as saveSubject writes them.
std::string subjectFile(const std::string& children)
{
    return "<?xml version=\"1.0\"?>\n<SubjectInfo>\r\n" + children + "</SubjectInfo>\r\n";
}

using SubjectStorage = RegisterFixture;

TEST_F(SubjectStorage, SavedFileIsByteForByteTheDesignedOne)
{
    reg.currentSubject = slovakExample();
    reg.saveSubject();
    // The directory name comes from Priezvisko, Meno and Rok; each element sits on its own CRLF
    // line in a fixed order, with Komentar last and written as a start and end tag even when
    // empty.
    EXPECT_EQ(readFile(u"Skúška_Ôsmy_1980/subject.xml"),
        subjectFile("<Meno>Ôsmy</Meno>\r\n"
                    "<Priezvisko>Skúška</Priezvisko>\r\n"
                    "<Rok>1980</Rok>\r\n"
                    "<Mesiac>5</Mesiac>\r\n"
                    "<Den>12</Den>\r\n"
                    "<Klub>Ľadový klub</Klub>\r\n"
                    "<KG>70</KG>\r\n"
                    "<CM>180</CM>\r\n"
                    "<Pohlavie>1</Pohlavie>\r\n"
                    "<Komentar></Komentar>\r\n"));
    // After a save the subject is valid and fromMeasurement is false.
    EXPECT_TRUE(reg.subjectValid);
    EXPECT_FALSE(reg.fromMeasurement);
}

TEST_F(SubjectStorage, SavingANewSubjectListsItWithoutApplicationData)
{
    // A directory holding QUORVALENTA is what listSubjects flags as having application data.
    makeDirectory(u"Old_One_1970/QUORVALENTA");
    // Listing comes first, so the save below has to add its directory to lists that are already
    // filled.
    reg.listSubjects();
    reg.currentSubject = slovakExample();
    reg.fromMeasurement = true;
    reg.saveSubject();
    reg.saveSubject(); // the same names and year again: no second entry
    // The new name is appended after the listed one with flag 0, since saving writes no
    // QUORVALENTA folder; the repeated save adds nothing.
    EXPECT_EQ(
        reg.subjectNames, (std::vector<std::u16string> { u"Old_One_1970", u"Skúška_Ôsmy_1980" }));
    EXPECT_EQ(reg.applicationDataFlags, (std::vector<int32_t> { 1, 0 }));
    // Saving clears fromMeasurement even when it was set.
    EXPECT_FALSE(reg.fromMeasurement);
    // No temporary file is left beside the record.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path(u"Skúška_Ôsmy_1980")), {}), 1);
}

TEST_F(SubjectStorage, ListingTakesDirectoriesOnlyAndFlagsApplicationData)
{
    makeDirectory(u"A_a_1990/QUORVALENTA");
    makeDirectory(u"B_b_1991");
    // A plain file named QUORVALENTA sets the flag as well.
    writeFile(u"C_c_1992/QUORVALENTA", "a file counts as well");
    // A file at the root is skipped: only directories are listed as subjects.
    writeFile(u"kluby.xml", "<kluby/>");
    reg.listSubjects();
    // Pairs each name with its flag and sorts them, so the check does not depend on the order the
    // listing produced.
    std::vector<std::pair<std::u16string, int32_t>> listed;
    for (size_t i = 0; i < reg.subjectNames.size(); ++i)
        listed.emplace_back(reg.subjectNames[i], reg.applicationDataFlags[i]);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed,
        (std::vector<std::pair<std::u16string, int32_t>> {
            { u"A_a_1990", 1 }, { u"B_b_1991", 0 }, { u"C_c_1992", 1 } }));

    // A root that does not exist yields two empty lists, replacing what the first listing filled.
    reg.dataRoot += u"/missing";
    reg.listSubjects();
    EXPECT_TRUE(reg.subjectNames.empty());
    EXPECT_TRUE(reg.applicationDataFlags.empty());
}

TEST_F(SubjectStorage, LoadReadsBackWhatWasSavedWithEscapes)
{
    SubjectInfo s = slovakExample();
    // Every character XML reserves appears, so the escaping of both Komentar and Klub can be
    // checked.
    s.Komentar = u"x < y & \"q\" 'a' > z";
    s.Klub = u"Tom & Jerry";
    reg.currentSubject = s;
    reg.saveSubject();
    // <, > and & are escaped in element text; double and single quotes are written as they are.
    EXPECT_NE(readFile(u"Skúška_Ôsmy_1980/subject.xml")
                  .find("<Komentar>x &lt; y &amp; \"q\" 'a' &gt; z</Komentar>"),
        std::string::npos);
    // Clearing the in-memory subject means the comparison proves every field came from the file.
    reg.currentSubject = {};
    reg.subjectValid = false;
    reg.loadSubject(u"Skúška_Ôsmy_1980");
    EXPECT_EQ(reg.currentSubject, s);
    EXPECT_TRUE(reg.subjectValid);
    EXPECT_TRUE(exists(u"Skúška_Ôsmy_1980/QUORVALENTA")); // loading makes the application folder
    // A good load shows no message.
    EXPECT_TRUE(messages.shown.empty());
}

// Older installations wrote windows-1250 bytes under a declaration that
// names no encoding.
TEST_F(SubjectStorage, OldWindows1250FileKeepsItsNames)
{
    // The element text is raw single bytes, not UTF-8; the checks expect the same names the
    // directory name carries.
    writeFile(u"Kováč_Ján_1965/subject.xml",
        subjectFile("<Meno>J\xE1n</Meno>\r\n<Priezvisko>Kov\xE1\xE8</Priezvisko>\r\n"));
    reg.loadSubject(u"Kováč_Ján_1965");
    EXPECT_EQ(reg.currentSubject.Meno, u"Ján");
    EXPECT_EQ(reg.currentSubject.Priezvisko, u"Kováč");
    EXPECT_TRUE(exists(u"Kováč_Ján_1965/QUORVALENTA"));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SubjectStorage, MissingElementsTakeTheTextOfTheLastOneFound)
{
    struct Case {
        const char* what;
        std::string file;
        SubjectInfo expected;
    };
    // Each field missing from the file takes the text of the element read last before it, in the
    // record's field order, and number fields take that text's leading integer. In the first case
    // Priezvisko repeats "M", KG takes 12 from "12 Ice", and Komentar and Pohlavie, which follow
    // CM, take "180".
    const Case cases[] = {
        { "missing KG takes the club's leading number",
            subjectFile("<Meno>M</Meno>\r\n<Klub>12 Ice</Klub>\r\n<CM>180</CM>\r\n"),
            { .Meno = u"M",
                .Priezvisko = u"M",
                .Klub = u"12 Ice",
                .KG = 12,
                .CM = 180,
                .Komentar = u"180",
                .Pohlavie = 180 } },
        { "references and another layout",
            "<SubjectInfo>\n  <Meno>A&lt;B&#x41;</Meno>\n  <Rok> -7x</Rok>\n</SubjectInfo>",
            { .Meno = u"A<BA",
                .Priezvisko = u"A<BA",
                .Rok = -7,
                .Mesiac = -7,
                .Den = -7,
                .Klub = u" -7x",
                .KG = -7,
                .CM = -7,
                .Komentar = u" -7x",
                .Pohlavie = -7 } },
        { "another root", "<Other><Meno>M</Meno></Other>", {} },
    };
    for (const Case& c : cases) {
        writeFile(u"S_s_1/subject.xml", c.file);
        // The leftover value shows that a load replaces every field; with another root nothing
        // matches, so the subject becomes all defaults and still counts as valid.
        reg.currentSubject.Komentar = u"old";
        reg.loadSubject(u"S_s_1");
        EXPECT_EQ(reg.currentSubject, c.expected) << c.what;
        EXPECT_TRUE(reg.subjectValid) << c.what;
    }
}

TEST_F(SubjectStorage, UnreadableFileIsReportedAndChangesNothing)
{
    reg.currentSubject = slovakExample();
    reg.subjectValid = true;
    makeDirectory(u"NoFile_x_1980"); // listed, but cannot be loaded
    writeFile(u"Broken_x_1980/subject.xml", "<SubjectInfo><Meno>x</SubjectInfo>");
    writeFile(u"Two_x_1980/subject.xml", "<a/>\n<b/>");
    // Creates the directory so mkfifo can put a named pipe where the record should be.
    writeFile(u"Fifo_x_1980/.keep", "");
    ASSERT_EQ(::mkfifo(path(u"Fifo_x_1980/subject.xml").c_str(), 0600), 0);
    // Each damaged or unreadable file message ends with this sentence; a missing file gets only
    // the shorter open error.
    const std::u16string kept = u". The file was left as it is; nothing was changed.";
    const struct {
        std::u16string name;
        std::u16string message;
    } cases[] = {
        { u"NoFile_x_1980", u"Cannot open file: subject.xml" },
        { u"Broken_x_1980",
            shown(u"Broken_x_1980/subject.xml")
                + u" is damaged at line 1: <Meno> is never closed (the file may be cut "
                  u"short)"
                + kept },
        { u"Two_x_1980",
            shown(u"Two_x_1980/subject.xml") + u" is damaged at line 2: more than one root element"
                + kept },
        { u"Fifo_x_1980",
            shown(u"Fifo_x_1980/subject.xml") + u" cannot be read: not a regular file" + kept },
    };
    // Each case starts valid with a clean message list. A failed load must clear subjectValid,
    // keep the previous subject, show exactly one message and not create the application folder.
    for (const auto& c : cases) {
        messages.shown.clear();
        reg.subjectValid = true;
        reg.loadSubject(c.name);
        EXPECT_FALSE(reg.subjectValid);
        EXPECT_EQ(reg.currentSubject, slovakExample());
        EXPECT_EQ(messages.shown, std::vector<std::u16string> { c.message });
        EXPECT_FALSE(exists(c.name + u"/QUORVALENTA"));
    }
}

TEST_F(SubjectStorage, NameThatLeavesTheRegisterIsNotWritten)
{
    // With this surname the subject's directory name would climb two levels above the register's
    // root, as the checked escaped_x_0 path shows.
    reg.currentSubject.Priezvisko = u"../../escaped";
    reg.currentSubject.Meno = u"x";
    reg.saveSubject();
    EXPECT_FALSE(std::filesystem::exists(root.parent_path().parent_path() / "escaped_x_0"));
    // The refused save adds nothing to the list.
    EXPECT_TRUE(reg.subjectNames.empty());
    // dataName for the same subject must not create anything outside the root either.
    reg.dataName(1238196600);
    EXPECT_FALSE(std::filesystem::exists(root.parent_path().parent_path() / "escaped_x_0"));
}

} // namespace
} // namespace kadrix::reg::test
