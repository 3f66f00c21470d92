/*
 * Converts between bytes in a Windows code page and the UTF-16 text the documents hold. UTF-8 and
 * the 32-bit unit coding (65005) use the engine's own routines; every other code page goes through
 * an iconv converter opened under the name iconvName gives it. convertingCodePage chooses between
 * the requested and the ANSI code page, and decodeToUtf16, appendDecoded and encodeFromUtf16 all
 * start from that choice. When neither can be converted, decoding falls back to reading bytes as
 * Latin-1 and encoding falls back to UTF-8. Callers convert in two passes: a null target only
 * counts, and a second call fills a buffer of that size.
 */
#include "xml/XmlEncoding.h"

#include "common/TextCodec.h"

#include <algorithm>
#include <bit>
#include <string>

namespace kadrix::xml {

namespace {

// iconv's name for a Windows code page.
std::string iconvName(int codePage)
{
    // Code pages whose iconv names follow none of the rules below are listed here; several code
    // pages may share one name.
    switch (codePage) {
    case 154:
        return "PT154";
    case 708:
        return "ASMO-708";
    case 720:
        return "CP864";
    case 874:
        return "CP874";
    case 932:
        return "CP932";
    case 936:
        return "GBK";
    case 949:
        return "CP949";
    case 950:
        return "BIG5";
    case 1200:
        return "UTF-16LE";
    case 1201:
        return "UTF-16BE";
    case 1361:
        return "JOHAB";
    case 10000:
        return "MACINTOSH";
    case 10007:
        return "MAC-CYRILLIC";
    case 10017:
        return "MACUKRAINIAN";
    case 10029:
        return "MAC-CENTRALEUROPE";
    case 10079:
        return "MAC-IS";
    case 12000:
        return "UTF-32LE";
    case 12001:
        return "UTF-32BE";
    case 20127:
        return "ASCII";
    case 20866:
        return "KOI8-R";
    case 20932:
        return "EUC-JP";
    case 21866:
        return "KOI8-U";
    case 28603:
        return "ISO-8859-13";
    case 28605:
        return "ISO-8859-15";
    case 38598:
        return "ISO-8859-8";
    case 50220:
    case 50221:
    case 50222:
        return "ISO-2022-JP";
    case 50225:
        return "ISO-2022-KR";
    case 51932:
        return "EUC-JP";
    case 51936:
        return "EUC-CN";
    case 51949:
        return "EUC-KR";
    case 54936:
        return "GB18030";
    case 65000:
        return "UTF-7";
    default:
        break;
    }
    // 28591 to 28599 map to ISO-8859-1 to -9, so 28592 gives ISO-8859-2; any other number becomes
    // CP plus the number, so 1250 gives CP1250.
    if (codePage >= 28591 && codePage <= 28599)
        return "ISO-8859-" + std::to_string(codePage - 28590);
    return "CP" + std::to_string(codePage);
}

// Code pages whose converter cannot tell that a character had no equivalent.
bool reportsLoss(int codePage)
{
    // For the code pages listed here and for 57002 to 57011, a replacement in the output is not
    // counted as loss; for every other code page it is.
    switch (codePage) {
    case 50220:
    case 50221:
    case 50222:
    case 50225:
    case 50227:
    case 50229:
    case 52936:
    case 54936:
    case 65000:
    case 65001:
        return false;
    default:
        return !(codePage >= 57002 && codePage <= 57011);
    }
}

const char* nativeUtf16()
{
    // The engine's UTF-16 is in machine byte order, so the iconv side is named to match.
    return std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
}

// A converter between the code page and the engine's UTF-16.
common::Iconv converter(int codePage, bool toUtf16)
{
    const std::string name = iconvName(codePage);
    if (toUtf16)
        return common::Iconv(nativeUtf16(), name.c_str());
    return common::Iconv(name.c_str(), nativeUtf16());
}

} // namespace

int convertingCodePage(int codePage, int ansiCodePage)
{
    // 0 or a negative code page stands for the ANSI code page.
    if (codePage <= 0)
        codePage = ansiCodePage;
    // The requested code page is tried first, then the ANSI one. UTF-8 and 65005 are accepted at
    // once because the engine converts them itself; other code pages only when iconv can open a
    // converter. 0 means neither works.
    for (int candidate : { codePage, ansiCodePage }) {
        if (candidate == codePageUtf8 || candidate == codePageUnits32)
            return candidate;
        if (candidate > 0 && converter(candidate, true).valid())
            return candidate;
    }
    return 0;
}

Conversion decodeToUtf16(
    int codePage, std::string_view bytes, char16_t* target, std::size_t capacity, int ansiCodePage)
{
    codePage = convertingCodePage(codePage, ansiCodePage);
    if (codePage == codePageUtf8)
        return utf8ToUtf16(bytes, target, capacity);
    if (codePage == codePageUnits32) {
        // Each group of 4 bytes is read as one little-endian 32-bit unit, so 01 00 00 00 gives
        // unit 1; a trailing group of fewer than 4 bytes is ignored.
        std::u32string units(bytes.size() / 4, U'\0');
        for (std::size_t i = 0; i < units.size(); ++i) {
            const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + 4 * i);
            units[i] = static_cast<char32_t>(
                b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24);
        }
        return units32ToUtf16(units, target, capacity);
    }
    common::Iconv decoder = converter(codePage, true);
    if (!decoder.valid()) {
        // Nothing knows this code page: take the bytes as Latin-1.
        for (std::size_t i = 0; target != nullptr && i < bytes.size() && i < capacity; ++i)
            target[i] = static_cast<unsigned char>(bytes[i]);
        return { bytes.size(), false };
    }
    const char16_t replacement = u'\uFFFD';
    // The replacement is the two bytes of U+FFFD in machine order, and the capacity is doubled
    // because the byte-oriented converter takes a size in bytes.
    const common::Converted decoded = decoder.convert(bytes, 1,
        { reinterpret_cast<const char*>(&replacement), sizeof replacement },
        reinterpret_cast<char*>(target), capacity * 2);
    // The bytes produced are halved to give UTF-16 units; decoding never reports loss.
    return { decoded.bytes / 2, false };
}

