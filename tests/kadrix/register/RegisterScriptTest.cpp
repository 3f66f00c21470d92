/*
 * Drives RegisterScript, which runs the register's dialog actions over the fixture's Register and
 * returns each refusal or failure as a text answer, empty on success. The actions are adding a
 * club and entering, picking, reading and listing subjects. Each test checks the answer text, and
 * that a refused call leaves the register's subject state and files as they were. The recording
 * message sink proves nothing was shown or asked.
 */
#include "RegisterFixture.h"

#include "register/RegisterScript.h"

#include <algorithm>
#include <functional>

namespace kadrix::reg::test {
namespace {

class RegisterScriptTest : public RegisterFixture {
protected:
    // Built over the fixture's reg, so the script's actions change the same state the tests
    // inspect directly.
    RegisterScript script { reg };

    // A family name with a space, a non-ASCII given name and a comment containing < exercise the
    // folder name and XML escaping on a round trip.
    static SubjectEntry skater()
    {
        return { .givenName = "Ôsmy",
            .familyName = "Van Dyke",
            .day = 12,
            .month = 5,
            .year = 1980,
            .club = "Ice",
            .weight = 70,
            .height = 180,
            .comment = "a < b",
            .sex = 1 };
    }
};

TEST_F(RegisterScriptTest, AddClubAnswersAsTheDialog)
{
    struct Case {
        std::string name;
        std::string answer;
    };
    // Names are compared without regard to case, so "Ice" clashes with the "ICE" added before it;
    // a non-ASCII name is accepted as it is.
    const Case cases[] = {
        { "ICE", "" },
        { "ľad", "" },
        { "", "Club name is not specified" },
        { "Ice", "Club name already exists" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(script.addClub(c.name), c.answer) << c.name;
    EXPECT_EQ(script.clubs(), (std::vector<std::string> { "ICE", "ľad" }));
    // Clearing the in-memory list and reading it back shows that both names reached kluby.xml.
    reg.clubNames.clear();
    ASSERT_TRUE(reg.readClubs());
    EXPECT_EQ(script.clubs(), (std::vector<std::string> { "ICE", "ľad" }));

    // Not written: the list stays as the file has it.
    {
        // While the limit object lives, writes beyond two bytes fail, so the club file cannot be
        // written and the answer names the file and the system error.
        const FileSizeLimit full(2);
        EXPECT_EQ(script.addClub("Aqua"),
            "kluby.xml is not created: " + toNarrow(shown(u"kluby.xml")) + ": File too large");
    }
    EXPECT_EQ(script.clubs(), (std::vector<std::string> { "ICE", "ľad" }));
    // A list cut short is not written over.
    const std::string cut = readFile(u"kluby.xml").substr(0, 40);
    writeFile(u"kluby.xml", cut);
    EXPECT_EQ(script.addClub("Aqua"),
        toNarrow(shown(u"kluby.xml"))
            + " is damaged at line 3: <klub> is never closed (the file may be cut short). The "
              "file was left as it is; nothing was changed.");
    EXPECT_EQ(readFile(u"kluby.xml"), cut);
    EXPECT_TRUE(messages.shown.empty()); // answered, never shown
}

TEST_F(RegisterScriptTest, EnterSubjectChecksAsTheDialogThenSaves)
{
    ASSERT_EQ(script.addClub("Ice"), "");
    reg.loadedDirectory = u"kept";
    reg.fromMeasurement = true;
    // The snapshot is compared after each refusal; loadedDirectory and fromMeasurement hold values
    // that a successful entry is then shown to change.
    const SubjectState before = reg.subjectState();
    struct Case {
        const char* what;
        std::function<void(SubjectEntry&)> change;
        std::string answer;
    };
    // Unlike addClub, a subject's club must match a listed name exactly: "ice" is refused though
    // "Ice" is listed.
    const Case refused[] = {
        { "no given name", [](SubjectEntry& e) { e.givenName.clear(); },
            "Given name is not specified" },
        { "no family name", [](SubjectEntry& e) { e.familyName.clear(); },
            "Family name is not specified" },
        { "slash", [](SubjectEntry& e) { e.familyName = "../x"; },
            "Family name must not contain /" },
        { "unknown club", [](SubjectEntry& e) { e.club = "ice"; }, "Club is not in the club list" },
    };
    for (const Case& c : refused) {
        SubjectEntry entry = skater();
        c.change(entry);
        EXPECT_EQ(script.enterSubject(entry), c.answer) << c.what;
        EXPECT_TRUE(reg.subjectState() == before) << c.what;
    }
    EXPECT_TRUE(reg.subjectNames.empty());

    // On success the subject becomes valid, is no longer marked as from a measurement, and its
    // folder Family_Given_Year appears in the list.
    EXPECT_EQ(script.enterSubject(skater()), "");
    EXPECT_TRUE(reg.subjectValid);
    EXPECT_FALSE(reg.fromMeasurement);
    EXPECT_EQ(reg.subjectNames, std::vector<std::u16string> { u"Van Dyke_Ôsmy_1980" });
    const SubjectState saved = reg.subjectState();
    // Emptying the current subject before loading shows that the fields, comment and club
    // included, come back from the file written.
    reg.currentSubject = {};
    reg.loadSubject(u"Van Dyke_Ôsmy_1980");
    EXPECT_TRUE(reg.currentSubject == saved.subject);
    EXPECT_EQ(reg.currentSubject.Komentar, u"a < b");
    EXPECT_EQ(reg.currentSubject.Klub, u"Ice");
}

TEST_F(RegisterScriptTest, EnterSubjectThatCannotBeWrittenChangesNothing)
{
    // A directory where subject.xml belongs makes the read of the existing file fail with the
    // system's error before anything is written.
    writeFile(u"Van Dyke_Ôsmy_1980/subject.xml/x", "a folder where the file goes");
    reg.listSubjects();
    SubjectEntry entry = skater();
    entry.club.clear();
    const SubjectState before = reg.subjectState();
    EXPECT_EQ(script.enterSubject(entry),
        toNarrow(shown(u"Van Dyke_Ôsmy_1980/subject.xml"))
            + " cannot be read: Is a directory. The file was left as it is; nothing was changed.");
    EXPECT_TRUE(reg.subjectState() == before);
    // Removing it lets the second attempt reach the write, which then fails on the size limit.
    std::filesystem::remove_all(path(u"Van Dyke_Ôsmy_1980"));
    {
        const FileSizeLimit full(2);
        EXPECT_EQ(script.enterSubject(entry),
            "subject.xml is not created: " + toNarrow(shown(u"Van Dyke_Ôsmy_1980/subject.xml"))
                + ": File too large");
    }
    EXPECT_TRUE(reg.subjectState() == before);
    // After the failed write neither the subject folder nor any other directory, such as a partly
    // built one, remains in the root.
    EXPECT_FALSE(exists(u"Van Dyke_Ôsmy_1980")) << "no folder without its file";
    for (const auto& entry : std::filesystem::directory_iterator(root))
        EXPECT_FALSE(entry.is_directory()) << entry.path() << ": nothing is left behind";
}

TEST_F(RegisterScriptTest, PickSubjectLoadsOrChangesNothing)
{
    // The Meno element is never closed, so picking or reading this subject fails as damaged.
    writeFile(u"Broken_x_1/subject.xml", "<SubjectInfo><Meno>x</SubjectInfo>");
    SubjectEntry entry = skater();
    entry.club.clear();
    ASSERT_EQ(script.enterSubject(entry), "");
    reg.listSubjects();
    // A load would overwrite KG from the file, so a 1 that is still there after each refusal shows
    // nothing was loaded.
    reg.currentSubject.KG = 1; // marks the subject before each pick
    const SubjectState before = reg.subjectState();
    struct Case {
        std::string folder;
        std::string answer;
    };
    const std::string damaged = toNarrow(shown(u"Broken_x_1/subject.xml"))
        + " is damaged at line 1: <Meno> is never closed (the file may be cut short). The "
          "file was left as it is; nothing was changed.";
    // A relative path leading to a real subject folder is refused like an unknown name.
    const Case refused[] = {
        { "", "Subject is not selected" },
        { "Nobody_x_1", "Subject is not in the register" },
        { "../Van Dyke_Ôsmy_1980", "Subject is not in the register" },
        { "Broken_x_1", damaged },
    };
    for (const Case& c : refused) {
        EXPECT_EQ(script.pickSubject(c.folder), c.answer) << c.folder;
        EXPECT_TRUE(reg.subjectState() == before) << c.folder;
    }
    EXPECT_TRUE(messages.shown.empty());

    SubjectEntry read;
    EXPECT_EQ(script.readSubject("Broken_x_1", read), damaged);
    makeDirectory(u"Empty_x_1");
    // A folder without subject.xml fails when the file is opened.
    EXPECT_EQ(script.readSubject("Empty_x_1", read), "Cannot open file: subject.xml");
    EXPECT_EQ(script.readSubject("Van Dyke_Ôsmy_1980", read), "");
    EXPECT_EQ(read.familyName, "Van Dyke");
    EXPECT_EQ(read.comment, "a < b");
    EXPECT_EQ(read.weight, 70);
    // readSubject fills only the given entry; the current subject and loaded folder stay as they
    // were.
    EXPECT_TRUE(reg.subjectState() == before); // reading is not picking

    EXPECT_EQ(script.pickSubject("Van Dyke_Ôsmy_1980"), "");
    EXPECT_EQ(reg.currentSubject.KG, 70);
    EXPECT_EQ(reg.loadedDirectory, u"Van Dyke_Ôsmy_1980");
}

// The dialog would ask before replacing what another station wrote; a
// script keeps it and says what it was.
TEST_F(RegisterScriptTest, EnterSubjectKeepsAnotherStationsVersion)
{
    SubjectEntry entry = skater();
    entry.club.clear();
    // A second Register over the same root and application folder plays the other station. It
    // enters the subject first, so this station's later entry finds a file it did not write.
    RecordingMessages otherMessages;
    Register other(otherMessages);
    other.dataRoot = reg.dataRoot;
    other.applicationFolder = reg.applicationFolder;
    RegisterScript otherScript(other);
    ASSERT_EQ(otherScript.enterSubject(entry), "");

    const SubjectState before = reg.subjectState();
    entry.weight = 71;
    // Instead of asking, the script refuses and describes the version on disk, so the 71 kg
    // entered here is not saved.
    EXPECT_EQ(script.enterSubject(entry),
        "Van Dyke Ôsmy 1980 is already in the register, entered on another station: born "
        "12.5.1980, club none, 70 kg, 180 cm, male, comment a < b");
    EXPECT_TRUE(reg.subjectState() == before);
    EXPECT_TRUE(messages.asked.empty()); // answered, never asked
}

TEST_F(RegisterScriptTest, SubjectsAreListedByFolderAndName)
{
    makeDirectory(u"Van Dyke_Ôsmy_1980/QUORVALENTA");
    // Created from raw bytes rather than through the fixture's UTF-16 path helpers.
    std::filesystem::create_directories(root / "Kov\xE1\xE8_J\xE1n_1990");
    reg.listSubjects();
    std::vector<ListedSubject> listed = script.subjects();
    // The order that subjects() returns is not asserted, so the list is sorted by folder first.
    std::sort(listed.begin(), listed.end(),
        [](const ListedSubject& a, const ListedSubject& b) { return a.folder < b.folder; });
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].folder, "Kov\xE1\xE8_J\xE1n_1990"); // the folder's own bytes
    EXPECT_EQ(listed[0].name, "Kováč Ján 1990"); // read in the ANSI code page
    // Of the two subjects, only the one given a QUORVALENTA folder reports data.
    EXPECT_FALSE(listed[0].hasData);
    EXPECT_EQ(listed[1].folder, "Van Dyke_Ôsmy_1980");
    EXPECT_EQ(listed[1].name, "Van Dyke Ôsmy 1980");
    EXPECT_TRUE(listed[1].hasData);
}

} // namespace
} // namespace kadrix::reg::test
