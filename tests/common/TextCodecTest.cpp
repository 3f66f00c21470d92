/*
 * Checks the text conversion helpers: strict UTF-8 validation, UTF-16 to UTF-8 encoding that
 * replaces unpaired surrogates, and an iconv-backed converter between code pages. Both converters
 * are used the same way. A first call with a null buffer and size 0 learns the output length, and
 * a second call writes into a buffer of exactly that size. Both report in replaced whether any
 * input had to be substituted.
 */
#include "common/TextCodec.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Windows-1250 names that only look like UTF-8 sequences are not UTF-8.
TEST(TextCodec, Utf8ValidityIsStrict)
{
    // The cases mix accepted sequences of one to four bytes with overlong, surrogate,
    // out-of-range, five-byte and truncated ones, and the empty string counts as valid.
    const std::pair<std::string, bool> cases[] = {
        { "plain ascii text", true },
        { "\xC5\xA1", true },
        { "\xE2\x82\xAC", true },
        { "\xF0\x9F\x98\x80", true },
        { "\xF4\x8F\xBF\xBF", true },
        { "", true },
        { "\x80\x80", false }, // a lone continuation byte
        { "\x8A\x9A", false }, // "Šš" in windows-1250
        { "\xC1\x9E", false }, // "Áž": an overlong form
        { "\xE0\x9A\x80", false },
        { "\xED\xA0\x80", false }, // a surrogate
        { "\xF4\x90\x80\x80", false }, // past U+10FFFF
        { "\xC5", false },
        { "\xC5x", false },
        { "\xE9 ", false },
        { "\xF8\x80\x80\x80\x80", false },
        { "\xF0\x9F\x98", false },
    };
    for (const auto& [bytes, valid] : cases)
        EXPECT_EQ(common::isValidUtf8(bytes), valid) << bytes;
}

TEST(TextCodec, Utf16ToUtf8MarksUnpairedSurrogates)
{
    std::u16string text = u"Ľ\U0001F600";
    text += static_cast<char16_t>(0xDC00);
    // The first pass writes nothing and only counts bytes, and the string is sized from that
    // count.
    std::string bytes(common::utf16ToUtf8(text, U'\uFFFD', nullptr, 0).bytes, '\0');
    const common::Converted c = common::utf16ToUtf8(text, U'\uFFFD', bytes.data(), bytes.size());
    // The trailing 0xDC00 has no leading half, so it becomes the given replacement instead of
    // being dropped.
    EXPECT_EQ(bytes, "\xC4\xBD\xF0\x9F\x98\x80\xEF\xBF\xBD");
    EXPECT_TRUE(c.replaced);
    EXPECT_FALSE(common::utf16ToUtf8(u"ok", U'?', nullptr, 0).replaced);
}

TEST(TextCodec, IconvReplacesWhatItCannotConvert)
{
    common::Iconv decoder("UTF-8", "windows-1250");
    ASSERT_TRUE(decoder.valid());
    // 0x98 is undefined in windows-1250
    const std::string bytes = "Kov\xE1\xE8\x98";
    // Converts windows-1250 input to UTF-8 output, as the expected text shows.
    const common::Converted counted = decoder.convert(bytes, 1, "?", nullptr, 0);
    std::string text(counted.bytes, '\0');
    const common::Converted converted = decoder.convert(bytes, 1, "?", text.data(), text.size());
    EXPECT_EQ(text, "Kováč?");
    EXPECT_TRUE(converted.replaced);
    // Counting and writing must agree, or a buffer sized from the first pass would be wrong.
    EXPECT_EQ(converted.bytes, counted.bytes);

    // An unknown code page yields a converter that reports itself invalid.
    EXPECT_FALSE(common::Iconv("UTF-8", "no-such-code-page").valid());
}

} // namespace
