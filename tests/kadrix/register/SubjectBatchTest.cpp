// Many subjects saved at once, a batch at a time, as an import saves them.
#include "OtherStation.h"
#include "RegisterFixture.h"

#include <future>
#include <thread>

namespace kadrix::reg::test {
namespace {

SubjectInfo skater(int i, std::u16string club = u"")
{
    return { .Meno = u"Ľubo",
        .Priezvisko = u"Štefánik" + toWide(std::to_string(i)),
        .Rok = 1970 + i % 40,
        .Klub = std::move(club),
        .KG = 60 + i % 40,
        .CM = 170,
        .Pohlavie = 1 };
}

std::u16string folderOf(const SubjectInfo& s)
{
    return s.Priezvisko + u"_" + s.Meno + u"_" + toWide(std::to_string(s.Rok));
}

class SubjectBatch : public RegisterFixture {
protected:
    // Saves the subjects; the order `done` was called in.
    std::vector<std::size_t> save(std::vector<BatchSubject>& subjects)
    {
        std::vector<std::size_t> order;
        reg.saveSubjects(subjects, [&](std::size_t i) { order.push_back(i); });
        return order;
    }

    std::vector<std::string> leftovers() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(root)) {
            if (entry.path().filename().string().starts_with(".kadrix-new-"))
                names.push_back(entry.path().filename().string());
        }
        return names;
    }
};

// Three batches of up to 100: every subject made whole, each told once and
// in order, each new club added once with the first subject naming it. What
// an import killed while it held the lock left half built goes.
TEST_F(SubjectBatch, ManySubjectsAreMadeEachWhole)
{
    ASSERT_EQ(reg.addClub(u"Ice"), AddClubResult::Added);
    writeFile(u".kadrix-new-1-2/0/subject.xml", "<?xml version=\"1.0\"?>\n<SubjectInfo>\r\n");
    std::vector<BatchSubject> subjects;
    for (int i = 0; i < 250; ++i)
        subjects.push_back(
            { skater(i, i % 50 == 7 ? u"Klub " + toWide(std::to_string(i / 100)) : u"ICE"), {},
                false });
    const std::vector<std::size_t> order = save(subjects);

    ASSERT_EQ(order.size(), subjects.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(order[i], i);
        EXPECT_EQ(subjects[i].refusal, u"");
        EXPECT_EQ(reg.readSubject(folderOf(subjects[i].subject)), subjects[i].subject) << i;
        EXPECT_EQ(subjects[i].clubAdded, i == 7 || i == 107 || i == 207) << i;
    }
    EXPECT_EQ(reg.subjectNames.size(), subjects.size());
    EXPECT_TRUE(leftovers().empty());
    ASSERT_TRUE(reg.readClubs());
    EXPECT_EQ(
        reg.clubNames, (std::vector<std::u16string> { u"Ice", u"Klub 0", u"Klub 1", u"Klub 2" }));
    // Written as the single save writes it.
    OtherStation<RecordingMessages> single { reg };
    single.reg.dataRoot += u"/single";
    makeDirectory(u"single");
    single.reg.currentSubject = subjects[3].subject;
    ASSERT_EQ(single.reg.saveSubject(), SaveResult::Saved);
    const std::u16string file = folderOf(subjects[3].subject) + u"/subject.xml";
    EXPECT_EQ(readFile(file), readFile(u"single/" + file));
}

// A subject that may not be made is refused with the single save's reason;
// the others of its batch are made all the same.
TEST_F(SubjectBatch, ARefusedSubjectLeavesTheRestMade)
{
    OtherStation<RecordingMessages> other { reg };
    SubjectInfo theirs = skater(2);
    theirs.KG = 99;
    other.reg.currentSubject = theirs;
    ASSERT_EQ(other.reg.saveSubject(), SaveResult::Saved);
    makeDirectory(u"štefánik3_Ľubo_1973"); // differs in case only
    writeFile(u"Štefánik4_Ľubo_1974/subject.xml", "<?xml version=\"1.0\"?>\n<SubjectInfo>\r\n<Me");
    makeDirectory(u"Štefánik5_Ľubo_1975"); // left without its file by an interrupted save

    std::vector<BatchSubject> subjects;
    for (int i = 0; i < 7; ++i)
        subjects.push_back({ skater(i), {}, false });
    subjects[1].refusal = u"the caller's own";
    const std::vector<std::size_t> order = save(subjects);

    EXPECT_EQ(order, (std::vector<std::size_t> { 0, 1, 2, 3, 4, 5, 6 }));
    const std::u16string none;
    const std::u16string expected[] = {
        none,
        u"the caller's own",
        u"Štefánik2 Ľubo 1972 is already in the register, entered on another station: born 1972, "
        u"club none, 99 kg, 170 cm, male",
        u"The register holds the folder štefánik3_Ľubo_1973, which differs from "
        u"Štefánik3_Ľubo_1973 only in upper and lower case; a shared folder may not tell the two "
        u"apart, so nothing was changed. Pick that subject, or enter the name as it is written "
        u"there.",
        shown(u"Štefánik4_Ľubo_1974/subject.xml")
            + u" is damaged at line 3: markup is cut short (no closing >). The file was left as it "
              u"is; nothing was changed.",
        none,
        none,
    };
    for (std::size_t i = 0; i < subjects.size(); ++i) {
        EXPECT_EQ(subjects[i].refusal, expected[i]) << i;
        if (expected[i].empty()) {
            EXPECT_EQ(reg.readSubject(folderOf(subjects[i].subject)), subjects[i].subject) << i;
        }
    }
    EXPECT_EQ(reg.readSubject(folderOf(theirs)), theirs); // kept
    EXPECT_FALSE(exists(u"Štefánik1_Ľubo_1971"));
    EXPECT_TRUE(leftovers().empty());
}