std::size_t appendDecoded(
    int codePage, std::string_view bytes, std::u16string& text, int ansiCodePage)
{
    const std::size_t before = text.size();
    // After this substitution only UTF-8 takes the sliced path below.
    if (codePage <= 0)
        codePage = ansiCodePage;
    if (codePage != codePageUtf8) {
        // A counting pass sizes the text, and a second pass decodes into the space appended.
        const std::size_t units = decodeToUtf16(codePage, bytes, nullptr, 0, ansiCodePage).units;
        text.resize(before + units);
        decodeToUtf16(codePage, bytes, text.data() + before, units, ansiCodePage);
        return units;
    }
    // UTF-8 never gives more units than bytes: reserve that once and decode
    // slice by slice through a small buffer, so the text is written only once
    // (a counting pass and a zero-filled resize would touch it twice more).
    text.reserve(before + bytes.size());
    constexpr std::size_t slice = 16384;
    char16_t buffer[slice];
    while (!bytes.empty()) {
        std::size_t cut = std::min(bytes.size(), slice);
        if (cut < bytes.size()) {
            // End the slice before a byte that is no continuation byte: no
            // sequence reaches past it, so slices decode as the whole would.
            // Four continuation bytes in a row are a boundary as good.
            auto continuation = [&](std::size_t at) {
                return (static_cast<unsigned char>(bytes[at]) & 0xC0) == 0x80;
            };
            std::size_t at = cut;
            // Steps back over at most three continuation bytes, the most one sequence can hold. If
            // the bytes at cut and cut-1 are continuation bytes and cut-2 is a lead byte, the
            // slice ends at cut-2 and that sequence goes whole into the next slice.
            while (at + 3 > cut && continuation(at))
                --at;
            // If even the fourth byte back is a continuation byte, the cut stays where it was.
            if (!continuation(at))
                cut = at;
        }
        // A slice of n bytes yields at most n units, so the 16384-unit buffer is large enough.
        std::size_t units = utf8ToUtf16(bytes.substr(0, cut), buffer, slice).units;
        text.append(buffer, units);
        bytes.remove_prefix(cut);
    }
    return text.size() - before;
}

Conversion encodeFromUtf16(
    int codePage, std::u16string_view text, char* target, std::size_t capacity, int ansiCodePage)
{
    codePage = convertingCodePage(codePage, ansiCodePage);
    if (codePage == codePageUtf8)
        return utf16ToUtf8(text, target, capacity);
    if (codePage == codePageUnits32) {
        // The first call only counts the 32-bit units; the second fills a buffer of exactly that
        // many.
        Conversion units = utf16ToUnits32(text, nullptr, 0);
        if (target != nullptr) {
            std::u32string buffer(units.units, U'\0');
            utf16ToUnits32(text, buffer.data(), buffer.size());
            // Each unit is written as 4 little-endian bytes, and only while a whole unit still
            // fits in the capacity.
            for (std::size_t i = 0; i < buffer.size() && 4 * i + 4 <= capacity; ++i) {
                for (std::size_t b = 0; b < 4; ++b)
                    target[4 * i + b] = static_cast<char>(buffer[i] >> (8 * b));
            }
        }
        // The result counts bytes, 4 per unit.
        return { units.units * 4, units.loss };
    }
    common::Iconv encoder = converter(codePage, false);
    if (!encoder.valid())
        return utf16ToUtf8(text, target, capacity);
    const common::Converted encoded = encoder.convert(
        { reinterpret_cast<const char*>(text.data()), text.size() * 2 }, 2, "?", target, capacity);
    // Loss is reported only when a replacement happened and reportsLoss accepts the code page.
    return { encoded.bytes, encoded.replaced && reportsLoss(codePage) };
}

} // namespace kadrix::xml
