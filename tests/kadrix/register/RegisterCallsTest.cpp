/*
 * Tests the window-level calls from RegisterCalls.h — initialise, loadDialog and subjectDialog —
 * through ScriptedUi. ScriptedUi logs every request as one string in events and answers as each
 * test scripts. The logs are compared whole, so the order of splash steps and holds is checked,
 * not just their presence. Every test runs on the fixture's temporary root, with reg already
 * pointed at it and at QUORVALENTA.
 */
#include "RegisterFixture.h"

#include "register/RegisterCalls.h"

#include <functional>

namespace kadrix::reg::test {
namespace {

// Records what the register asks of its windows and answers as scripted.
class ScriptedUi : public RegisterUi {
public:
    void show(const std::u16string& text) override { events.push_back(u"message " + text); }
    // Every question is answered no.
    bool ask(const std::u16string& text, const std::u16string&) override
    {
        events.push_back(u"question " + text);
        return false;
    }
    bool runSubjectDialog(Register& reg) override
    {
        events.push_back(u"subject dialog");
        // With no scripted dialog it behaves as Cancel.
        if (subjectDialog)
            return subjectDialog(reg);
        return false;
    }
    int32_t runLoadDialog(Register&) override
    {
        events.push_back(u"load dialog");
        return loadDialogCode;
    }
    void showSplash(const std::u16string& text) override { events.push_back(u"show " + text); }
    void setSplashText(const std::u16string& text) override { events.push_back(u"text " + text); }
    void hideSplash() override { events.push_back(u"hide"); }
    void hold(std::chrono::milliseconds time) override
    {
        events.push_back(u"hold " + toWide(std::to_string(time.count())));
    }

