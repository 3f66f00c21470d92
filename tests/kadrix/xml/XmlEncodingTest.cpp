/*
 * Tests the encoding layer under XmlDocument. It maps encoding names to code page numbers and
 * finds a document's encoding from an XML declaration or an HTML meta tag. It checks the built-in
 * UTF-8 and 32-bit unit converters, which mark what they cannot code, and the system converter,
 * which takes the ANSI code page as an argument. Each converter is called once without a buffer to
 * learn the size and again to fill it, and decoding in slices must equal decoding the whole input.
 */
#include "xml/XmlEncoding.h"

#include "XmlTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

namespace kadrix::xml {
namespace {

TEST(XmlEncoding, CodePageForName)
{
    const std::u16string tooLong(100, u'a');
    // Some spellings map apart by case, such as UTF-32 against utf-32. A trailing space is
    // accepted but a trailing letter is not. The empty name gives 0, and unknown, non-ASCII or
    // over-long names give -1.
    const std::pair<std::u16string_view, int> cases[]
        = { { u"", 0 }, { u"UTF-32", 65005 }, { u"UTF-32BE", 65005 }, { u"utf-32", 12000 },
              { u"Utf-32be", 12001 }, { u"UTF-8", 65001 }, { u"utf8", 65001 },
              { u"ISO-8859-2", 28592 }, { u"Windows-1250", 1250 }, { u"x-cp1250", 1250 },
              { u"latin2", 28592 }, { u"cp1256 ", 1256 }, { u"cp1256", 1256 }, { u"UTF-16", 1200 },
              { u"unicodeFFFE", 1201 }, { u"x-mac-ce", 10029 }, { u"_iso-2022-jp$sio", 50222 },
              { u"euc-jp", 20932 }, { u"extended_unix_code_packed_format_for_japanese", 20932 },
              { u"shifft_jis", 932 }, { u"us-ascii", 20127 }, { u"klingon", -1 },
              { u"cp1250x", -1 }, { u"Ľ", -1 }, { tooLong, -1 } };
    for (const auto& [name, codePage] : cases)
        EXPECT_EQ(codePageForName(name), codePage) << toUtf8(name);
}

TEST(XmlEncoding, EncodingFromText)
{
    // Only a declaration at offset 0 counts, with its xml name in any case. Otherwise the charset
    // comes from a meta http-equiv content-type inside html's head, with spaces allowed around the
    // =. A meta outside head, under another root or after a malformed tag is not found.
    const std::pair<std::u16string, std::u16string> cases[] = {
        { u"<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><a/>", u"ISO-8859-2" },
        { u"<?XML encoding='windows-1250' ?>", u"windows-1250" },
        { u"<?xml version=\"1.0\"?><a/>", u"" },
        { u" <?xml encoding=\"latin2\"?><a/>", u"" }, // a declaration counts only at offset 0
        { u"<?pi encoding=\"latin2\"?><a/>", u"" },
        { u"<!-- c --><html><head><meta name=\"x\"><META HTTP-EQUIV=\"content-type\" "
          u"content=\"text/html; charset = koi8-r\"></head></html>",
            u"koi8-r" },
        { u"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html\"></head></html>",
            u"" },
        { u"<html><head></head><meta http-equiv=\"Content-Type\" content=\"charset=utf-8\">", u"" },
        { u"<a><meta http-equiv=\"Content-Type\" content=\"charset=utf-8\"></a>", u"" },
        { u"<html><1><meta http-equiv=\"Content-Type\" content=\"charset=utf-8\">", u"" },
        { u"", u"" }
    };
    for (const auto& [text, encoding] : cases)
        EXPECT_EQ(toUtf8(encodingFromText(text)), toUtf8(encoding)) << toUtf8(text);
}

TEST(XmlEncoding, OwnUtf8CodingRoundTripsAndMarksWhatItCannotCode)
{
    const std::u16string text = u"Skúška Ľ € \U0001F600";
    std::string bytes = toUtf8(text);
    EXPECT_EQ(bytes, "Sk\xC3\xBA\xC5\xA1ka \xC4\xBD \xE2\x82\xAC \xF0\x9F\x98\x80");
    EXPECT_EQ(fromUtf8(bytes), text);
    // Each broken sequence gets its own replacement: the cut C3, the E9 lead whose next byte is no
    // continuation, and one for each byte of the surrogate form, five in all.
    EXPECT_EQ(fromUtf8("a\xC3\xE9\xED\xA0\x80z"), u"a\uFFFD\uFFFD\uFFFD\uFFFD\uFFFDz");
    std::u16string lone = u"x";
    lone += static_cast<char16_t>(0xD800);
    // A call with no buffer only counts: x and the mark replacing the lone surrogate give 2 bytes,
    // with loss set.
    Conversion c = utf16ToUtf8(lone, nullptr, 0);
    EXPECT_TRUE(c.loss);
    EXPECT_EQ(c.units, 2u);
}

TEST(XmlEncoding, ThirtyTwoBitUnits)
{
    std::u16string text = u"a\U0001F600";
    text += static_cast<char16_t>(0xD83D); // a high surrogate at the very end
    // Sized first, then filled; the unpaired surrogate at the end becomes ? and sets loss.
    std::u32string units(utf16ToUnits32(text, nullptr, 0).units, U'\0');
    Conversion c = utf16ToUnits32(text, units.data(), units.size());
    EXPECT_EQ(units, U"a\U0001F600?");
    EXPECT_TRUE(c.loss);
    std::u16string back(units32ToUtf16(units, nullptr, 0).units, u'\0');
    units32ToUtf16(units, back.data(), back.size());
    EXPECT_EQ(back, u"a\U0001F600?");
    std::string utf8(units32ToUtf8(units, nullptr, 0).units, '\0');
    units32ToUtf8(units, utf8.data(), utf8.size());
    EXPECT_EQ(utf8, "a\xF0\x9F\x98\x80?");
    std::u32string decoded(utf8ToUnits32("a\xF0\x9F\x98\x80\xFF", nullptr, 0).units, U'\0');
    // The invalid 0xFF byte becomes ? in the 32-bit path, not a replacement character.
    utf8ToUnits32("a\xF0\x9F\x98\x80\xFF", decoded.data(), decoded.size());
    EXPECT_EQ(decoded, U"a\U0001F600?");
}

TEST(XmlEncoding, SystemConverterWithTheAnsiSetting)
{
    const std::string bytes = "\x8A\x9A";
    std::u16string text(2, u'\0');
    // Code page 0 defers to the ANSI code page passed last, so the same two bytes decode
    // differently under 1250 and 1251.
    EXPECT_EQ(decodeToUtf16(0, bytes, text.data(), text.size(), 1250).units, 2u);
    EXPECT_EQ(text, u"Šš");
    EXPECT_EQ(decodeToUtf16(0, bytes, text.data(), text.size(), 1251).units, 2u);
    EXPECT_EQ(text, u"Љљ");
    char out[4] = {};
    // A character the target code page has no byte for is written as ? and sets loss.
    Conversion c = encodeFromUtf16(1252, u"é€Ľ", out, sizeof out, 1250);
    EXPECT_EQ(std::string(out, c.units), "\xE9\x80?");
    EXPECT_TRUE(c.loss);
    // Code pages whose converter cannot report a loss.
    EXPECT_FALSE(encodeFromUtf16(54936, u"\U0001F600", nullptr, 0, 1250).loss);
}

} // namespace
} // namespace kadrix::xml

namespace kadrix::xml {
namespace {

TEST(XmlEncoding, SlicedUtf8DecodingEqualsDecodingTheWhole)
{
    // Sequences and broken sequences straddling every slice boundary.
    std::string bytes;
    const char* pieces[] = { "a", "\xC5\xA1", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\x80", "\xC5",
        "\xF0\x9F", "\xBF\xBF\xBF\xBF" };
    // A fixed unsigned recurrence, wrapping on overflow, picks the pieces, so the input is the
    // same on every run.
    for (unsigned i = 0; bytes.size() < 200000; i = i * 1103515245 + 12345)
        bytes += pieces[(i >> 16) % std::size(pieces)];
    std::u16string whole(utf8ToUtf16(bytes, nullptr, 0).units, u'\0');
    utf8ToUtf16(bytes, whole.data(), whole.size());
    std::u16string sliced = u"x";
    // Decoding appends after the existing x and returns the number of units added, which must
    // match decoding all bytes in one call.
    EXPECT_EQ(appendDecoded(codePageUtf8, bytes, sliced, 1250), whole.size());
    EXPECT_TRUE(sliced.substr(1) == whole);
}

} // namespace
} // namespace kadrix::xml
