/*
 * Carries file-system names through UTF-16 without loss. Valid UTF-8 is decoded as usual, and in
 * other names each byte from 0x80 up is kept as U+DC00 plus the byte, which fileSystemBytes turns
 * back into that byte.
 */
#include "register/FileSystemNames.h"

#include "register/TextConvert.h"
#include "xml/XmlEncoding.h"

#include "common/TextCodec.h"

#include <algorithm>

namespace kadrix::reg {

namespace {

constexpr char16_t keptByteBase = 0xDC00;

// Only U+DC80 to U+DCFF are kept bytes; bytes below 0x80 stay as themselves.
bool isKeptByte(char16_t unit)
{
    return unit >= keptByteBase + 0x80 && unit <= keptByteBase + 0xFF;
}

} // namespace

std::u16string fileSystemName(std::string_view bytes)
{
    if (common::isValidUtf8(bytes))
        return toWide(bytes);
    std::u16string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // Byte 0xE8, for example, becomes U+DCE8.
        text.push_back(byte < 0x80 ? char16_t(byte) : char16_t(keptByteBase + byte));
    }
    return text;
}

std::string fileSystemBytes(std::u16string_view text)
{
    // Text with no kept units goes back through UTF-8.
    if (std::none_of(text.begin(), text.end(), isKeptByte))
        return toNarrow(text);
    std::string bytes;
    bytes.reserve(text.size());
    for (const char16_t unit : text)
        bytes.push_back(static_cast<char>(isKeptByte(unit) ? unit - keptByteBase : unit));
    return bytes;
}

std::filesystem::path fsPath(std::u16string_view text)
{
    return std::filesystem::path(fileSystemBytes(text));
}

std::u16string readableName(std::u16string_view text, int ansiCodePage)
{
    // A name with kept bytes is shown by decoding its raw bytes in the ANSI code page.
    if (std::none_of(text.begin(), text.end(), isKeptByte))
        return std::u16string(text);
    std::u16string readable;
    xml::appendDecoded(ansiCodePage, fileSystemBytes(text), readable, ansiCodePage);
    return readable;
}

} // namespace kadrix::reg
