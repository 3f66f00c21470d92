/*
 * Exercises the register's club list, kept as kluby.xml in the data root: writing it byte for
 * byte, reading it back in file order, decoding undeclared bytes, refusing damaged or unreadable
 * files, and adding a club after a duplicate check that ignores case. Each test works on the
 * fixture's fresh temporary folder. It sets reg.clubNames or the file directly, then checks the
 * list, the file bytes and what RecordingMessages collected. Several tests preset clubNames to
 * "stale" so that a passing check proves a read replaced the list rather than appending to it.
 */
#include "RegisterFixture.h"

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace kadrix::reg::test {
namespace {

using ClubList = RegisterFixture;

// The writer's declaration ends in a bare LF while every later line it writes ends in CRLF, so the
// expected bytes are built on this prefix.
const std::string declaration = "<?xml version=\"1.0\"?>\n";

TEST_F(ClubList, WrittenByteForByte)
{
    // An empty list is still written as a self-closing root element, not as an empty file.
    reg.writeClubs();
    EXPECT_EQ(readFile(u"kluby.xml"), declaration + "<kluby/>\r\n");
    // Accented letters are written as they are, while the ampersand must come out as &amp;; the
    // second write replaces the first file whole.
    reg.clubNames = { u"Ľadový klub", u"Tom & Jerry" };
    reg.writeClubs();
    EXPECT_EQ(readFile(u"kluby.xml"),
        declaration
            + "<kluby>\r\n<klub>Ľadový klub</klub>\r\n<klub>Tom &amp; "
              "Jerry</klub>\r\n</kluby>\r\n");
    // A successful write shows nothing to the user.
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ClubList, ReadKeepsFileOrderAndDuplicates)
{
    // The input mixes an encoding declaration, indentation, a comment, an escaped ampersand, a
    // duplicate and an empty element: the read must skip the comment and blanks, unescape &amp;,
    // keep both B entries and turn <klub/> into an empty name.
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
    // There is no declaration and the byte is not valid UTF-8, so the reader falls back to the
    // register's ANSI code page.
    writeFile(u"kluby.xml", "\r\n<kluby><klub>\xE8</klub></kluby>");
    EXPECT_TRUE(reg.readClubs());
    EXPECT_EQ(reg.clubNames, std::vector<std::u16string> { u"č" }); // windows-1250 by default
    // Only ansiCodePage changes, the file stays, yet the decoded letter differs, so the page is
    // consulted at each readClubs call.
    reg.ansiCodePage = 1252;
    EXPECT_TRUE(reg.readClubs());
    EXPECT_EQ(reg.clubNames, std::vector<std::u16string> { u"è" });
}

TEST_F(ClubList, ReadWithoutUsableFile)
{
    reg.clubNames = { u"stale" };
    // A missing file both returns false and empties the list, so stale names do not survive it.
    EXPECT_FALSE(reg.readClubs()); // missing
    EXPECT_TRUE(reg.clubNames.empty());
    writeFile(u"kluby.xml", "<kluby><klub>x</kluby>");
    EXPECT_FALSE(reg.readClubs()); // malformed
    writeFile(u"kluby.xml", "<klub>Solo</klub>");
    EXPECT_TRUE(reg.readClubs()); // another root: the top level is searched
    EXPECT_EQ(reg.clubNames, std::vector<std::u16string> { u"Solo" });
    // A klub nested in a root of another name is not collected, yet the read still succeeds with
    // an empty list.
    writeFile(u"kluby.xml", "<clubs><klub>x</klub></clubs>");
    EXPECT_TRUE(reg.readClubs());
    EXPECT_TRUE(reg.clubNames.empty());
    // readClubs itself shows no message for any of these cases; it reports through its return
    // value.
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ClubList, AddingComparesOnlyAToZWithoutCase)
{
    struct Case {
        std::vector<std::u16string> existing;
        std::u16string name;
        AddClubResult result;
    };
    // Only A to Z fold: ICE matches Ice, but ĽAD and ľad differ in a non-ASCII letter and count as
    // different names; a trailing blank makes a new name; an empty name is refused with EmptyName
    // and the list is unchanged.
    const Case cases[] = {
        { {}, u"Ice", AddClubResult::Added },
        { { u"ICE" }, u"Ice", AddClubResult::AlreadyExists },
        { { u"ĽAD" }, u"ľad", AddClubResult::Added },
        { { u"ice" }, u"ice ", AddClubResult::Added }, // blanks are kept
        { { u"X" }, u"", AddClubResult::EmptyName },
    };
    for (const Case& c : cases) {
        reg.clubNames = c.existing;
        // Writing the existing names first makes kluby.xml match the in-memory list, so the
        // re-read below shows exactly what addClub appended.
        reg.writeClubs();
        EXPECT_EQ(reg.addClub(c.name), c.result);
        std::vector<std::u16string> expected = c.existing;
        if (c.result == AddClubResult::Added)
            expected.push_back(c.name);
        EXPECT_EQ(reg.clubNames, expected);
        // Cleared so that readClubs must rebuild the list from disk alone.
        reg.clubNames.clear();
        ASSERT_TRUE(reg.readClubs());
        if (c.result == AddClubResult::Added) {
            EXPECT_EQ(reg.clubNames, expected) << "written to kluby.xml";
        }
    }
}

TEST_F(ClubList, FailedWriteIsReportedAndTheClubKept)
{
    const FileSizeLimit full(2);
    // With the size guard in scope the write of kluby.xml fails; addClub still returns Added and
    // keeps the name in memory, and the failure reaches the user as one message naming the file
    // and the system error.
    EXPECT_EQ(reg.addClub(u"New"), AddClubResult::Added);
    EXPECT_EQ(reg.clubNames, std::vector<std::u16string> { u"New" });
    EXPECT_EQ(messages.shown,
        std::vector<std::u16string> {
            u"kluby.xml is not created: " + shown(u"kluby.xml") + u": File too large" });
}

// A list that cannot be read whole is never written over: adding a club is
// refused with the file, the line and the reason, and the file stays byte
// for byte. Whatever stands in its place is refused without waiting.
TEST_F(ClubList, ADamagedListIsNeverRewritten)
{
    // The intact list; the cases below cut or corrupt it, or put something that is not a regular
    // file in its place.
    const std::string whole
        = declaration + "<kluby>\r\n<klub>Alpha</klub>\r\n<klub>Beta</klub>\r\n</kluby>\r\n";
    // Every refusal ends with this sentence, appended to the specific reason.
    const std::u16string kept = u". The file was left as it is; nothing was changed.";
    const std::u16string file = shown(u"kluby.xml");
    // what labels the trace, make puts the damage in place, and message is both the stored
    // clubListDamage and the single message addClub must show.
    const struct {
        const char* what;
        std::function<void()> make;
        std::u16string message;
    } cases[] = {
        { "cut after 60 bytes", [&] { writeFile(u"kluby.xml", whole.substr(0, 60)); },
            file + u" is damaged at line 4: <klub> is never closed (the file may be cut short)"
                + kept },
        { "a bare &",
            [&] {
                writeFile(u"kluby.xml",
                    declaration
                        + "<kluby>\r\n<klub>Alpha</klub>\r\n<klub>Beta & "
                          "Co</klub>\r\n</kluby>\r\n");
            },
            file + u" is damaged at line 4: a bare & (written as &amp; in XML)" + kept },
        { "an empty file", [&] { writeFile(u"kluby.xml", ""); },
            file + u" is damaged at line 1: the file is empty" + kept },
        { "a FIFO", [&] { ASSERT_EQ(::mkfifo(path(u"kluby.xml").c_str(), 0600), 0); },
            file + u" cannot be read: not a regular file" + kept },
        { "a folder", [&] { makeDirectory(u"kluby.xml"); },
            file + u" cannot be read: Is a directory" + kept },
        { "3 GB, sparse",
            [&] {
                writeFile(u"kluby.xml", whole);
                // truncate grows the file to 3 << 30 = 3221225472 bytes as a hole, using no disk
                // space; the expected message reports that size against the limit.
                ASSERT_EQ(::truncate(path(u"kluby.xml").c_str(), 3LL << 30), 0);
            },
            file
                + u" cannot be read: 3221225472 bytes, more than such a file holds (at most "
                  u"16777216)"
                + kept },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all clears a file, FIFO or folder left by the previous case, so each case starts
        // from nothing.
        std::filesystem::remove_all(path(u"kluby.xml"));
        c.make();
        // These record the state to compare after the refused add: a FIFO or folder has no size,
        // and files of 1000 bytes or more, the sparse one, are compared by size only so the test
        // never reads gigabytes.
        const bool regular = std::filesystem::is_regular_file(path(u"kluby.xml"));
        const auto size = regular ? std::filesystem::file_size(path(u"kluby.xml")) : 0;
        const std::string before = regular && size < 1000 ? readFile(u"kluby.xml") : std::string();
        EXPECT_FALSE(reg.readClubs());
        EXPECT_EQ(reg.clubListDamage, c.message);
        // Cleared so the check below sees only what addClub shows.
        messages.shown.clear();
        // The add fails with NotAdded and shows exactly the message readClubs stored, nothing
        // more.
        EXPECT_EQ(reg.addClub(u"Gamma"), AddClubResult::NotAdded);
        EXPECT_EQ(messages.shown, std::vector<std::u16string> { c.message });
        EXPECT_EQ(std::filesystem::is_regular_file(path(u"kluby.xml")), regular);
        if (regular) {
            EXPECT_EQ(std::filesystem::file_size(path(u"kluby.xml")), size);
            if (size < 1000) {
                EXPECT_EQ(readFile(u"kluby.xml"), before);
            }
        }
    }
}

TEST_F(ClubList, ARegisterThatCannotBeLockedIsNamedAndNothingAdded)
{
    // Either branch leaves the register unable to be locked: the non-root branch makes the data
    // root read and execute only (0500).
    if (::geteuid() == 0)
        reg.dataRoot += u"/missing"; // root may write anywhere: take a folder that does not exist
    else
        ::chmod(root.c_str(), 0500);
    EXPECT_EQ(reg.addClub(u"New"), AddClubResult::NotAdded);
    ::chmod(root.c_str(), 0700);
    // Write access is given back before these checks so remove_all in the fixture's destructor can
    // clean up.
    EXPECT_TRUE(reg.clubNames.empty());
    ASSERT_EQ(messages.shown.size(), 1u);
    // Only the start is fixed: find(...) == 0 checks the message begins with the register path,
    // whatever reason follows.
    EXPECT_EQ(messages.shown[0].find(u"The register " + reg.dataRoot + u" cannot be locked"), 0u)
        << toNarrow(messages.shown[0]);
    // The failed lock also stopped kluby.xml from being created.
    EXPECT_FALSE(exists(u"kluby.xml"));
}

} // namespace
} // namespace kadrix::reg::test
