#include "RegisterFixture.h"

#include <sys/stat.h>

namespace kadrix::reg::test {
namespace {

using ClubList = RegisterFixture;

const std::string declaration = "<?xml version=\"1.0\"?>\n";

TEST_F(ClubList, WrittenByteForByte)
{
    reg.writeClubs();
    EXPECT_EQ(readFile(u"kluby.xml"), declaration + "<kluby/>\r\n");
    reg.clubNames = { u"Ľadový klub", u"Tom & Jerry" };
    reg.writeClubs();
    EXPECT_EQ(readFile(u"kluby.xml"),
        declaration
            + "<kluby>\r\n<klub>Ľadový klub</klub>\r\n<klub>Tom &amp; "
              "Jerry</klub>\r\n</kluby>\r\n");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ClubList, ReadKeepsFileOrderAndDuplicates)
{
    writeFile(u"kluby.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kluby>\n  <klub>B</klub><klub>A &amp; "
        "B</klub>\n"
        "  <!-- old --><klub>B</klub><klub/>\n</kluby>");
    reg.clubNames = { u"stale" };
    EXPECT_TRUE(reg.readClubs());
    EXPECT_EQ(reg.clubNames, (std::vector<std::u16string> { u"B", u"A & B", u"B", u"" }));
}

TEST_F(ClubList, UndeclaredBytesThatAreNotUtf8AreReadInTheAnsiCodePage)
{
    writeFile(u"kluby.xml", "\r\n<kluby><klub>\xE8</klub></kluby>");
    EXPECT_TRUE(reg.readClubs());
    EXPECT_EQ(reg.clubNames, std::vector<std::u16string> { u"č" }); // windows-1250 by default
    reg.ansiCodePage = 1252;
    EXPECT_TRUE(reg.readClubs());
    EXPECT_EQ(reg.clubNames, std::vector<std::u16string> { u"è" });
}

TEST_F(ClubList, ReadWithoutUsableFile)
{
    reg.clubNames = { u"stale" };
    EXPECT_FALSE(reg.readClubs()); // missing
    EXPECT_TRUE(reg.clubNames.empty());
    writeFile(u"kluby.xml", "<kluby><klub>x</kluby>");
    EXPECT_FALSE(reg.readClubs()); // malformed
    writeFile(u"kluby.xml", "<klub>Solo</klub>");
    EXPECT_TRUE(reg.readClubs()); // another root: the top level is searched
    EXPECT_EQ(reg.clubNames, std::vector<std::u16string> { u"Solo" });
    writeFile(u"kluby.xml", "<clubs><klub>x</klub></clubs>");
    EXPECT_TRUE(reg.readClubs());
    EXPECT_TRUE(reg.clubNames.empty());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ClubList, AddingComparesOnlyAToZWithoutCase)
{
    struct Case {
        std::vector<std::u16string> existing;
        std::u16string name;
        AddClubResult result;
    };
    const Case cases[] = {
        { {}, u"Ice", AddClubResult::Added },
        { { u"ICE" }, u"Ice", AddClubResult::AlreadyExists },
        { { u"ĽAD" }, u"ľad", AddClubResult::Added },
        { { u"ice" }, u"ice ", AddClubResult::Added }, // blanks are kept
        { { u"X" }, u"", AddClubResult::EmptyName },
    };
    for (const Case& c : cases) {
        reg.clubNames = c.existing;
        reg.writeClubs();
        EXPECT_EQ(reg.addClub(c.name), c.result);
        std::vector<std::u16string> expected = c.existing;
        if (c.result == AddClubResult::Added)
            expected.push_back(c.name);
        EXPECT_EQ(reg.clubNames, expected);
        reg.clubNames.clear();
        ASSERT_TRUE(reg.readClubs());
        if (c.result == AddClubResult::Added) {
            EXPECT_EQ(reg.clubNames, expected) << "written to kluby.xml";
        }
    }
}

TEST_F(ClubList, FailedWriteIsReportedAndTheClubKept)
{
    makeDirectory(u"kluby.xml");
    EXPECT_EQ(reg.addClub(u"New"), AddClubResult::Added);
    EXPECT_EQ(reg.clubNames, std::vector<std::u16string> { u"New" });
    EXPECT_EQ(messages.shown, std::vector<std::u16string> { u"kluby.xml is not created" });
}

TEST_F(ClubList, ARegisterThatCannotBeLockedIsNamedAndNothingAdded)
{
    if (::geteuid() == 0)
        reg.dataRoot += u"/missing"; // root may write anywhere: take a folder that does not exist
    else
        ::chmod(root.c_str(), 0500);
    EXPECT_EQ(reg.addClub(u"New"), AddClubResult::NotAdded);
    ::chmod(root.c_str(), 0700);
    EXPECT_TRUE(reg.clubNames.empty());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].find(u"The register " + reg.dataRoot + u" cannot be locked"), 0u)
        << toNarrow(messages.shown[0]);
    EXPECT_FALSE(exists(u"kluby.xml"));
}

} // namespace
} // namespace kadrix::reg::test
