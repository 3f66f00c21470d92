/*
 * Converts between plain text and its XML form: numbers become decimal text, special characters
 * are escaped to references, and references are decoded back. Escaping copies each run of ordinary
 * characters between specials with one append. Unescaping finds each "&", looks for a short ASCII
 * name ended by ";", and decodes it as a numeric or named reference. Anything it cannot decode is
 * left in the output as written.
 */
#include "xml/XmlText.h"

namespace kadrix::xml {

std::u16string decimalText(std::int64_t value)
{
    // std::to_string gives ASCII digits and "-", which widen unchanged into UTF-16.
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

void appendEscaped(std::u16string& out, std::u16string_view text, bool attribute)
{
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t* reference = nullptr;
        switch (text[i]) {
        case u'<':
            reference = u"&lt;";
            break;
        case u'&':
            reference = u"&amp;";
            break;
        case u'>':
            reference = u"&gt;";
            break;
        case u'\'':
            // Quotes need escaping only inside attribute values; in text they are copied as they
            // are.
            reference = attribute ? u"&apos;" : nullptr;
            break;
        case u'"':
            reference = attribute ? u"&quot;" : nullptr;
            break;
        default:
            break;
        }
        if (reference == nullptr)
            continue;
        // `plain` marks where the current run of ordinary characters starts; the run is flushed
        // before each reference.
        out.append(text.substr(plain, i - plain));
        out += reference;
        plain = i + 1;
    }
    out.append(text.substr(plain));
}

namespace {

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

int hexValue(char16_t c)
{
    if (isDigit(c))
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// Value of a numeric reference name ("#65", "#x41"); 0 when not a valid character.
char32_t numericReference(std::u16string_view name)
{
    std::uint32_t value = 0;
    if (name.size() >= 2 && (name[1] == u'x' || name[1] == u'X')) {
        // Digits stop being read once the value passes 0x10FFFF, so it cannot overflow 32 bits:
        // "#x41" gives 65, and any value past that range gives 0.
        for (std::size_t i = 2; i < name.size() && hexValue(name[i]) >= 0 && value <= 0x10FFFF; ++i)
            value = value * 16 + static_cast<std::uint32_t>(hexValue(name[i]));
    } else {
        for (std::size_t i = 1; i < name.size() && isDigit(name[i]) && value <= 0x10FFFF; ++i)
            value = value * 10 + static_cast<std::uint32_t>(name[i] - u'0');
    }
    // Surrogate code points are no character on their own, so they are refused like values out of
    // range.
    if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return value;
}

void appendCodePoint(std::u16string& out, char32_t c)
{
    // Code points above 0xFFFF become a surrogate pair: U+1F600 less 0x10000 is 0xF600, which
    // gives 0xD83D and then 0xDE00.
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
        return;
    }
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
}

} // namespace

void appendUnescaped(std::u16string& out, std::u16string_view text)
{
    std::size_t plain = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t amp = text.find(u'&', i);
        if (amp == std::u16string_view::npos)
            break;
        // One to nine ASCII characters and ";".
        std::size_t end = amp + 1;
        // Scans at most ten characters past the "&", stopping at ";" or at a non-ASCII character.
        while (end < text.size() && end - amp <= 10 && text[end] != u';' && text[end] < 0x80)
            ++end;
        char32_t c = 0;
        // The name must be one to nine characters followed by ";": "&amp;" gives end - amp = 4 and
        // the name "amp".
        if (end < text.size() && text[end] == u';' && end - amp >= 2 && end - amp <= 10) {
            std::u16string_view name = text.substr(amp + 1, end - amp - 1);
            c = name[0] == u'#' ? numericReference(name) : entityCodePoint(name);
        }
        // When nothing is decoded, the search resumes after this "&" and `plain` stays put, so the
        // reference is copied as written.
        if (c == 0) {
            i = amp + 1;
            continue;
        }
        out.append(text.substr(plain, amp - plain));
        appendCodePoint(out, c);
        // The text after the ";" starts the next plain run.
        i = plain = end + 1;
    }
    out.append(text.substr(plain));
}

} // namespace kadrix::xml
