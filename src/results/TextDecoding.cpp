/*
 * Turns file text into UTF-8: valid UTF-8 passes through as it is, other 8-bit text goes through
 * iconv, and UTF-16LE bytes are assembled into code units and converted.
 */
#include "TextDecoding.h"

#include "common/TextCodec.h"

namespace qv::results {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

} // namespace

std::string decodeLegacyText(std::string_view bytes, const std::string& legacyCodePage)
{
    if (common::isValidUtf8(bytes))
        return std::string(bytes);

    common::Iconv converter("UTF-8", legacyCodePage.c_str());
    if (!converter.valid()) {
        std::string out;
        for (const char ch : bytes) {
            if (static_cast<unsigned char>(ch) < 0x80)
                out += ch;
            else
                out += kReplacement;
        }
        return out;
    }
    // Each conversion runs twice: a first pass with no buffer returns the output size, and the
    // second fills a string of exactly that size.
    std::string out(converter.convert(bytes, 1, kReplacement, nullptr, 0).bytes, '\0');
    converter.convert(bytes, 1, kReplacement, out.data(), out.size());
    return out;
}

std::string decodeUtf16le(std::span<const unsigned char> bytes)
{
    // Two bytes make a unit, low byte first; an odd last byte is dropped.
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t k = 0; k < units.size(); ++k)
        units[k] = static_cast<char16_t>(bytes[2 * k] | bytes[2 * k + 1] << 8);
    std::string out(common::utf16ToUtf8(units, U'\uFFFD', nullptr, 0).bytes, '\0');
    common::utf16ToUtf8(units, U'\uFFFD', out.data(), out.size());
    return out;
}

} // namespace qv::results