    std::vector<std::u16string> events;
    std::function<bool(Register&)> subjectDialog;
    // 2 is the code that loadDialog turns into 0.
    int32_t loadDialogCode = 2;
};

class RegisterCalls : public RegisterFixture {
protected:
    ScriptedUi ui;
};

TEST_F(RegisterCalls, InitialisationShowsItsStepsAndScans)
{
    writeFile(u"kluby.xml", "<kluby><klub>Ice</klub></kluby>");
    makeDirectory(u"A_a_1990/QUORVALENTA");
    // A subject is preset to show that initialise leaves it alone.
    reg.currentSubject.Meno = u"kept";
    reg.subjectValid = true;
    initialise(reg, ui, toWide(root.string()), u"QUORVALENTA", nullptr);
    EXPECT_EQ(ui.events,
        (std::vector<std::u16string> { u"show Initialization", u"text Reading clubs ...",
            u"text Reading subjects ...", u"hide" }));
    EXPECT_EQ(reg.clubNames, std::vector<std::u16string> { u"Ice" });
    EXPECT_EQ(reg.subjectNames, std::vector<std::u16string> { u"A_a_1990" });
    // Flag 1 because A_a_1990 contains the application folder.
    EXPECT_EQ(reg.applicationDataFlags, std::vector<int32_t> { 1 });
    EXPECT_EQ(reg.currentSubject.Meno, u"kept"); // the subject and its flags are not touched
    EXPECT_TRUE(reg.subjectValid);
}

TEST_F(RegisterCalls, ANamedCodePageDecodesTheClubList)
{
    writeFile(u"kluby.xml", "\r\n<kluby><klub>\xE8</klub></kluby>");
    struct Case {
        const char* name;
        int codePage;
        std::u16string club;
    };
    // Each case resets ansiCodePage to 1250: a known page name replaces it, an unknown one leaves
    // it, and the club's undeclared byte is decoded with the resulting page.
    for (const Case& c :
        { Case { "windows-1252", 1252, u"è" }, Case { "no-such-page", 1250, u"č" } }) {
        reg.ansiCodePage = 1250;
        initialise(reg, ui, toWide(root.string()), u"QUORVALENTA", c.name);
        EXPECT_EQ(reg.ansiCodePage, c.codePage) << c.name;
        EXPECT_EQ(reg.clubNames, std::vector<std::u16string> { c.club }) << c.name;
    }
}

TEST_F(RegisterCalls, UnreadableClubListIsShownForASecond)
{
    writeFile(u"kluby.xml", "<kluby><klub>Ice</kluby>");
    initialise(reg, ui, toWide(root.string()), u"QUORVALENTA", nullptr);
    // A club list that cannot be read is reported on the splash with a hold of 1000 ms instead of
    // a message box, and start-up goes on to the subjects.
    EXPECT_EQ(ui.events,
        (std::vector<std::u16string> { u"show Initialization", u"text Reading clubs ...",
            u"text kluby.xml not found", u"hold 1000", u"text Reading subjects ...", u"hide" }));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(readFile(u"kluby.xml"), "<kluby><klub>Ice</kluby>"); // never overwritten
}

TEST_F(RegisterCalls, AFreshInstallGetsItsRootAndAnEmptyClubList)
{
    // DATA does not exist yet: initialise creates it with an empty kluby.xml, so the first club is
    // added without a damage refusal.
    const std::filesystem::path fresh = root / "DATA";
    initialise(reg, ui, toWide(fresh.string()), u"QUORVALENTA", nullptr);
    EXPECT_EQ(ui.events,
        (std::vector<std::u16string> { u"show Initialization", u"text Reading clubs ...",
            u"text Reading subjects ...", u"hide" }));
    EXPECT_EQ(readFile(u"DATA/kluby.xml"), "<?xml version=\"1.0\"?>\n<kluby/>\r\n");
    EXPECT_EQ(reg.addClub(u"Ice"), AddClubResult::Added);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(RegisterCalls, LoadDialogCodes)
{
    // Codes 1, 11 and 12 come back unchanged, while 2 becomes 0.
    for (const auto& [code, result] : { std::pair { 2, 0 }, { 1, 1 }, { 11, 11 }, { 12, 12 } }) {
        ui.loadDialogCode = code;
        EXPECT_EQ(loadDialog(reg, ui), result) << code;
    }
}

TEST_F(RegisterCalls, SubjectDialogSavesOnlyAfterOk)
{
    // The dialog changes currentSubject but returns false, as Cancel: nothing is saved and the
    // subject stays invalid.
    ui.subjectDialog = [](Register& r) {
        r.currentSubject = { .Meno = u"Given", .Priezvisko = u"Family", .Rok = 1980 };
        return false;
    };
    EXPECT_FALSE(subjectDialog(reg, ui));
    EXPECT_FALSE(exists(u"Family_Given_1980"));
    EXPECT_FALSE(reg.subjectValid);

    // Returning true, as OK, saves subject.xml in the folder named family_given_year.
    ui.subjectDialog = [](Register& r) {
        r.currentSubject = { .Meno = u"Given", .Priezvisko = u"Family", .Rok = 1980 };
        return true;
    };
    EXPECT_TRUE(subjectDialog(reg, ui));
    EXPECT_TRUE(exists(u"Family_Given_1980/subject.xml"));
    EXPECT_TRUE(reg.subjectValid);
}

TEST_F(RegisterCalls, CancelAfterPickUpLeavesTheSubjectAsItWas)
{
    // Two saved subjects, so a pick-up can switch from one to the other.
    for (const auto& [family, given] : { std::pair { u"A", u"a" }, { u"B", u"b" } }) {
        reg.currentSubject = { .Meno = given, .Priezvisko = family, .Rok = 1990, .KG = 60 };
        ASSERT_EQ(reg.saveSubject(), SaveResult::Saved);
    }
    struct Case {
        const char* before;
        std::function<void()> setUp;
        std::u16string picked; // what "Pick up selected" loads
    };
    // Each case sets a starting subject; then the dialog picks up another one, or a missing
    // folder, and cancels. subjectState must then equal its earlier value, including for a subject
    // taken over from a measurement record.
    const Case cases[] = {
        { "a loaded subject", [&] { reg.loadSubject(u"A_a_1990"); }, u"B_b_1990" },
        { "a loaded subject, failed pick-up", [&] { reg.loadSubject(u"A_a_1990"); }, u"Gone_x_1" },
        { "a measurement's subject",
            [&] {
                reg.subjectValid = false;
                reg.takeOverRecord({ .name = u"From File", .weight = 72 });
            },
            u"B_b_1990" },
    };
    for (const Case& c : cases) {
        c.setUp();
        const SubjectState before = reg.subjectState();
        ui.subjectDialog = [&](Register& r) {
            r.loadSubject(c.picked);
            return false;
        };
        EXPECT_FALSE(subjectDialog(reg, ui)) << c.before;
        EXPECT_TRUE(reg.subjectState() == before) << c.before;
    }
}

// What another station added after start is in the lists when a dialog
// opens, without a restart.
TEST_F(RegisterCalls, DialogsListWhatIsOnDiskWhenTheyOpen)
{
    // Initialised on an empty root; the club and subject appear afterwards, as if another station
    // added them.
    initialise(reg, ui, toWide(root.string()), u"QUORVALENTA", nullptr);
    writeFile(u"kluby.xml", "<kluby><klub>Ice</klub></kluby>");
    makeDirectory(u"A_a_1990/QUORVALENTA");
    std::vector<std::u16string> listed;
    ui.subjectDialog = [&](Register& r) {
        listed = r.subjectNames;
        listed.insert(listed.end(), r.clubNames.begin(), r.clubNames.end());
        return false;
    };
    subjectDialog(reg, ui);
    EXPECT_EQ(listed, (std::vector<std::u16string> { u"A_a_1990", u"Ice" }));

    makeDirectory(u"B_b_1991/QUORVALENTA");
    // Code 2 is a cancel, yet opening the dialog still rescans the subjects.
    ui.loadDialogCode = 2;
    loadDialog(reg, ui);
    EXPECT_EQ(reg.subjectNames.size(), 2u);
    EXPECT_EQ(reg.applicationDataFlags, (std::vector<int32_t> { 1, 1 }));
}

TEST_F(RegisterCalls, NarrowRecordsConvertBothWays)
{
    const SubjectDetailsA narrow { "Skúška Ôsmy", 1, 46, 180, 70, "ľad", "", "x" };
    // Narrow to wide and back must give the same record; the accented letters exercise the
    // encoding.
    EXPECT_EQ(toNarrow(toWide(narrow)), narrow);
    EXPECT_EQ(toWide(narrow).name, u"Skúška Ôsmy");
}

} // namespace
} // namespace kadrix::reg::test
