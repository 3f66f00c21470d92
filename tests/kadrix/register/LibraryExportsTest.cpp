// libkadrix.so as the program sees it: its dynamic symbol table and its
// exports, called without a display.
#include "kadrix/Kadrix.h"
#include "kadrix/SubjectScript.h"

#include <gtest/gtest.h>

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdlib.h>
#include <string>
#include <vector>

namespace {

// One defined dynamic symbol: its name plus the type and binding taken from st_info, which the
// test compares with STT_FUNC and STB_GLOBAL.
struct DynamicSymbol {
    std::string name;
    unsigned type;
    unsigned binding;
};

// The defined entries of the dynamic symbol table of a 64-bit ELF file.
std::vector<DynamicSymbol> definedDynamicSymbols(const std::string& file)
{
    // The whole file is read into memory; headers are copied out with memcpy rather than cast in
    // place, so the buffer's alignment does not matter.
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    Elf64_Ehdr header {};
    // A file too short for a header, not ELF, or not 64-bit yields an empty list, which then fails
    // the comparison of names.
    if (bytes.size() < sizeof header)
        return {};
    std::memcpy(&header, bytes.data(), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
        return {};
    // Section header i lies at e_shoff + i * e_shentsize, using the entry size the header states.
    const auto section = [&](size_t i) {
        Elf64_Shdr s {};
        std::memcpy(&s, bytes.data() + header.e_shoff + i * header.e_shentsize, sizeof s);
        return s;
    };
    std::vector<DynamicSymbol> symbols;
    for (size_t i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr table = section(i);
        // Only SHT_DYNSYM, the table the dynamic loader resolves against; static symbols in
        // .symtab are not looked at.
        if (table.sh_type != SHT_DYNSYM)
            continue;
        // sh_link of a symbol table is the index of the string table holding its names.
        const Elf64_Shdr names = section(table.sh_link);
        // Entry 0 of an ELF symbol table is the reserved null symbol, so k starts at 1; the count
        // is section size divided by entry size.
        for (size_t k = 1; k < table.sh_size / sizeof(Elf64_Sym); ++k) {
            Elf64_Sym symbol {};
            std::memcpy(&symbol, bytes.data() + table.sh_offset + k * sizeof symbol, sizeof symbol);
            // Undefined entries are imports from other libraries, not exports.
            if (symbol.st_shndx == SHN_UNDEF)
                continue;
            // st_name is an offset into the linked string table; the name runs to its terminating
            // NUL.
            symbols.push_back({ std::string(bytes.data() + names.sh_offset + symbol.st_name),
                ELF64_ST_TYPE(symbol.st_info), ELF64_ST_BIND(symbol.st_info) });
        }
    }
    return symbols;
}

TEST(LibraryExports, ExactlyTheFifteenFunctionsAndTheScriptedEntry)
{
    std::vector<std::string> names;
    // Every exported symbol must be a global function, so an exported data object or weak symbol
    // fails here with its name.
    for (const DynamicSymbol& symbol : definedDynamicSymbols(KADRIX_LIBRARY_FILE)) {
        EXPECT_EQ(symbol.type, unsigned(STT_FUNC)) << symbol.name;
        EXPECT_EQ(symbol.binding, unsigned(STB_GLOBAL)) << symbol.name;
        names.push_back(symbol.name);
    }
    // Sorted, since the table's order has no relation to the order of expected.
    std::sort(names.begin(), names.end());
    const std::vector<std::string> expected { "KadrixDataNameA", "KadrixDataNameW", "KadrixDirA",
        "KadrixDirW", "KadrixInicA", "KadrixInicW", "KadrixKonvertSDA", "KadrixKonvertSDW",
        "KadrixNaplnSDA", "KadrixNaplnSDW", "KadrixPlatny", "KadrixPodlaDatA", "KadrixPodlaDatW",
        "KadrixSubjectScript", "KadrixectDialog", "NLoadDialog" };
    EXPECT_EQ(names, expected);
}

// Each test gets its own temporary data root from mkdtemp, removed with its contents at the end;
// the library's exported functions are called on it directly.
class HeadlessLibrary : public ::testing::Test {
protected:
    HeadlessLibrary()
    {
        std::string pattern
            = (std::filesystem::temp_directory_path() / "kadrixlib.XXXXXX").string();
        root = ::mkdtemp(pattern.data());
    }
    ~HeadlessLibrary() override { std::filesystem::remove_all(root); }

    void writeSubject(const std::string& directory, const std::string& children) const
    {
        std::filesystem::create_directories(root / directory);
        // Only the children are given; the declaration and SubjectInfo root are added around them
        // as raw bytes.
        std::ofstream(root / directory / "subject.xml", std::ios::binary)
            << "<?xml version=\"1.0\"?>\n<SubjectInfo>" << children << "</SubjectInfo>";
    }

    std::filesystem::path root;
};

TEST_F(HeadlessLibrary, SubjectFromADataPathFillsTheRecord)
{
    writeSubject("Skúška_Ôsmy_1980",
        "<Meno>Ôsmy</Meno><Priezvisko>Skúška</Priezvisko><Rok>1980</Rok>"
        "<Mesiac>5</Mesiac><Den>12</Den><KG>70</KG><CM>180</CM>"
        "<Pohlavie>1</Pohlavie><Komentar>ok</Komentar>");
    KadrixInicA(root.string(), "QUORVALENTA"); // no kluby.xml: no window, no wait either
    // No subject is picked yet, so KadrixPlatny reports false.
    EXPECT_FALSE(KadrixPlatny());
    // A measurement file's path, several folders below the subject folder, is enough for the
    // subject to be picked.
    KadrixPodlaDatA(root.string() + "/Skúška_Ôsmy_1980/QUORVALENTA/2009_03_27/a.qvd");
    ASSERT_TRUE(KadrixPlatny());

    // Preset fields show the fill overwrites them: the name becomes family then given name,
    // comment1 takes Komentar and comment2 is emptied.
    kadrix::SubjectDetailsA record { "old", 0, 0, 0, 0, "1", "2", "3" };
    KadrixNaplnSDA(&record);
    EXPECT_EQ(record.name, "Skúška Ôsmy");
    EXPECT_EQ(record.sex, 1);
    EXPECT_EQ(record.height, 180);
    EXPECT_EQ(record.weight, 70);
    EXPECT_EQ(record.comment1, "ok");
    EXPECT_EQ(record.comment2, "");
    // Age depends on the current day, so only a lower bound is checked.
    EXPECT_GE(record.age, 46);

    std::string folder;
    KadrixDirA(folder);
    EXPECT_EQ(folder, root.string() + "/Skúška_Ôsmy_1980/QUORVALENTA");
    // The test expects the time value to select a dated folder below the application folder and to
    // create it on disk.
    KadrixDataNameA(1238155200, folder);
    EXPECT_EQ(folder, root.string() + "/Skúška_Ôsmy_1980/QUORVALENTA/2009_03_27");
    EXPECT_TRUE(std::filesystem::is_directory(folder));

    std::u16string wide;
    KadrixDirW(wide);
    // Compared by length only: with an ASCII temporary root, its UTF-8 bytes equal its UTF-16
    // units, and the rest is measured in UTF-16.
    EXPECT_EQ(wide.size(),
        std::u16string(u"/Skúška_Ôsmy_1980/QUORVALENTA").size() + root.string().size());
}

TEST_F(HeadlessLibrary, OutOfRangeBirthDateLeavesAgeZero)
{
    // Month 13 is out of range and CM is missing; the subject still loads.
    writeSubject("Bad_Date_2000",
        "<Meno>Date</Meno><Priezvisko>Bad</Priezvisko><Rok>2000</Rok>"
        "<Mesiac>13</Mesiac><Den>5</Den><KG>60</KG>");
    KadrixInicW(root.u16string(), u"QUORVALENTA");
    KadrixPodlaDatW(root.u16string() + u"/Bad_Date_2000");
    ASSERT_TRUE(KadrixPlatny());
    // age is preset to 99 so that 0 proves the fill reset it.
    kadrix::SubjectDetailsW record { u"old", 0, 99, 0, 0, u"", u"", u"" };
    KadrixNaplnSDW(&record);
    EXPECT_EQ(record.age, 0);
    EXPECT_EQ(record.name, u"Bad Date");
    EXPECT_EQ(record.weight, 60);
}

TEST_F(HeadlessLibrary, MeasurementSubjectTakenOverWithoutADisplay)
{
    KadrixInicA(root.string(), "QUORVALENTA");
    // A record as read from a measurement file, taken over with no subject loaded.
    const kadrix::SubjectDetailsA fromFile { "Whole Name", 0, 30, 170, 65, "a", "b", "c" };
    KadrixKonvertSDA(&fromFile);
    kadrix::SubjectDetailsA record;
    KadrixNaplnSDA(&record);
    // The round trip is not shape-preserving: the name comes back with a trailing blank and the
    // three comments joined into comment1.
    EXPECT_EQ(record.name, "Whole Name ");
    EXPECT_EQ(record.comment1, "abc");
    EXPECT_EQ(record.height, 170);

    // Windows need a display: the dialogs end as cancelled.
    EXPECT_EQ(NLoadDialog(), 0);
    EXPECT_FALSE(KadrixectDialog());
    // Null record pointers must not end the program.
    KadrixKonvertSDA(nullptr);
    KadrixNaplnSDW(nullptr);
    // Picking a folder that holds no subject makes KadrixPlatny false again.
    KadrixPodlaDatA(root.string() + "/nobody");
    EXPECT_FALSE(KadrixPlatny());
}

TEST_F(HeadlessLibrary, ScriptedEntryWorksOnTheFunctionsRegister)
{
    KadrixInicA(root.string(), "QUORVALENTA");
    // The scripted entry works on the same register the C functions use, so a subject it enters
    // becomes the current subject for KadrixPlatny and KadrixNaplnSDA.
    kadrix::SubjectScript& entry = KadrixSubjectScript();
    EXPECT_EQ(entry.addClub("Ice"), "");
    kadrix::SubjectEntry skater;
    skater.givenName = "Jan";
    skater.familyName = "Van Dyke";
    skater.year = 1980;
    skater.club = "Ice";
    // An empty string is success for addClub, enterSubject and pickSubject.
    EXPECT_EQ(entry.enterSubject(skater), "");
    EXPECT_TRUE(KadrixPlatny());
    kadrix::SubjectDetailsA record;
    KadrixNaplnSDA(&record);
    EXPECT_EQ(record.name, "Van Dyke Jan");
    std::string folder;
    KadrixDirA(folder);
    // The blank in the family name is kept in the folder name; family, given name and year are
    // joined by underscores.
    EXPECT_EQ(folder, root.string() + "/Van Dyke_Jan_1980/QUORVALENTA");

    // Initialising again rescans the disk, so the club and subject entered above are listed from
    // the files.
    KadrixInicA(root.string(), "QUORVALENTA");
    EXPECT_EQ(entry.clubs(), std::vector<std::string> { "Ice" });
    ASSERT_EQ(entry.subjects().size(), 1u);
    EXPECT_EQ(entry.subjects()[0].name, "Van Dyke Jan 1980");
    // The current subject is dropped first so that the pick below must make it valid again.
    KadrixPodlaDatA(root.string() + "/nobody");
    EXPECT_EQ(entry.pickSubject(entry.subjects()[0].folder), "");
    EXPECT_TRUE(KadrixPlatny());
}

} // namespace
