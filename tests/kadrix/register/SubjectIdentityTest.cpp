#include "RegisterFixture.h"

#include "register/RegisterScript.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace kadrix::reg::test {
namespace {

namespace fs = std::filesystem;

class SubjectIdentity : public RegisterFixture {
protected:
    RegisterScript script { reg };

    std::vector<std::string> folders() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(root))
            if (entry.is_directory())
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// One subject, one folder: a name typed in another Unicode normal form is
// the same subject, stored in NFC; a name differing only in case is refused
// (a share may not tell the two apart); blanks alone name nobody.
TEST_F(SubjectIdentity, OneSubjectOneFolder)
{
    ASSERT_EQ(script.enterSubject({ .givenName = "Ján", .familyName = "Novák", .year = 1990 }), "");
    const struct {
        const char* what;
        SubjectEntry entry;
        std::string answer;
    } cases[] = {
        { "a combining accent",
            { .givenName = "Ja\xCC\x81n",
                .familyName = "Nova\xCC\x81k",
                .year = 1990,
                .weight = 70 },
            "" },
        { "other case", { .givenName = "JÁN", .familyName = "NOVÁK", .year = 1990 },
            "The register holds the folder Novák_Ján_1990, which differs from NOVÁK_JÁN_1990 only "
            "in upper and lower case; a shared folder may not tell the two apart, so nothing was "
            "changed. Pick that subject, or enter the name as it is written there." },
        { "blank given name", { .givenName = "  \t", .familyName = "Blank", .year = 1990 },
            "Given name is not specified" },
        { "no-break space family name",
            { .givenName = "A", .familyName = "\xC2\xA0", .year = 1990 },
            "Family name is not specified" },
        { "NUL", { .givenName = std::string("A\0B", 3), .familyName = "C", .year = 1990 },
            "Given name must not contain a NUL character" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(script.enterSubject(c.entry), c.answer);
    }
    EXPECT_EQ(folders(), std::vector<std::string> { "Novák_Ján_1990" });
    const std::optional<SubjectInfo> stored = reg.readSubject(u"Novák_Ján_1990");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Priezvisko, u"Novák") << "stored in NFC";
    EXPECT_EQ(stored->KG, 70) << "the accent typed apart changed the same subject";
}

// A save killed half-way (here by the file size limit's signal at the
// first byte of subject.xml) leaves no subject folder; a folder that an
// older version left without its file is taken again, its data kept.
TEST_F(SubjectIdentity, ASubjectAppearsWholeOrNotAtAll)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit none { 0, 0 };
        ::setrlimit(RLIMIT_FSIZE, &none);
        script.enterSubject({ .givenName = "Half", .familyName = "Made", .year = 1990 });
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    reg.listSubjects();
    EXPECT_TRUE(reg.subjectNames.empty());
    EXPECT_FALSE(exists(u"Made_Half_1990"));
    EXPECT_EQ(script.enterSubject({ .givenName = "Half", .familyName = "Made", .year = 1990 }), "");
    EXPECT_TRUE(reg.readSubject(u"Made_Half_1990"));

    writeFile(u"Left_Over_1990/QUORVALENTA/2009_03_27/test1.qvd", "data");
    EXPECT_EQ(script.enterSubject({ .givenName = "Over", .familyName = "Left", .year = 1990 }), "");
    EXPECT_TRUE(reg.readSubject(u"Left_Over_1990"));
    EXPECT_EQ(readFile(u"Left_Over_1990/QUORVALENTA/2009_03_27/test1.qvd"), "data");
}

// A club the list lacks is added with the subject, and only when the
// subject is made.
TEST_F(SubjectIdentity, ARefusedSubjectAddsNoClub)
{
    reg.writeClubs();
    bool added = true;
    EXPECT_EQ(script.enterSubjectWithClub(
                  { .givenName = "A/B", .familyName = "C", .year = 1990, .club = "Ice" }, added),
        "Given name must not contain /");
    EXPECT_FALSE(added);
    writeFile(u"Taken_x_1990/subject.xml", "<SubjectInfo><Meno>x");
    EXPECT_NE(script.enterSubjectWithClub(
                  { .givenName = "x", .familyName = "Taken", .year = 1990, .club = "Ice" }, added),
        "");
    EXPECT_FALSE(added);
    reg.readClubs();
    EXPECT_TRUE(reg.clubNames.empty());

    EXPECT_EQ(script.enterSubjectWithClub(
                  { .givenName = "D", .familyName = "E", .year = 1990, .club = "Ice" }, added),
        "");
    EXPECT_TRUE(added);
    reg.readClubs();
    EXPECT_EQ(reg.clubNames, std::vector<std::u16string> { u"Ice" });
    EXPECT_EQ(reg.readSubject(u"E_D_1990")->Klub, u"Ice");
}

} // namespace
} // namespace kadrix::reg::test
