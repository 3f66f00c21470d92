/*
 * Checks the XML file layer against fixed byte strings. readFileText finds the encoding from a
 * byte order mark, a declaration, an HTML meta charset or a UTF-8 test, converts to UTF-16 and
 * logs each step as tags. writeFileText encodes by the options and the declaration. Each case uses
 * a file in a ScratchDir and compares the exact text, log and mark options. XmlDocument's loadFile
 * and saveFile are checked on top: for the document's code page, for system errors, for parse
 * errors after conversion, and for a mark kept on a round trip.
 */
#include "xml/XmlFile.h"
#include "xml/XmlDocument.h"

#include "XmlTestSupport.h"

#include <gtest/gtest.h>

namespace kadrix::xml {
namespace {

// One reading case: the raw file bytes, the UTF-16 text expected back, the exact log in UTF-8, and
// the mark option bits that reading should leave set; name becomes the test name.
struct ReadCase {
    std::string name;
    std::string bytes;
    std::u16string text;
    std::string log;
    std::uint32_t options;
};

class ReadFileText : public testing::TestWithParam<ReadCase> { };

// Without a mark or declaration a utf8_detection step runs. The read entry names UTF-8 only when
// the bytes pass; otherwise its encoding is empty and the ANSI code page is used. Zero bytes are
// dropped before that step, so NullBytesDropped reads 10 bytes as 9 units.
TEST_P(ReadFileText, DetectsTheEncodingAndLogsEachStep)
{
    const ReadCase& c = GetParam();
    ScratchDir dir;
    writeBytes(dir / "f.xml", c.bytes);
    std::u16string text;
    std::u16string log;
    std::uint32_t options = optionIgnoreCase | optionUtf16BigEndian; // stale mark bits are cleared
    ASSERT_TRUE(readFileText(dir / "f.xml", text, log, options));
    EXPECT_EQ(toUtf8(text), toUtf8(c.text));
    EXPECT_EQ(toUtf8(log), c.log);
    // An empty file still succeeds with a bare read entry, but its options are left unchecked. For
    // all other files the mark bits are replaced by the detected mark, while optionIgnoreCase
    // survives.
    if (!c.bytes.empty()) {
        EXPECT_EQ(options, c.options | optionIgnoreCase);
    }
}

// The read length counts input units after any mark: the first case has 52 bytes after the
// three-byte mark, which become 51 UTF-16 units because the two-byte letter becomes one unit.
// UTF-16 input is already in units, so it logs no converted_to, and 12 bytes less the two-byte
// mark give length 5. A declaration that cannot be converted, such as x-iscii-de, falls back with
// a notice naming code page 1250. An unknown one, such as klingon, falls back silently.
INSTANTIATE_TEST_SUITE_P(Cases, ReadFileText,
    testing::Values(
        ReadCase { "Utf8MarkWinsOverTheDeclaration",
            "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><a>\xC5\xA1</a>",
            u"<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><a>š</a>",
            "<bom/><read encoding=\"UTF-8\" length=\"52\"/><converted_to encoding=\"UTF-16\" "
            "length=\"51\"/>",
            optionUtf8Mark },
        ReadCase { "Utf8WithoutMark", "<a>\xC3\xBA</a>", u"<a>ú</a>",
            "<read encoding=\"UTF-8\" length=\"9\"/><utf8_detection/><converted_to "
            "encoding=\"UTF-16\" length=\"8\"/>",
            0 },
        ReadCase { "Utf16LittleEndianMark", std::string("\xFF\xFE<\0a\0/\0>\0\x61\x01", 12),
            u"<a/>š", "<bom/><read encoding=\"UTF-16LE\" length=\"5\"/>", optionUtf16LittleEndian },
        ReadCase { "Utf16BigEndianMark", std::string("\xFE\xFF\0<\0a\0/\0>\x01\x61", 12), u"<a/>š",
            "<bom/><read encoding=\"UTF-16BE\" length=\"5\"/><endian_swap/>",
            optionUtf16BigEndian },
        ReadCase { "Utf16NullUnitsDropped", std::string("\xFF\xFE<\0\0\0a\0", 8), u"<a",
            "<bom/><read encoding=\"UTF-16LE\" length=\"3\"/><nulls_removed count=\"1\"/>",
            optionUtf16LittleEndian },
        ReadCase { "Iso88592ByDeclaration",
            "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><a>Sk\xFA\xB9ka</a>",
            u"<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><a>Skúška</a>",
            "<read encoding=\"ISO-8859-2\" length=\"56\"/><converted_to encoding=\"UTF-16\" "
            "length=\"56\"/>",
            0 },
        ReadCase { "Windows1250ByDeclaration",
            "<?xml version=\"1.0\" encoding=\"windows-1250\"?><a>Sk\xFA\x9Aka \xBC</a>",
            u"<?xml version=\"1.0\" encoding=\"windows-1250\"?><a>Skúška Ľ</a>",
            "<read encoding=\"windows-1250\" length=\"60\"/><converted_to encoding=\"UTF-16\" "
            "length=\"60\"/>",
            0 },
        ReadCase { "UnknownDeclarationTakesTheAnsiCodePage",
            "<?xml encoding=\"klingon\"?><a>\x9A</a>", u"<?xml encoding=\"klingon\"?><a>š</a>",
            "<read encoding=\"klingon\" length=\"34\"/><converted_to encoding=\"UTF-16\" "
            "length=\"34\"/>",
            0 },
        ReadCase { "UnconvertibleDeclarationTakesTheAnsiCodePageWithANotice",
            "<?xml encoding=\"x-iscii-de\"?><a>\x9A</a>",
            u"<?xml encoding=\"x-iscii-de\"?><a>š</a>",
            "<read encoding=\"x-iscii-de\" length=\"37\"/><conversion_fallback "
            "encoding=\"x-iscii-de\" code_page=\"1250\"/>"
            "<converted_to encoding=\"UTF-16\" length=\"37\"/>",
            0 },
        ReadCase { "UndeclaredNonUtf8TakesTheAnsiCodePage", "\r\n<a>\xE9</a>", u"\r\n<a>é</a>",
            "<read encoding=\"\" length=\"10\"/><utf8_detection/><converted_to encoding=\"UTF-16\" "
            "length=\"10\"/>",
            0 },
        ReadCase { "UndeclaredUtf8FoundByTheTest", "\r\n<a>\xC3\xA9</a>", u"\r\n<a>é</a>",
            "<read encoding=\"UTF-8\" length=\"11\"/><utf8_detection/><converted_to "
            "encoding=\"UTF-16\" length=\"10\"/>",
            0 },
        ReadCase { "UndeclaredNonUtf8StartingWithLessThanTakesTheAnsiCodePage", "<a>\xE9</a>",
            u"<a>é</a>",
            "<read encoding=\"\" length=\"8\"/><utf8_detection/><converted_to encoding=\"UTF-16\" "
            "length=\"8\"/>",
            0 },
        ReadCase { "OldSubjectFileDeclaringNoEncoding",
            "<?xml version=\"1.0\"?><Meno>Kov\xE1\xE8 J\xE1n</Meno>",
            u"<?xml version=\"1.0\"?><Meno>Kováč Ján</Meno>",
            "<read encoding=\"\" length=\"43\"/><utf8_detection/><converted_to encoding=\"UTF-16\" "
            "length=\"43\"/>",
            0 },
        // Bytes that only look like UTF-8 sequences: "Šš" in windows-1250.
        ReadCase { "UndeclaredUtf8LookalikeTakesTheAnsiCodePage", "\r\n<a>\x8A\x9A</a>",
            u"\r\n<a>Šš</a>",
            "<read encoding=\"\" length=\"11\"/><utf8_detection/><converted_to encoding=\"UTF-16\" "
            "length=\"11\"/>",
            0 },
        ReadCase { "NullBytesDropped", std::string("<a>x\0y</a>", 10), u"<a>xy</a>",
            "<read encoding=\"UTF-8\" length=\"10\"/><nulls_removed count=\"1\"/><utf8_detection/>"
            "<converted_to encoding=\"UTF-16\" length=\"9\"/>",
            0 },
        ReadCase { "HtmlMetaCharset",
            "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
            "charset=iso-8859-2\"></head>\xB9</html>",
            u"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
            u"charset=iso-8859-2\"></head>š</html>",
            "<read encoding=\"iso-8859-2\" length=\"99\"/><converted_to encoding=\"UTF-16\" "
            "length=\"99\"/>",
            0 },
        ReadCase { "ZeroBytes", "", u"", "<read length=\"0\"/>", 0 }),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

// The document's constructor takes the ANSI code page used for undeclared non-UTF-8 bytes, so one
// byte reads as different letters under 1250 and 1252. Only the 57002 case adds a notice, placed
// between the detection and conversion entries.
TEST(XmlFile, TheAnsiCodePageIsASettingOfTheDocument)
{
    ScratchDir dir;
    writeBytes(dir / "f.xml", "\r\n<a>\xE8</a>");
    struct Case {
        int ansiCodePage;
        std::u16string text;
        std::string notice;
    };
    for (const Case& c : { Case { 1250, u"č", "" }, Case { 1252, u"è", "" },
             // Nothing converts it: the bytes are taken as Latin-1, with a notice.
             Case { 57002, u"è", "<conversion_fallback encoding=\"\" code_page=\"0\"/>" } }) {
        XmlDocument doc(c.ansiCodePage);
        ASSERT_TRUE(doc.loadFile(dir / "f.xml"));
        ASSERT_TRUE(doc.seekElement(u"a"));
        // seekElement makes a the current element, whose text is compared; the code page is
        // streamed as context on failure.
        EXPECT_EQ(doc.elementText(doc.currentElement()), c.text) << c.ansiCodePage;
        EXPECT_EQ(toUtf8(doc.resultLog()),
            "<read encoding=\"\" length=\"10\"/><utf8_detection/>" + c.notice
                + "<converted_to encoding=\"UTF-16\" length=\"10\"/>");
    }
}

// loadFile returns false, logs file_error with the system message and error number, and leaves the
// document text empty.
TEST(XmlFile, MissingFileGivesTheSystemError)
{
    ScratchDir dir;
    XmlDocument doc;
    EXPECT_FALSE(doc.loadFile(dir / "missing.xml"));
    EXPECT_EQ(toUtf8(doc.resultLog()), "<file_error msg=\"No such file or directory\" n=\"2\"/>");
    EXPECT_TRUE(doc.text().empty());
}

// Conversion succeeds, so its entries stay in the log and the parse error follows them. The
// offsets 3 and 7 are where <b> and </a> start.
TEST(XmlFile, LoadFailsForBrokenStructure)
{
    ScratchDir dir;
    writeBytes(dir / "f.xml", "<a><b></a>");
    XmlDocument doc;
    EXPECT_FALSE(doc.loadFile(dir / "f.xml"));
    EXPECT_EQ(toUtf8(doc.resultLog()),
        "<read encoding=\"UTF-8\" length=\"10\"/><utf8_detection/>"
        "<converted_to encoding=\"UTF-16\" length=\"10\"/>"
        "<unended_start_tag tagname=\"b\" offset=\"3\" offset2=\"7\"/>");
}

// One writing case: UTF-16 text, the options passed in, the exact bytes expected in the file, and
// the log.
struct WriteCase {
    std::string name;
    std::u16string text;
    std::uint32_t options;
    std::string bytes;
    std::string log;
};

class WriteFileText : public testing::TestWithParam<WriteCase> { };

// After checking bytes and log, the file is read back with zeroed options. The read must report
// the same mark bits as were written, and the same text unless the log shows a conversion loss.
TEST_P(WriteFileText, EncodesAsTheOptionsAndDeclarationSay)
{
    const WriteCase& c = GetParam();
    ScratchDir dir;
    std::u16string log;
    std::uint32_t options = c.options;
    ASSERT_TRUE(writeFileText(dir / "f.xml", c.text, log, options));
    EXPECT_EQ(readBytes(dir / "f.xml"), c.bytes);
    EXPECT_EQ(toUtf8(log), c.log);

    // Reading it back gives the text and the same mark.
    std::u16string back;
    std::uint32_t readOptions = 0;
    ASSERT_TRUE(readFileText(dir / "f.xml", back, log, readOptions));
    if (c.log.find("conversion_loss") == std::string::npos) {
        EXPECT_EQ(toUtf8(back), toUtf8(c.text));
    }
    EXPECT_EQ(readOptions, c.options);
}

// UTF-8 output converts from UTF-16, so the first case logs 8 units in and 9 bytes out. UTF-16
// output skips conversion, logs 4 units after the mark, and adds endian_swap for big-endian. A
// declared single-byte encoding chooses the output with no option; a character it lacks becomes
// '?' and logs conversion_loss. Empty text writes an empty file with only the write entry.
INSTANTIATE_TEST_SUITE_P(Cases, WriteFileText,
    testing::Values(WriteCase { "Utf8WithoutMark", u"<a>š</a>", 0, "<a>\xC5\xA1</a>",
                        "<converted_from encoding=\"UTF-16\" length=\"8\"/><write "
                        "encoding=\"UTF-8\" length=\"9\"/>" },
        WriteCase { "Utf8Mark", u"<a>š</a>", optionUtf8Mark, "\xEF\xBB\xBF<a>\xC5\xA1</a>",
            "<bom/><converted_from encoding=\"UTF-16\" length=\"8\"/><write encoding=\"UTF-8\" "
            "length=\"9\"/>" },
        WriteCase { "Utf16LittleEndian", u"<a/>", optionUtf16LittleEndian,
            std::string("\xFF\xFE<\0a\0/\0>\0", 10),
            "<bom/><write encoding=\"UTF-16LE\" length=\"4\"/>" },
        WriteCase { "Utf16BigEndian", u"<a/>", optionUtf16BigEndian,
            std::string("\xFE\xFF\0<\0a\0/\0>", 10),
            "<bom/><endian_swap/><write encoding=\"UTF-16BE\" length=\"4\"/>" },
        WriteCase { "DeclaredWindows1250", u"<?xml encoding=\"windows-1250\"?><a>Ľš</a>", 0,
            "<?xml encoding=\"windows-1250\"?><a>\xBC\x9A</a>",
            "<converted_from encoding=\"UTF-16\" length=\"40\"/><write encoding=\"windows-1250\" "
            "length=\"40\"/>" },
        WriteCase { "UnconvertibleDeclarationWritesTheAnsiCodePageWithANotice",
            u"<?xml encoding=\"x-iscii-de\"?><a>š</a>", 0,
            "<?xml encoding=\"x-iscii-de\"?><a>\x9A</a>",
            "<conversion_fallback encoding=\"x-iscii-de\" code_page=\"1250\"/><converted_from "
            "encoding=\"UTF-16\" length=\"37\"/>"
            "<write encoding=\"x-iscii-de\" length=\"37\"/>" },
        WriteCase { "CharacterWithoutEquivalent", u"<?xml encoding=\"ISO-8859-2\"?><a>€</a>", 0,
            "<?xml encoding=\"ISO-8859-2\"?><a>?</a>",
            "<converted_from encoding=\"UTF-16\" length=\"37\"/><conversion_loss/>"
            "<write encoding=\"ISO-8859-2\" length=\"37\"/>" },
        // Declared UTF-16 is written so, without a mark; reading finds no mark, takes it for
        // UTF-8 from the "<" and drops the zero bytes, which keeps ASCII text intact.
        WriteCase { "DeclaredUtf16WithoutMark", u"<?xml encoding=\"UTF-16\"?><a/>", 0,
            std::string("<\0?\0x\0m\0l\0 \0e\0n\0c\0o\0d\0i\0n\0g\0=\0\"\0U\0T\0F\0-\0"
                        "1\0"
                        "6\0\"\0?\0>\0<\0a\0/\0>\0",
                58),
            "<converted_from encoding=\"UTF-16\" length=\"29\"/><write encoding=\"UTF-16\" "
            "length=\"58\"/>" },
        WriteCase { "EmptyText", u"", 0, "", "<write encoding=\"UTF-8\" length=\"0\"/>" }),
    [](const testing::TestParamInfo<WriteCase>& info) { return info.param.name; });

// With optionAppend the second write adds its bytes after the first, and the mark appears only at
// the start of the file.
TEST(XmlFile, AppendModeAddsWithoutASecondMark)
{
    ScratchDir dir;
    std::u16string log;
    std::uint32_t options = optionAppend | optionUtf8Mark;
    ASSERT_TRUE(writeFileText(dir / "f.xml", u"<a/>", log, options));
    ASSERT_TRUE(writeFileText(dir / "f.xml", u"<b/>", log, options));
    EXPECT_EQ(readBytes(dir / "f.xml"), "\xEF\xBB\xBF<a/><b/>");
}

// A failed write leaves the directory in place, and a count of one entry shows no temporary or
// partial file was left. The second call gets the system error for a missing parent, and the log
// then holds only that call's entry, not the earlier error.
TEST(XmlFile, FailedWriteLeavesTheOldFileAndNoLeftovers)
{
    ScratchDir dir;
    std::filesystem::create_directory(
        dir / "subject.xml"); // a directory cannot be replaced by a file
    std::u16string log;
    std::uint32_t options = 0;
    EXPECT_FALSE(writeFileText(dir / "subject.xml", u"<a/>", log, options));
    EXPECT_NE(toUtf8(log).find("<file_error msg="), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "subject.xml"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

    EXPECT_FALSE(writeFileText(dir / "no" / "such.xml", u"<a/>", log, options));
    EXPECT_EQ(toUtf8(log), "<file_error msg=\"No such file or directory\" n=\"2\"/>");
}

// loadFile keeps the big-endian mark found in the input and saveFile writes with it, so the output
// is byte-identical to the input.
TEST(XmlFile, DocumentReadWithAMarkIsWrittenBackWithIt)
{
    ScratchDir dir;
    writeBytes(dir / "in.xml", std::string("\xFE\xFF\0<\0a\0/\0>", 10));
    XmlDocument doc;
    ASSERT_TRUE(doc.loadFile(dir / "in.xml"));
    ASSERT_TRUE(doc.saveFile(dir / "out.xml"));
    EXPECT_EQ(readBytes(dir / "out.xml"), readBytes(dir / "in.xml"));
}

} // namespace
} // namespace kadrix::xml
