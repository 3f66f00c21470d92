/*
 * Builds a register of 10000 subject folders, some with damaged subject.xml files and every third
 * with the application folder, then checks that initialise lists all of them and that loading each
 * subject neither ends the program nor changes any file. SilentUi answers every window call with
 * nothing or a cancel, so the run needs no display. damageOf picks the damage per index, fileFor
 * turns it into bytes, and folderFor gives the name the register must list. snapshot records the
 * bytes and times of every file before and after, so any rewrite shows.
 */
#include "RegisterFixture.h"

#include "register/RegisterCalls.h"

#include <algorithm>
#include <map>

namespace kadrix::reg::test {
namespace {

namespace fs = std::filesystem;

constexpr int kSubjects = 10000;

// No display: every window step passes without a word.
class SilentUi : public RegisterUi {
public:
    void show(const std::u16string&) override { }
    bool ask(const std::u16string&, const std::u16string&) override { return false; }
    bool runSubjectDialog(Register&) override { return false; }
    // 2 is the load dialog code that loadDialog turns into 0 (see LoadDialogCodes).
    int32_t runLoadDialog(Register&) override { return 2; }
    void showSplash(const std::u16string&) override { }
    void setSplashText(const std::u16string&) override { }
    void hideSplash() override { }
    void hold(std::chrono::milliseconds) override { }
};

enum class Damage { None, CutOff, WrongEncoding, Empty };

// Damage repeats with period 101, so damaged folders are spread through the range: i = 7 is cut
// off, i = 40 has the wrong encoding, i = 77 is empty, and i = 108 is cut off again.
Damage damageOf(int i)
{
    if (i % 101 == 7)
        return Damage::CutOff;
    if (i % 101 == 40)
        return Damage::WrongEncoding;
    if (i % 101 == 77)
        return Damage::Empty;
    return Damage::None;
}

std::string subjectXml(int i)
{
    // Name, birth year and day vary with i so each loaded record can be checked against its index;
    // the year 1950 + i % 60 is also part of the folder name.
    return "<?xml version=\"1.0\"?>\n<SubjectInfo>\r\n<Meno>Meno" + std::to_string(i)
        + "</Meno>\r\n<Priezvisko>Skater</Priezvisko>\r\n<Rok>" + std::to_string(1950 + i % 60)
        + "</Rok>\r\n<Mesiac>3</Mesiac>\r\n<Den>" + std::to_string(1 + i % 28)
        + "</Den>\r\n<Klub>Ice</Klub>\r\n<KG>70</KG>\r\n<CM>180</CM>\r\n"
          "<Pohlavie>1</Pohlavie>\r\n<Komentar></Komentar>\r\n</SubjectInfo>\r\n";
}

std::string fileFor(int i)
{
    const std::string good = subjectXml(i);
    switch (damageOf(i)) {
    case Damage::None:
        break;
    case Damage::CutOff:
        // Half of the bytes ends inside an element, so the reader meets unclosed tags.
        return good.substr(0, good.size() / 2);
    case Damage::WrongEncoding:
        // Declared UTF-16 but stored as single bytes, with windows-1250
        // letters that are no UTF-8 either.
        return "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<SubjectInfo><Meno>\xD4smy\xBE</Meno>"
               "<Rok>19\x9A\x38</Rok></SubjectInfo>";
    case Damage::Empty:
        // An empty subject.xml, with no root element at all.
        return {};
    }
    return good;
}

std::u16string folderFor(int i)
{
    // Family name, given name and birth year joined by underscores: i = 61 gives
    // Skater_Meno61_1951.
    return toWide("Skater_Meno" + std::to_string(i) + "_" + std::to_string(1950 + i % 60));
}

struct FileState {
    std::string bytes;
    fs::file_time_type modified;
    // Comparing both fields means a rewrite with identical bytes still fails through its new
    // modification time.
    bool operator==(const FileState&) const = default;
};

// Every regular file below `root` with its bytes and modification time.
std::map<fs::path, FileState> snapshot(const fs::path& root)
{
    std::map<fs::path, FileState> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Folders are skipped, so an application folder created by loading does not break
        // equality.
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[entry.path()] = { bytes.str(), entry.last_write_time() };
    }
    return files;
}

class LargeRegister : public RegisterFixture {
protected:
    LargeRegister()
    {
        writeFile(
            u"kluby.xml", "<?xml version=\"1.0\"?>\n<kluby>\r\n<klub>Ice</klub>\r\n</kluby>\r\n");
        for (int i = 0; i < kSubjects; ++i) {
            writeFile(folderFor(i) + u"/subject.xml", fileFor(i));
            // Every third folder gets the application folder, which the listing must report as
            // flag 1.
            if (i % 3 == 0)
                makeDirectory(folderFor(i) + u"/QUORVALENTA");
        }
        // Taken after all writes, as the reference for both comparisons in the test.
        before = snapshot(root);
    }

    std::map<fs::path, FileState> before;
    SilentUi ui;
};

// Start, then the operator picks every subject in turn, damaged ones too:
// every folder is listed, the good subjects read back whole, a damaged one
// never ends the program, and no file is written (loading may only add a
// subject's application folder).
TEST_F(LargeRegister, StartAndLoadingEverySubjectRewriteNothing)
{
    initialise(reg, ui, toWide(root.string()), u"QUORVALENTA", nullptr);

    std::vector<std::pair<std::u16string, int32_t>> listed;
    // subjectNames and applicationDataFlags are parallel by index; both sides are sorted so the
    // listing order does not matter.
    for (size_t i = 0; i < reg.subjectNames.size(); ++i)
        listed.emplace_back(reg.subjectNames[i], reg.applicationDataFlags.at(i));
    std::sort(listed.begin(), listed.end());
    std::vector<std::pair<std::u16string, int32_t>> expected;
    for (int i = 0; i < kSubjects; ++i)
        expected.emplace_back(folderFor(i), i % 3 == 0 ? 1 : 0);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(reg.clubNames, std::vector<std::u16string> { u"Ice" });
    // Start-up alone rewrites nothing, kluby.xml included.
    EXPECT_EQ(snapshot(root), before);

    for (int i = 0; i < kSubjects; ++i) {
        // Every folder is loaded, damaged ones too; a damaged one is only required not to end the
        // run, so its record is not checked.
        reg.loadSubject(folderFor(i));
        if (damageOf(i) != Damage::None)
            continue;
        SCOPED_TRACE(i);
        ASSERT_TRUE(reg.subjectValid);
        ASSERT_EQ(reg.currentSubject.Meno, toWide("Meno" + std::to_string(i)));
        ASSERT_EQ(reg.currentSubject.Rok, 1950 + i % 60);
        ASSERT_EQ(reg.currentSubject.Den, 1 + i % 28);
        ASSERT_EQ(reg.currentSubject.Komentar, u"");
    }
    EXPECT_EQ(snapshot(root), before);
}

} // namespace
} // namespace kadrix::reg::test
