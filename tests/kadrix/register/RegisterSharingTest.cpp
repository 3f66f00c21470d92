// Two stations on one register folder: each is a Register of its own over
// the same root, as two programs on a network share are.
#include "OtherStation.h"
#include "RegisterFixture.h"

#include "register/RegisterLock.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace kadrix::reg::test {
namespace {

class RegisterSharing : public RegisterFixture {
protected:
    OtherStation<RecordingMessages> other { reg };
};

TEST_F(RegisterSharing, AClubAddedElsewhereIsMergedNotLost)
{
    reg.readClubs();
    other.reg.readClubs();
    ASSERT_EQ(other.reg.addClub(u"Ice"), AddClubResult::Added);
    EXPECT_EQ(reg.addClub(u"ICE"), AddClubResult::AlreadyExists); // checked against the disk
    ASSERT_EQ(reg.addClub(u"Lev"), AddClubResult::Added);
    EXPECT_EQ(reg.clubNames, (std::vector<std::u16string> { u"Ice", u"Lev" }));
    ASSERT_TRUE(other.reg.readClubs());
    EXPECT_EQ(other.reg.clubNames, (std::vector<std::u16string> { u"Ice", u"Lev" }));
}

TEST_F(RegisterSharing, AnEditOverAnotherStationsChangeIsAskedAbout)
{
    other.reg.currentSubject = stationSkater();
    ASSERT_EQ(other.reg.saveSubject(), SaveResult::Saved);
    reg.loadSubject(u"Skúška_Ôsmy_1980");

    SubjectInfo theirs = stationSkater();
    theirs.KG = 72;
    theirs.Komentar = u"new skates";
    other.reg.currentSubject = theirs;
    ASSERT_EQ(other.reg.saveSubject(), SaveResult::Saved);

    reg.currentSubject.CM = 181; // this station's edit of what it read
    const SubjectInfo mine = reg.currentSubject;
    messages.answer = false;
    EXPECT_EQ(reg.saveSubject(), SaveResult::KeptTheirs);
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_EQ(messages.asked[0],
        u"Skúška Ôsmy 1980 was changed on another station: born 12.5.1980, club Ice, 72 kg, "
        u"180 cm, male, comment new skates");
    EXPECT_EQ(reg.currentSubject, theirs); // kept, and now the current subject
    EXPECT_EQ(reg.readSubject(u"Skúška_Ôsmy_1980"), theirs);

    reg.currentSubject = mine;
    messages.answer = true;
    theirs.KG = 73;
    other.reg.currentSubject = theirs;
    ASSERT_EQ(other.reg.saveSubject(), SaveResult::Saved);
    EXPECT_EQ(reg.saveSubject(), SaveResult::Saved);
    EXPECT_EQ(messages.asked.size(), 2u);
    EXPECT_EQ(reg.readSubject(u"Skúška_Ôsmy_1980"), mine);
    EXPECT_EQ(reg.saveSubject(), SaveResult::Saved); // its own version: no question
    EXPECT_EQ(messages.asked.size(), 2u);
    EXPECT_TRUE(other.messages.asked.empty());
}

TEST_F(RegisterSharing, ANewSubjectEnteredElsewhereMeanwhileIsAskedAbout)
{
    reg.listSubjects();
    other.reg.currentSubject = stationSkater();
    ASSERT_EQ(other.reg.saveSubject(), SaveResult::Saved);

    SubjectInfo mine = stationSkater();
    mine.KG = 60;
    reg.currentSubject = mine;
    EXPECT_EQ(reg.saveSubject(), SaveResult::KeptTheirs);
    ASSERT_EQ(messages.asked.size(), 1u);
    EXPECT_NE(messages.asked[0].find(u"is already in the register, entered on another station"),
        std::u16string::npos);
    EXPECT_EQ(reg.readSubject(u"Skúška_Ôsmy_1980"), stationSkater());
    EXPECT_EQ(reg.subjectNames, std::vector<std::u16string> { u"Skúška_Ôsmy_1980" });

    reg.currentSubject = stationSkater(); // the same entry: nothing would be lost
    EXPECT_EQ(reg.saveSubject(), SaveResult::Saved);
    EXPECT_EQ(messages.asked.size(), 1u);
}

// A station stopped while it holds the lock keeps the others waiting only
// up to their timeout; once it is gone the system has released the lock.
TEST_F(RegisterSharing, ALockOfAStoppedProcessTimesOutAndGoesWithIt)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const RegisterLock lock(root, std::chrono::seconds(60));
        if (!lock.locked())
            ::_exit(1);
        ::raise(SIGSTOP);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status)) << "the child could not lock the register";

    reg.lockTimeout = std::chrono::milliseconds(100);
    EXPECT_EQ(reg.addClub(u"Ice"), AddClubResult::NotAdded);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0],
        u"The register " + reg.dataRoot
            + u" is in use by another station for too long; nothing was changed. Try again.");
    reg.currentSubject = stationSkater();
    EXPECT_EQ(reg.saveSubject(), SaveResult::NotWritten);
    EXPECT_FALSE(exists(u"Skúška_Ôsmy_1980"));

    ::kill(child, SIGKILL);
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(reg.addClub(u"Ice"), AddClubResult::Added);
    EXPECT_EQ(reg.saveSubject(), SaveResult::Saved);
}

} // namespace
} // namespace kadrix::reg::test
