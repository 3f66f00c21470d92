#include "register/Calendar.h"
#include "register/FileSystemNames.h"
#include "register/SubjectNames.h"
#include "register/TextConvert.h"
#include "xml/TagNames.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string_view>

namespace kadrix::reg {
namespace {

TEST(TextRules, FileSystemNamesKeepTheirBytes)
{
    struct Case {
        std::string bytes;
        int ansiCodePage;
        std::u16string readable;
    };
    const Case cases[] = {
        { "Family_Given_1980", 1250, u"Family_Given_1980" },
        { "Sk\xc3\xba\xc5\xa1ka_\xc3\x94smy_1980", 1250, u"Skúška_Ôsmy_1980" }, // UTF-8
        { "Sk\xfa\x9aka_\xd4smy_1980", 1250, u"Skúška_Ôsmy_1980" }, // windows-1250
        { "/data/\xe8_1/QUORVALENTA", 1250, u"/data/č_1/QUORVALENTA" },
        { "/data/\xe8_1/QUORVALENTA", 1252, u"/data/è_1/QUORVALENTA" }, // another ANSI code page
    };
    for (const Case& c : cases) {
        const std::u16string name = fileSystemName(c.bytes);
        EXPECT_EQ(fileSystemBytes(name), c.bytes);
        EXPECT_EQ(fsPath(name).native(), c.bytes);
        EXPECT_EQ(readableName(name, c.ansiCodePage), c.readable);
    }
}

TEST(TextRules, AsciiCaseFoldingTouchesOnlyAToZ)
{
    struct Case {
        std::u16string text, prefix;
        bool startsWith;
    };
    const Case cases[] = {
        { u"/data/Family_Given_1980/QUORVALENTA/a.qvd", u"/data/family_given_1980", true },
        { u"/DATA/FAMILY_GIVEN_1980", u"/data/Family_Given_1980", true },
        { u"/data/Family_Given_19801/x", u"/data/Family_Given_1980",
            true }, // only the prefix counts
        { u"/data/Family", u"/data/Family_Given_1980", false }, // the path is shorter
        { u"/data/Other_Given_1980", u"/data/Family_Given_1980", false },
        { u"/data/ĽAD_x", u"/data/ľad_x", false }, // Ľ and ľ are not A-Z
        { u"/data/ľad_x", u"/data/ľad_X", true },
        { u"anything", u"", true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(xml::startsWithIgnoringAsciiCase(c.text, c.prefix), c.startsWith)
            << toNarrow(c.text);
    EXPECT_TRUE(xml::equalIgnoringAsciiCase(u"ICE", u"Ice"));
    EXPECT_FALSE(xml::equalIgnoringAsciiCase(u"ĽAD", u"ľad"));
    EXPECT_FALSE(xml::equalIgnoringAsciiCase(u"Ice", u"Ice "));
}

TEST(TextRules, LeadingIntegerReadsLikeTheFilesNeed)
{
    const std::pair<std::u16string, int32_t> cases[] = {
        { u"70", 70 },
        { u"  -12abc", -12 },
        { u"+5", 5 },
        { u"", 0 },
        { u"abc", 0 },
        { u"3 Ice club", 3 },
        { u"99999999999", INT32_MAX },
        { u"-99999999999", INT32_MIN },
        { u"\t\r\n42", 42 },
        { u"- 4", 0 },
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(leadingInteger(text), value) << toNarrow(text);
}

TEST(TextRules, SubjectDirectoryNamesAndDisplayTexts)
{
    SubjectInfo s;
    s.Priezvisko = u"Skúška";
    s.Meno = u"Ôsmy";
    s.Rok = 1980;
    EXPECT_EQ(subjectDirectoryName(s), u"Skúška_Ôsmy_1980");
    s.Rok = -5;
    EXPECT_EQ(subjectDirectoryName(s), u"Skúška_Ôsmy_-5");
    s.Priezvisko = u"Two Words ";
    s.Meno = u"Given";
    s.Rok = 1980;
    EXPECT_EQ(subjectDirectoryName(s), u"Two Words _Given_1980");

    EXPECT_EQ(displayTextFor(u"Skúška_Ôsmy_1980"), u"Skúška Ôsmy 1980");

    EXPECT_TRUE(isPlainDirectoryName(u"Skúška_Ôsmy_1980"));
    EXPECT_FALSE(isPlainDirectoryName(u"../../tmp_x_1980"));
    EXPECT_FALSE(isPlainDirectoryName(u"a/b_c_1980"));
    EXPECT_FALSE(isPlainDirectoryName(std::u16string(u"a\0b", 3)));
    EXPECT_FALSE(isPlainDirectoryName(u".."));
}

TEST(TextRules, NarrowTextIsUtf8AndNeverRefused)
{
    EXPECT_EQ(toWide("Ľadový klub"), u"Ľadový klub");
    EXPECT_EQ(toNarrow(u"Ľadový klub 𝄞"), "Ľadový klub 𝄞");
    EXPECT_EQ(toWide(toNarrow(u"Skúška 𝄞")), u"Skúška 𝄞");
    EXPECT_EQ(toWide("a\xE9z"), u"a\uFFFDz"); // a Latin-2 byte is not UTF-8
    // One replacement for each maximal subpart of a well-formed sequence.
    EXPECT_EQ(toWide("\xC0\x80"), u"\uFFFD\uFFFD"); // C0 never starts one
    EXPECT_EQ(toWide("\xE2\x82"), u"\uFFFD"); // cut off at the end
    EXPECT_EQ(toWide("\xF0\x9F\x98z"), u"\uFFFDz"); // cut off before another character
    EXPECT_EQ(toWide("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD"); // a surrogate's form
    EXPECT_EQ(toNarrow(std::u16string(1, char16_t(0xD800)) + u"x"), "?x");
}

TEST(Calendar, AgeFollowsTheBirthDateRules)
{
    constexpr std::time_t now = 1797422400; // 2026-12-16 12:00 UTC
    struct Case {
        int32_t year, month, day;
        std::optional<int32_t> age;
    };
    const Case cases[] = {
        { 1965, 5, 12, 61 }, // before 1970: calendar years only
        { 1965, 77, 0, 61 },
        { 1980, 5, 12, 46 },
        { 2000, 0, 15, 26 }, // day or month 0: from 1 January
        { 2000, 6, 0, 26 },
        { 2000, 12, 17, 25 },
        { 2000, 4, 31, 26 }, // 31 April is 1 May
        { 2030, 1, 1, -3 }, // a future birth date is not clamped
        { 2000, 13, 5, std::nullopt },
        { 2000, 6, 32, std::nullopt },
        { 2000, -1, 5, std::nullopt },
        { INT32_MIN, 1, 1, std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ageInYears(c.year, c.month, c.day, now), c.age)
            << c.year << "-" << c.month << "-" << c.day;
}

TEST(Calendar, DateFolderIsTheLocalDay)
{
    EXPECT_EQ(dateFolderName(1238196600), u"2009_03_27"); // 2009-03-27 23:30 UTC
}

// A lab in Central Europe: ctest runs this suite once more with TZ set to
// CENTRAL_EUROPEAN_ZONE for the whole process.
class CentralEuropeanCalendar : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* zone = std::getenv("TZ");
        if (!zone || std::string_view(zone) != CENTRAL_EUROPEAN_ZONE)
            GTEST_SKIP() << "runs with TZ=" << CENTRAL_EUROPEAN_ZONE;
    }
};

TEST_F(CentralEuropeanCalendar, BirthIsMidnightStandardTime)
{
    // Born 1 July 2000, midnight CET (not CEST) = 30 June 23:00 UTC: the
    // 366th whole day, which makes the first year, begins 1 July 2001 23:00 UTC.
    EXPECT_EQ(ageInYears(2000, 7, 1, 994026600), 0); // 1 July 2001 22:30 UTC
    EXPECT_EQ(ageInYears(2000, 7, 1, 994030200), 1); // 1 July 2001 23:30 UTC
}

TEST_F(CentralEuropeanCalendar, DateFolderIsTheLocalDay)
{
    EXPECT_EQ(dateFolderName(1238196600), u"2009_03_28"); // 2009-03-27 23:30 UTC
    EXPECT_EQ(dateFolderName(0), u"1970_01_01");
    EXPECT_EQ(dateFolderName(-1), u"1970_01_01");
}

} // namespace
} // namespace kadrix::reg
