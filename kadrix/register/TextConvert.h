#pragma once

#include "xml/XmlEncoding.h"

#include <string>
#include <string_view>

namespace kadrix::reg {

// Conversions between the 8-bit text of the A functions (UTF-8, the
// locale's charset) and the register's UTF-16 text, by the engine's codec.
// What cannot be converted becomes a replacement character: U+FFFD for a
// bad byte sequence, "?" for an unpaired surrogate, so no input is ever
// refused.
inline std::u16string toWide(std::string_view narrow)
{
    return xml::fromUtf8(narrow);
}
inline std::string toNarrow(std::u16string_view wide)
{
    return xml::toUtf8(wide);
}

} // namespace kadrix::reg
