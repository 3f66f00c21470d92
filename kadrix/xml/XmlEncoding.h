#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kadrix::xml {

// Code page of the engine's own 32-bit units.
inline constexpr int codePageUnits32 = 65005;
inline constexpr int codePageUtf8 = 65001;

// The encoding the text declares: its XML declaration, or an HTML
// <meta http-equiv="Content-Type" content="...charset=..."> before </head>.
std::u16string encodingFromText(std::u16string_view text);

// Windows code page of an encoding name: 0 for "", 65005 for "UTF-32...",
// -1 for a name not in the table.
int codePageForName(std::u16string_view name);

// The code page conversions with `codePage` (0 = ansiCodePage) work in: the
// code page itself when it can be converted, else the ANSI code page, else 0
// (bytes are then decoded as Latin-1 and text encoded as UTF-8).
int convertingCodePage(int codePage, int ansiCodePage);

// Result of a conversion: units produced (or needed) and whether some
// character had no equivalent in the target.
struct Conversion {
    std::size_t units = 0;
    bool loss = false;
};

// Bytes in code page `codePage` (0 = ansiCodePage) to UTF-16; undecodable
// bytes become U+FFFD. With a null target only the count is computed;
// otherwise at most `capacity` units are written.
Conversion decodeToUtf16(
    int codePage, std::string_view bytes, char16_t* target, std::size_t capacity, int ansiCodePage);
// Appends the bytes decoded as by decodeToUtf16, sizing the text once;
// returns the number of units appended.
std::size_t appendDecoded(
    int codePage, std::string_view bytes, std::u16string& text, int ansiCodePage);
// UTF-16 to bytes in code page `codePage` (0 = ansiCodePage); unmappable
// characters become "?" and set `loss`. With a null target only counts.
Conversion encodeFromUtf16(
    int codePage, std::u16string_view text, char* target, std::size_t capacity, int ansiCodePage);

// The engine's own codings: UTF-8 and 32-bit units (code page 65005).
// Null target: count only; otherwise at most `capacity` units are written.
Conversion utf8ToUtf16(std::string_view bytes, char16_t* target, std::size_t capacity);
Conversion utf16ToUtf8(std::u16string_view text, char* target, std::size_t capacity);
Conversion utf16ToUnits32(std::u16string_view text, char32_t* target, std::size_t capacity);
Conversion units32ToUtf16(std::u32string_view units, char16_t* target, std::size_t capacity);
Conversion units32ToUtf8(std::u32string_view units, char* target, std::size_t capacity);
Conversion utf8ToUnits32(std::string_view bytes, char32_t* target, std::size_t capacity);

// Whole texts in UTF-8 and UTF-16. A bad byte sequence becomes one U+FFFD
// per maximal subpart, an unpaired surrogate "?".
std::u16string fromUtf8(std::string_view bytes);
std::string toUtf8(std::u16string_view text);

} // namespace kadrix::xml