// A club list that cannot be read whole takes no club: a subject naming a
// new one is refused with the list's damage, one without a club is made.
TEST_F(SubjectBatch, ADamagedClubListRefusesOnlyTheSubjectsAddingAClub)
{
    const std::string damaged
        = "<?xml version=\"1.0\"?>\n<kluby>\r\n<klub>Beta & Co</klub>\r\n</kluby>\r\n";
    writeFile(u"kluby.xml", damaged);
    std::vector<BatchSubject> subjects { { skater(0, u"Gamma"), {}, false },
        { skater(1), {}, false } };
    save(subjects);
    EXPECT_NE(subjects[0].refusal.find(u"kluby.xml is damaged at line 3"), std::u16string::npos)
        << toNarrow(subjects[0].refusal);
    EXPECT_FALSE(exists(folderOf(subjects[0].subject)));
    EXPECT_EQ(subjects[1].refusal, u"");
    EXPECT_EQ(readFile(u"kluby.xml"), damaged);
}

// The same folder twice: the second waits for the next batch and is saved
// over the first, as two single saves of this station would.
TEST_F(SubjectBatch, OneFolderTwiceIsSavedAsTwoSavesWould)
{
    SubjectInfo second = skater(0);
    second.Komentar = u"second";
    std::vector<BatchSubject> subjects { { skater(0), {}, false }, { skater(1), {}, false },
        { second, {}, false } };
    save(subjects);
    for (const BatchSubject& s : subjects)
        EXPECT_EQ(s.refusal, u"");
    EXPECT_EQ(reg.readSubject(folderOf(second)), second);
    EXPECT_EQ(reg.subjectNames.size(), 2u);
}

// Another station's change during a long import gets in between two
// batches instead of waiting for the whole import.
TEST_F(SubjectBatch, AnotherStationGetsInBetweenBatches)
{
    constexpr std::size_t count = 600;
    reg.batchSize = 20;
    std::vector<BatchSubject> subjects;
    for (std::size_t i = 0; i < count; ++i)
        subjects.push_back(
            { skater(int(i), i % 100 == 99 ? u"Klub " + toWide(std::to_string(i)) : u""), {},
                false });

    OtherStation<RecordingMessages> other { reg };
    other.reg.lockTimeout = std::chrono::minutes(5); // never given up: the order is asserted
    std::promise<void> started;
    std::thread station([&] {
        started.get_future().wait();
        EXPECT_EQ(other.reg.addClub(u"Other"), AddClubResult::Added);
    });
    reg.saveSubjects(subjects, [&](std::size_t i) {
        if (i == 0)
            started.set_value(); // the import holds the lock now
    });
    station.join();

    for (const BatchSubject& s : subjects)
        EXPECT_EQ(s.refusal, u"");
    // The club list tells the order: the other station's club came before
    // the import's last batch added its own, and neither was lost.
    ASSERT_TRUE(reg.readClubs());
    const auto at = [&](std::u16string_view club) {
        return std::find(reg.clubNames.begin(), reg.clubNames.end(), club) - reg.clubNames.begin();
    };
    EXPECT_LT(at(u"Other"), at(u"Klub 599")) << "the other station waited for the whole import";
    EXPECT_EQ(std::count(reg.clubNames.begin(), reg.clubNames.end(), u"Other"), 1);
    EXPECT_EQ(reg.clubNames.size(), 1 + count / 100);
}

} // namespace
} // namespace kadrix::reg::test
